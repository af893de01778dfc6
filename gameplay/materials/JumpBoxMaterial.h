#pragma once
#include "gameplay/materials/TintedTextureMaterial.h"
#include "platform/math/XMath.h"

// A bounce box's surface: its texture tinted by Color, brightened by the
// glow of the BoxJumpComponent that the drawn model's material parameter
// names (none: no glow).
class JumpBoxMaterial final : public TintedTextureMaterial
{
public:
    JumpBoxMaterial();
    bool IsPlacedByWorld() const override { return true; }

    XMFLOAT4 Color{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    const float* GetColorComponents() const override { return &Color.x; }
    float UpdateNumber(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    static SharedVariables<Handles> s_Variables;
};
