/*
 * Hands post effects to a scene and remembers them by name. The scene owns and draws the effects.
 * The component deletes an effect itself only on its own destruction, and only when the scene
 * still held that effect.
 */
#include "gameplay/posteffects/PostProcessingComponent.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/graphics/IPostProcessingMaterial.h"

bool PostProcessingComponent::AddEffect(IPostProcessingMaterial* pEffect, const std::string& name)
{
    // All of them go to the scene that took the first, which may no longer
    // be the active one.
    GameScene* pScene = m_pScene ? m_pScene : SceneManager::GetInstance()->GetActiveScene();
    if (!pEffect || !pScene || m_Effects.contains(name))
        return false;
    m_pScene = pScene;
    m_Effects[name] = pEffect;
    pScene->AddPostProcessingEffect(pEffect);
    return true;
}

PostProcessingComponent::~PostProcessingComponent()
{
    if (!m_pScene)
        return;
    for (const auto& [name, pEffect] : m_Effects)
        if (m_pScene->RemovePostProcessingEffect(pEffect))
            delete pEffect;
}

void PostProcessingComponent::RemoveEffect(const std::string& name)
{
    const auto it = m_Effects.find(name);
    if (it == m_Effects.end())
        return;
    if (m_pScene)
        m_pScene->RemovePostProcessingEffect(it->second);
    m_Effects.erase(it);
}
