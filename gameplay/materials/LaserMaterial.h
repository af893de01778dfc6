#pragma once
#include "engine/graphics/Material.h"
#include "gameplay/materials/MaterialVariables.h"
#include "platform/math/XMath.h"

#include <string>

// A laser beam: its texture scrolls along the beam with the scene's time,
// tinted by Color.
class LaserMaterial final : public Material
{
public:
    LaserMaterial();
    bool IsPlacedByWorld() const override { return true; }

    // The content manager's texture of that path (it stays the manager's).
    void SetTexture(const std::wstring& path);
    TextureData* GetTexture() const { return m_pTexture; }
    // The scene time of the last upload, in seconds.
    float GetTime() const { return m_Time; }

    XMFLOAT3 Color{1.0f, 1.0f, 1.0f};

protected:
    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    TextureData* m_pTexture = nullptr;
    float m_Time = 0.0f;

    struct Handles
    {
        EffectShaderResourceVariable* pTexture = nullptr;
        EffectVectorVariable* pColor = nullptr;
        EffectScalarVariable* pTime = nullptr;
    };
    static SharedVariables<Handles> s_Variables;
};
