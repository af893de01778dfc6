#include "gameplay/materials/JumpBoxMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/graphics/ModelComponent.h"
#include "gameplay/components/BoxJumpComponent.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"

SharedVariables<JumpBoxMaterial::Handles> JumpBoxMaterial::s_Variables;

namespace
{
constexpr const wchar_t* Owner = L"JumpBoxMaterial";
}

JumpBoxMaterial::JumpBoxMaterial() : Material(L"./Resources/Effects/JumpBox.fx") {}

void JumpBoxMaterial::SetTexture(const std::wstring& path) { m_pTexture = ContentManager::Load<TextureData>(path); }

void JumpBoxMaterial::LoadEffectVariables()
{
    Handles& handles = s_Variables.For(m_pEffect);
    MaterialVariables::Find(handles.pTexture, m_pEffect, Owner, "gTexture");
    MaterialVariables::Find(handles.pColor, m_pEffect, Owner, "gColor");
    MaterialVariables::Find(handles.pIntensity, m_pEffect, Owner, "gIntensity");
}

void JumpBoxMaterial::UpdateEffectVariables(const SceneContext&, ModelComponent* pModelComponent)
{
    const Handles* pHandles = s_Variables.Of(m_pEffect);
    if (!pHandles)
        return;
    if (pHandles->pTexture)
        pHandles->pTexture->SetResource(TextureView(m_pTexture));
    if (pHandles->pColor)
        pHandles->pColor->SetFloatVector(&Color.x);
    if (pHandles->pIntensity)
    {
        const BoxJumpComponent* pBox =
            pModelComponent ? BoxJumpComponent::FromMaterialParameter(pModelComponent->GetMaterialParameter())
                            : nullptr;
        pHandles->pIntensity->SetFloat(pBox ? pBox->GetIntensity() : 0.0f);
    }
}
