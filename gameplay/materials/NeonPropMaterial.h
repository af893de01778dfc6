#pragma once
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialVariables.h"
#include "platform/math/XMath.h"

#include <string>

// A lit, normal-mapped prop whose mask lights up in three neon colours: the
// mask's red, green and blue channels choose neonColor1, 2 and 3.
class NeonPropMaterial final : public Material
{
public:
    // The textures in the order of the effect's variables.
    enum TextureSlot
    {
        DiffuseTexture,
        DiffuseMask,
        NormalMap,
        OcclusionRoughMetal,
        CubeEnvironment,
        TextureSlotCount
    };

    NeonPropMaterial();
    bool IsPlacedByWorld() const override { return true; }

    // The content manager's texture of that path (it stays the manager's).
    void SetTexture(TextureSlot slot, const std::wstring& path);
    TextureData* GetTexture(TextureSlot slot) const { return m_pTextures[slot]; }

    XMFLOAT3 NeonColor1{1.0f, 1.0f, 1.0f};
    XMFLOAT3 NeonColor2{1.0f, 1.0f, 1.0f};
    XMFLOAT3 NeonColor3{1.0f, 1.0f, 1.0f};

protected:
    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    TextureData* m_pTextures[TextureSlotCount] = {};

    struct Handles
    {
        EffectShaderResourceVariable* pTextures[TextureSlotCount] = {};
        EffectVectorVariable* pNeonColors[3] = {};
    };
    static SharedVariables<Handles> s_Variables;
};
