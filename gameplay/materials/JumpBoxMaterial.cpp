/*
 * Hands the base class the JumpBox effect, an origin label, the variable name gIntensity and the
 * shared handle store, and supplies that number on each draw from the drawn model's
 * BoxJumpComponent.
 */
#include "gameplay/materials/JumpBoxMaterial.h"

#include "engine/graphics/ModelComponent.h"
#include "gameplay/components/BoxJumpComponent.h"

SharedVariables<JumpBoxMaterial::Handles> JumpBoxMaterial::s_Variables;

JumpBoxMaterial::JumpBoxMaterial()
    : TintedTextureMaterial(L"./Resources/Effects/JumpBox.fx", L"JumpBoxMaterial::LoadEffectVariables()", "gIntensity",
                            s_Variables)
{
}

float JumpBoxMaterial::UpdateNumber(const SceneContext&, ModelComponent* pModelComponent)
{
    // The material parameter is resolved on every draw, so one material serves boxes that glow
    // differently.
    const BoxJumpComponent* pBox =
        pModelComponent ? BoxJumpComponent::FromMaterialParameter(pModelComponent->GetMaterialParameter()) : nullptr;
    return pBox ? pBox->GetIntensity() : 0.0f;
}
