#pragma once
#include "engine/content/VertexSemantic.h"
#include "engine/graphics/IPostProcessingMaterial.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Effect;
class EffectShaderResourceVariable;
class EffectTechnique;
class GpuBuffer;
class GpuInputLayout;

// The common post effect: one effect file and technique drawn over a
// full-screen quad into the effect's own colour + depth target, with the
// previous target's colour bound to "gTexture". Subclasses find and upload
// their own variables, and may change the size, UV extent and output scale
// before Initialize.
class PostProcessingMaterial : public IPostProcessingMaterial
{
public:
    // technique empty: technique 0.
    PostProcessingMaterial(std::wstring effectFile, int renderIndex = 0, std::wstring technique = L"");
    ~PostProcessingMaterial() override;

    void Initialize(const SceneContext& sceneContext) override;
    RenderTarget* GetRenderTarget() const override { return m_pRenderTarget; }
    void Draw(const SceneContext& sceneContext, RenderTarget* pPreviousTarget) override;
    bool DrawAsLast(const SceneContext& sceneContext, RenderTarget* pPreviousTarget, RenderTarget* pOutput) override;
    // Whether DrawAsLast would draw: a target of this pass's size that it does
    // not read, at scale 1.
    bool CanDrawAsLast(const SceneContext& sceneContext, const RenderTarget* pPreviousTarget,
                       const RenderTarget* pOutput) const;
    Scale GetScale() const override { return m_OutputScale; }

    bool IsInitialized() const { return m_IsInitialized; }
    // False when the effect or its technique could not be had: the effect
    // then turns itself off, so the chain passes the previous image on.
    bool CanDraw() const { return m_pEffect && m_pTechnique && (m_pRenderTarget || !m_HasOwnTarget); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    Effect* GetEffect() const { return m_pEffect; }
    EffectTechnique* GetTechnique() const { return m_pTechnique; }
    std::uint32_t GetInputLayoutID() const { return m_InputLayoutID; }
    const std::wstring& GetEffectFile() const { return m_EffectFile; }

    // Read by Initialize only: composites size their passes before that.
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetUVExtent(float u, float v) { m_UVExtent = {u, v}; }
    void SetOutputScale(float x, float y) { m_OutputScale = {x, y}; }
    Scale GetUVExtent() const { return m_UVExtent; }

    // The full-screen quad for a UV extent: {x, y, z, u, v} per vertex.
    static std::array<float, 20> QuadVertices(float u, float v);
    static constexpr std::array<std::uint32_t, 6> QuadIndices{0, 1, 2, 0, 3, 1};

protected:
    virtual void LoadEffect(const SceneContext& sceneContext, const std::wstring& effectFile);
    virtual void LoadEffectVariables() = 0;
    virtual void UpdateEffectVariables(RenderTarget* pPreviousTarget) = 0;

    // The quad with the previous image bound, into whatever target is bound.
    void DrawQuad(const SceneContext& sceneContext, RenderTarget* pPreviousTarget);

    // False for a pass that draws into the caller's target (no target made).
    bool m_HasOwnTarget = true;

    bool m_IsInitialized = false;
    EffectShaderResourceVariable* m_pTextureVariable = nullptr;
    int m_Width;
    int m_Height;
    Scale m_UVExtent{1.0f, 1.0f};
    Scale m_OutputScale{1.0f, 1.0f};
    GpuInputLayout* m_pInputLayout = nullptr;
    std::vector<InputLayoutElement> m_InputLayoutElements;
    std::uint32_t m_InputLayoutSize = 0;
    std::wstring m_EffectFile;
    std::uint32_t m_InputLayoutID = 0;
    RenderTarget* m_pRenderTarget = nullptr;
    GpuBuffer* m_pVertexBuffer = nullptr;
    GpuBuffer* m_pIndexBuffer = nullptr;
    int m_VertexCount = 0;
    int m_IndexCount = 0;
    int m_VertexStride = 0;
    Effect* m_pEffect = nullptr;
    EffectTechnique* m_pTechnique = nullptr;
    std::wstring m_TechniqueName;
};
