#include "gameplay/materials/LaserMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/GameTimer.h"
#include "engine/scene/SceneContext.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"

SharedVariables<LaserMaterial::Handles> LaserMaterial::s_Variables;

namespace
{
constexpr const wchar_t* Owner = L"LaserMaterial";
}

LaserMaterial::LaserMaterial() : Material(L"./Resources/Effects/Laser.fx") {}

void LaserMaterial::SetTexture(const std::wstring& path) { m_pTexture = ContentManager::Load<TextureData>(path); }

void LaserMaterial::LoadEffectVariables()
{
    Handles& handles = s_Variables.For(m_pEffect);
    MaterialVariables::Find(handles.pTexture, m_pEffect, Owner, "gTexture");
    MaterialVariables::Find(handles.pColor, m_pEffect, Owner, "gColor");
    MaterialVariables::Find(handles.pTime, m_pEffect, Owner, "gTime");
}

void LaserMaterial::UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent*)
{
    // Kept even when the effect has no gTime.
    m_Time = sceneContext.pGameTime ? sceneContext.pGameTime->GetTotal() : 0.0f;
    const Handles* pHandles = s_Variables.Of(m_pEffect);
    if (!pHandles)
        return;
    if (pHandles->pTexture)
        pHandles->pTexture->SetResource(TextureView(m_pTexture));
    if (pHandles->pColor)
        pHandles->pColor->SetFloatVector(&Color.x);
    if (pHandles->pTime)
        pHandles->pTime->SetFloat(m_Time);
}
