#include "gameplay/posteffects/PostProcessingComponent.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"

bool PostProcessingComponent::AddEffect(IPostProcessingMaterial* pEffect, const std::string& name)
{
    GameScene* pScene = SceneManager::GetInstance()->GetActiveScene();
    if (!pEffect || !pScene || m_Effects.contains(name))
        return false;
    m_Effects[name] = pEffect;
    pScene->AddPostProcessingEffect(pEffect);
    return true;
}

void PostProcessingComponent::RemoveEffect(const std::string& name)
{
    const auto it = m_Effects.find(name);
    if (it == m_Effects.end())
        return;
    if (GameScene* pScene = SceneManager::GetInstance()->GetActiveScene())
        pScene->RemovePostProcessingEffect(it->second);
    m_Effects.erase(it);
}
