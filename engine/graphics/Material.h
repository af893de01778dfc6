#pragma once
#include "engine/content/VertexSemantic.h"

#include <cstdint>
#include <string>
#include <vector>

class Effect;
class EffectTechnique;
class EffectMatrixVariable;
class GpuInputLayout;
class GpuShaderResourceView;
class TextureData;
class ModelComponent;
struct SceneContext;

// What a model draws with: one effect (borrowed from the content manager),
// one technique, the five standard matrices found by semantic, and the
// input layout of the technique's first pass. Initialised lazily, on first
// use by a model.
class Material
{
public:
    Material(std::wstring effectFile, std::wstring technique = L"");
    virtual ~Material();
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    void Initialize(const SceneContext& sceneContext);
    void SetEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent);

    bool IsInitialized() const { return m_IsInitialized; }
    // False while no effect or technique could be had: nothing may draw with it.
    bool CanDraw() const { return m_IsInitialized && m_pEffect && m_pTechnique && m_pInputLayout; }
    const std::wstring& GetEffectFile() const { return m_EffectFile; }
    Effect* GetEffect() const { return m_pEffect; }
    EffectTechnique* GetTechnique() const { return m_pTechnique; }
    GpuInputLayout* GetInputLayout() const { return m_pInputLayout; }
    const std::vector<InputLayoutElement>& GetInputLayoutElements() const { return m_InputLayoutElements; }
    std::uint32_t GetInputLayoutSize() const { return m_InputLayoutSize; }
    std::uint32_t GetInputLayoutID() const { return m_InputLayoutID; }
    // True when the effect puts every vertex where the model's world matrix
    // and the scene camera put it (through the standard matrices), with
    // depth clipping on: a model whose mesh box lies outside the camera's
    // view then draws nothing, and is left out. An effect that bends,
    // skins or places vertices any other way says false, as unknown ones do.
    virtual bool IsPlacedByWorld() const { return false; }
    // True when every pass of the technique is order-free (EffectPass): the
    // model's draw may then be sorted among other such draws.
    bool IsOrderFree() const { return m_IsOrderFree; }

    // Texel colours for texture variables a material has no texture for
    // (red in the low byte).
    static constexpr std::uint32_t WhiteTexel = 0xFFFFFFFFu;
    static constexpr std::uint32_t BlackTexel = 0xFF000000u;

protected:
    // The texture's view, or that of a solid texture of the fallback colour:
    // a texture variable never keeps what another draw set.
    static GpuShaderResourceView* TextureView(const TextureData* pTexture, std::uint32_t fallbackRgba = WhiteTexel);

    virtual void LoadEffectVariables() = 0;
    virtual void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) = 0;

    void LoadEffect(const SceneContext& sceneContext);

    std::wstring m_EffectFile;
    Effect* m_pEffect = nullptr;
    std::wstring m_TechniqueName;
    EffectTechnique* m_pTechnique = nullptr;
    EffectMatrixVariable* m_pWorldMatrixVariable = nullptr;
    EffectMatrixVariable* m_pViewMatrixVariable = nullptr;
    EffectMatrixVariable* m_pViewInverseMatrixVariable = nullptr;
    EffectMatrixVariable* m_pWvpMatrixVariable = nullptr;
    EffectMatrixVariable* m_pProjectionMatrixVariable = nullptr;
    GpuInputLayout* m_pInputLayout = nullptr;
    std::vector<InputLayoutElement> m_InputLayoutElements;
    std::uint32_t m_InputLayoutSize = 0;
    std::uint32_t m_InputLayoutID = 0;
    bool m_IsInitialized = false;
    bool m_IsOrderFree = false;
};
