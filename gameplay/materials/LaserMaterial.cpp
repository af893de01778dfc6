/*
 * Supplies the TintedTextureMaterial base with the Laser effect and the variable name gTime, and
 * returns the scene's total time from UpdateNumber on each draw.
 */
#include "gameplay/materials/LaserMaterial.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/SceneContext.h"

SharedVariables<LaserMaterial::Handles> LaserMaterial::s_Variables;

LaserMaterial::LaserMaterial()
    : TintedTextureMaterial(L"./Resources/Effects/Laser.fx", L"LaserMaterial::LoadEffectVariables()", "gTime",
                            s_Variables)
{
}

// Without a game timer in the context the time is 0.
float LaserMaterial::UpdateNumber(const SceneContext& sceneContext, ModelComponent*)
{
    // Kept even when the effect has no gTime.
    m_Time = sceneContext.pGameTime ? sceneContext.pGameTime->GetTotal() : 0.0f;
    return m_Time;
}
