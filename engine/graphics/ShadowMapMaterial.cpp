/*
 * Loads the shadow-pass effect, keeps its static and skinned techniques by index, builds one input
 * layout per technique found and looks up the light view-projection, world and bone matrix
 * variables. The effect comes from the content manager and is not released here. Only the two
 * layouts are owned, and the destructor releases them. Until Initialize runs, the getters return
 * null, 0 or an empty list.
 */
#include "engine/graphics/ShadowMapMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/core/Logger.h"
#include "engine/graphics/EffectHelper.h"
#include "engine/graphics/MaterialVariables.h"
#include "engine/scene/SceneContext.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "platform/gpu/GpuInputLayout.h"

#include <string>

ShadowMapMaterial::~ShadowMapMaterial()
{
    // Only the layouts are released, because the effect and its variables belong to the content
    // manager.
    GpuSafeRelease(m_pInputLayouts[0]);
    GpuSafeRelease(m_pInputLayouts[1]);
}

void ShadowMapMaterial::Initialize(const SceneContext& sceneContext)
{
    m_pEffect = ContentManager::Load<Effect>(L"Resources/Effects/ShadowMapGenerator.fx");
    // Without an effect there are no techniques, layouts or variables: the
    // layout ids and sizes stay 0, which models take as "no shadow buffer".
    if (!m_pEffect)
    {
        Logger::LogWarning(L"ShadowMapMaterial::Initialize() > Effect not found!");
        return;
    }
    const char* names[2] = {"GenerateShadows", "GenerateShadows_Skinned"};
    for (int i = 0; i < 2; ++i)
    {
        EffectTechnique* pTechnique = m_pEffect->GetTechniqueByName(names[i]);
        // A missing technique leaves its slot null, so GetTechnique returns null for that index
        // and the second loop builds no layout for it.
        if (!pTechnique->IsValid())
        {
            Logger::LogWarning(L"ShadowMapMaterial::Initialize() > technique " + std::to_wstring(i) + L" not found!");
            continue;
        }
        m_pTechniques[i] = pTechnique;
    }
    for (int i = 0; i < 2; ++i)
    {
        // An invalid technique has no signature to build a layout from.
        if (!m_pTechniques[i])
            continue;
        GpuSafeRelease(m_pInputLayouts[i]);
        EffectHelper::BuildInputLayout(sceneContext.pDevice, m_pTechniques[i], &m_pInputLayouts[i],
                                       m_InputLayoutDescriptions[i], m_InputLayoutSizes[i], m_InputLayoutIds[i]);
    }
    const wchar_t* origin = L"ShadowMapMaterial::Initialize()";
    MaterialVariables::Find(m_pLightVPMatrixVariable, m_pEffect, origin, "gLightViewProj");
    MaterialVariables::Find(m_pWorldMatrixVariable, m_pEffect, origin, "gWorld");
    MaterialVariables::Find(m_pBoneTransforms, m_pEffect, origin, "gBones");
}
