/*
 * Keeps the effect variable handles in a store shared by every emission material and keyed by
 * effect: LoadEffectVariables files them for this effect, and each draw looks them up again and
 * uploads Color and Emission through whichever were found.
 */
#include "gameplay/materials/EmissionMaterial.h"

#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectVectorVariable.h"

SharedVariables<EmissionMaterial::Handles> EmissionMaterial::s_Variables;

namespace
{
constexpr const wchar_t* Origin = L"EmissionMaterial::LoadEffectVariables()";
}

EmissionMaterial::EmissionMaterial() : Material(L"./Resources/Effects/ColorEmission.fx") {}

void EmissionMaterial::LoadEffectVariables()
{
    Handles& handles = s_Variables.For(m_pEffect);
    MaterialVariables::Find(handles.pColor, m_pEffect, Origin, "gColor");
    MaterialVariables::Find(handles.pEmission, m_pEffect, Origin, "gEmission");
}

void EmissionMaterial::UpdateEffectVariables(const SceneContext&, ModelComponent*)
{
    const Handles* pHandles = s_Variables.Of(m_pEffect);
    // With no handles filed for this effect, nothing is uploaded.
    if (!pHandles)
        return;
    if (pHandles->pColor)
        pHandles->pColor->SetFloatVector(&Color.x);
    if (pHandles->pEmission)
        pHandles->pEmission->SetFloat(Emission);
}
