/*
 * Keeps the edited level loaded in the engine's scene cycle without running it. Initialize and
 * LoadLevel note the root count before the file's objects are read, load them and stop the game
 * timer. Update passes each frame to EditorHost::EditFrame. UpdateRoots updates only inspectors
 * and model and camera components, depth first.
 */
#include "editor/HostScene.h"

#include "editor/EditorHost.h"
#include "engine/core/GameTimer.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "game/registry/Editor.h"

HostScene::HostScene(EditorHost& host) : EditingScene(SceneName, ""), m_Host(host) {}

void HostScene::Initialize()
{
    // Roots already present before the read; with two of them, the level's first root has index 2.
    m_FirstLevelRoot = GetRoots().size();
    FileScene::Initialize();
    StopTimer();
    m_Host.LevelLoaded(m_FirstLevelRoot);
}

std::size_t HostScene::LoadLevel(const std::string& path, const std::string& text)
{
    SetSceneText(path, text);
    Unload();
    SetActiveCamera(nullptr);
    const std::size_t first = GetRoots().size();
    LoadScene();
    StopTimer();
    return first;
}

void HostScene::StopTimer()
{
    // Physics steps and gameplay rates need a running timer: an edited
    // level stands still.
    if (GameTimer* pTimer = GetSceneContext().pGameTime; pTimer && !pTimer->IsStopped())
        pTimer->Stop();
}

void HostScene::SceneActivated() { StopTimer(); }

void HostScene::Update()
{
    FileScene::Update();
    m_Host.EditFrame(*this);
}

void HostScene::UpdateRoots()
{
    const std::vector<GameObject*> roots = GetRoots();
    for (GameObject* pRoot : roots)
        UpdateEdited(pRoot);
}

void HostScene::UpdateEdited(GameObject* pObject)
{
    // An inactive object's whole subtree is skipped.
    if (!pObject->IsActive())
        return;
    const SceneContext& context = GetSceneContext();
    if (const InspectorList* pInspectors = GetInspectors(pObject))
        for (Editor* pInspector : *pInspectors)
            pInspector->Update(context);
    // What the engine needs to draw an edit in the same frame: a model's
    // material, a camera's matrices.
    for (BaseComponent* pComponent : pObject->GetComponents())
        if (dynamic_cast<ModelComponent*>(pComponent) || dynamic_cast<CameraComponent*>(pComponent))
            pComponent->Update(context);
    for (GameObject* pChild : pObject->GetChildren())
        UpdateEdited(pChild);
}
