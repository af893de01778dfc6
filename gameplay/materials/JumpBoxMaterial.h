#pragma once
#include "engine/graphics/Material.h"
#include "gameplay/materials/MaterialVariables.h"
#include "platform/math/XMath.h"

#include <string>

// A bounce box's surface: its texture tinted by Color, brightened by the
// glow of the BoxJumpComponent that the drawn model's material parameter
// names (none: no glow).
class JumpBoxMaterial final : public Material
{
public:
    JumpBoxMaterial();
    bool IsPlacedByWorld() const override { return true; }

    // The content manager's texture of that path (it stays the manager's).
    void SetTexture(const std::wstring& path);
    TextureData* GetTexture() const { return m_pTexture; }

    XMFLOAT4 Color{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    TextureData* m_pTexture = nullptr;

    struct Handles
    {
        EffectShaderResourceVariable* pTexture = nullptr;
        EffectVectorVariable* pColor = nullptr;
        EffectScalarVariable* pIntensity = nullptr;
    };
    static SharedVariables<Handles> s_Variables;
};
