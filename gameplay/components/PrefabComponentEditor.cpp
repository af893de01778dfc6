#include "gameplay/components/PrefabComponentEditor.h"

#include "engine/app/SceneManager.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/GameObject.h"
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
    GameObject* pOwner = GetTarget()->GetGameObject();
    if (!pOwner)
        return;
    // Below the placeholder, where it stands: it follows it wherever the
    // placeholder goes, and goes with it (an object deleted, or read again
    // by an editor's undo, takes its preview along instead of leaving it
    // in the level beside the next one).
    m_pPreview = GetTarget()->Prefab.Instantiate(XMFLOAT3(0.0f, 0.0f, 0.0f), pOwner);
    if (m_pPreview)
        m_pPreview->SetName(PreviewName);
}

void PrefabComponentEditor::Update(const SceneContext&)
{
    if (!ComponentEditing::IsAlive(GetTarget()))
        return;
    const bool rebuild = !m_Started || m_RebuildRequested;
    if (rebuild)
        RebuildPreview();
    m_Started = true;
    m_RebuildRequested = false;
    if (!m_pPreview || !rebuild)
        return;
    // The preview must not fall or push: a kinematic body stays with the
    // placeholder instead. The instance is not attached yet, so its actor is
    // made from these flags.
    if (auto* pBody = m_pPreview->GetComponent<RigidBodyComponent>())
    {
        pBody->SetStatic(false);
        pBody->SetKinematic(true);
    }
}
