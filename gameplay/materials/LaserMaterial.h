#pragma once
#include "gameplay/materials/TintedTextureMaterial.h"
#include "platform/math/XMath.h"

// A laser beam: its texture scrolls along the beam with the scene's time,
// tinted by Color.
class LaserMaterial final : public TintedTextureMaterial
{
public:
    LaserMaterial();
    bool IsPlacedByWorld() const override { return true; }

    // The scene time of the last upload, in seconds.
    float GetTime() const { return m_Time; }

    XMFLOAT3 Color{1.0f, 1.0f, 1.0f};

protected:
    const float* GetColorComponents() const override { return &Color.x; }
    float UpdateNumber(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    float m_Time = 0.0f;

    static SharedVariables<Handles> s_Variables;
};
