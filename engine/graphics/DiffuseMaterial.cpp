/*
 * Diffuse material over PosNormTex3D.fx that binds one content-manager texture to its effect's
 * gDiffuseMap variable. The variable handle is static and tagged with the effect and content
 * generation it came from. LoadEffectVariables claims the handle and looks it up, and
 * UpdateEffectVariables writes only while that tag still matches this material's effect.
 */
#include "engine/graphics/DiffuseMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/Logger.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVariable.h"

DiffuseMaterial::DiffuseMaterial() : Material(L"./Resources/Effects/PosNormTex3D.fx", L"Default") {}

void DiffuseMaterial::SetDiffuseTexture(const std::wstring& path)
{
    m_pDiffuseTexture = ContentManager::Load<TextureData>(path);
}

bool DiffuseMaterial::OwnsSharedVariable() const
{
    return s_pDiffuseMapEffect == m_pEffect && s_DiffuseMapGeneration == ContentManager::GetGeneration();
}

void DiffuseMaterial::LoadEffectVariables()
{
    // A different effect or generation invalidates the shared handle, and this material's effect
    // takes it over.
    if (!OwnsSharedVariable())
    {
        s_pDiffuseMapVariable = nullptr;
        s_pDiffuseMapEffect = m_pEffect;
        s_DiffuseMapGeneration = ContentManager::GetGeneration();
    }
    if (s_pDiffuseMapVariable || !m_pEffect)
        return;
    EffectVariable* pVariable = m_pEffect->GetVariableByName("gDiffuseMap");
    EffectShaderResourceVariable* pResource = pVariable ? pVariable->AsShaderResource() : nullptr;
    // On failure the handle stays null, so the next call for the same effect looks it up again and
    // warns again.
    if (!pResource || !pResource->IsValid())
    {
        Logger::LogWarning(L"DiffuseMaterial::LoadEffectVariables() > 'gDiffuseMap' variable not found!");
        return;
    }
    s_pDiffuseMapVariable = pResource;
}

void DiffuseMaterial::UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent)
{
    if (s_pDiffuseMapVariable && OwnsSharedVariable())
        s_pDiffuseMapVariable->SetResource(TextureView(m_pDiffuseTexture));
}
