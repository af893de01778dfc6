#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/PrefabComponent.h"

class GameObject;

// Besides the prefab path, an editing host gets a preview: a hidden
// instance below the placeholder, at its place (built by Update, never in
// a game).
class PrefabComponentEditor final : public EditorBase<PrefabComponent>
{
public:
    PrefabComponentEditor(const std::string& name, PrefabComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

    void Update(const SceneContext& context) override;

    GameObject* GetPreview() const { return m_pPreview; }

private:
    static const Table Fields;

    void RequestRebuild() { m_RebuildRequested = true; }
    void RebuildPreview();

    GameObject* m_pPreview = nullptr;
    bool m_Started = false;
    bool m_RebuildRequested = false;
};
