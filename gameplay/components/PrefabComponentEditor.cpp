#include "gameplay/components/PrefabComponentEditor.h"

#include "engine/app/SceneManager.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/scene/FileScene.h"

namespace
{
// The game-object writer skips objects of this name.
const wchar_t* const PreviewName = L"*Hidden*";
}

// A dropped prefab rebuilds the preview.
const PrefabComponentEditor::Table PrefabComponentEditor::Fields{{
    Field::Of<&PrefabComponent::Prefab>("Prefab").Changed<&PrefabComponentEditor::RequestRebuild>(),
}};

void PrefabComponentEditor::RebuildPreview()
{
    auto* pScene = dynamic_cast<FileScene*>(SceneManager::GetInstance()->GetActiveScene());
    if (m_pPreview && pScene)
        pScene->DeleteGameObject(m_pPreview);
    m_pPreview = nullptr;
    const GameObject* pOwner = GetTarget()->GetGameObject();
    if (!pOwner)
        return;
    const TransformComponent* pTransform = pOwner->GetTransform();
    m_pPreview =
        GetTarget()->Prefab.Instantiate(pTransform->GetWorldPosition(), pTransform->GetWorldRotation(), nullptr);
    if (m_pPreview)
        m_pPreview->SetName(PreviewName);
}

void PrefabComponentEditor::Update(const SceneContext& context)
{
    if (!ComponentEditing::IsAlive(GetTarget()))
        return;
    const bool first = !m_Started;
    if (first || m_RebuildRequested)
        RebuildPreview();
    m_Started = true;
    m_RebuildRequested = false;
    if (!m_pPreview)
        return;
    if (first)
    {
        // The preview must not fall or push: a kinematic body follows the
        // placeholder instead. The instance is not attached yet, so its actor
        // is made from these flags.
        if (auto* pBody = m_pPreview->GetComponent<RigidBodyComponent>())
        {
            pBody->SetStatic(false);
            pBody->SetKinematic(true);
        }
    }
    GameObject* pOwner = GetTarget()->GetGameObject();
    if (!pOwner)
        return;
    m_pPreview->GetTransform()->Translate(pOwner->GetTransform()->GetPosition());
    m_pPreview->GetTransform()->Rotate(pOwner->GetTransform()->GetRotation());
    GameObject* pParent = pOwner->GetParent();
    if (pParent == m_pPreview->GetParent() && (pParent || m_pPreview->GetRootScene()))
        return;
    if (pParent)
    {
        // Never under its own subtree.
        for (const GameObject* pUp = pParent; pUp; pUp = pUp->GetParent())
            if (pUp == m_pPreview)
                return;
        pParent->AddChild(m_pPreview);
    }
    else if (GameScene* pScene = pOwner->GetScene())
    {
        pScene->AddChild(m_pPreview);
    }
}
