/*
 * Replaces the placeholder with a Prefab instance under the same parent at its local position,
 * then drops the placeholder from the active scene.
 */
#include "gameplay/components/PrefabComponent.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"

void PrefabComponent::Update(const SceneContext&)
{
    if (!m_pGameObject)
        return;
    const TransformComponent* pTransform = m_pGameObject->GetTransform();
    // Scale is not copied.
    if (GameObject* pInstance = Prefab.Instantiate(pTransform->GetPosition(), m_pGameObject->GetParent()))
        pInstance->GetTransform()->Rotate(pTransform->GetRotation());
    // Runs even if Instantiate failed; with no active scene the placeholder stays and instantiates
    // again on the next update.
    if (GameScene* pScene = SceneManager::GetInstance()->GetActiveScene())
        pScene->RemoveChild(m_pGameObject);
}
