/*
 * Connects a tinted texture material to its effect. LoadEffectVariables finds the texture, colour
 * and number variables and stores them in the handle set that the shared variables hold for the
 * current effect. UpdateEffectVariables writes this instance's texture, colour and number into
 * those handles before a draw. The derived type supplies the colour and the number through its two
 * pure virtuals.
 */
#include "gameplay/materials/TintedTextureMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"

TintedTextureMaterial::TintedTextureMaterial(const std::wstring& effectFile, const wchar_t* pOrigin,
                                             const char* pNumberName, SharedVariables<Handles>& variables)
    : Material(effectFile), m_pOrigin(pOrigin), m_pNumberName(pNumberName), m_pVariables(&variables)
{
}

void TintedTextureMaterial::SetTexture(const std::wstring& path)
{
    m_pTexture = ContentManager::Load<TextureData>(path);
}

void TintedTextureMaterial::LoadEffectVariables()
{
    Handles& handles = m_pVariables->For(m_pEffect);
    MaterialVariables::Find(handles.pTexture, m_pEffect, m_pOrigin, "gTexture");
    MaterialVariables::Find(handles.pColor, m_pEffect, m_pOrigin, "gColor");
    MaterialVariables::Find(handles.pNumber, m_pEffect, m_pOrigin, m_pNumberName);
}

void TintedTextureMaterial::UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent)
{
    // This is asked before the handle check, so the derived type's per-draw update still runs when
    // Of finds no handles for this effect; in that case nothing is set.
    const float number = UpdateNumber(sceneContext, pModelComponent);
    const Handles* pHandles = m_pVariables->Of(m_pEffect);
    if (!pHandles)
        return;
    if (pHandles->pTexture)
        pHandles->pTexture->SetResource(TextureView(m_pTexture));
    if (pHandles->pColor)
        pHandles->pColor->SetFloatVector(GetColorComponents());
    if (pHandles->pNumber)
        pHandles->pNumber->SetFloat(number);
}
