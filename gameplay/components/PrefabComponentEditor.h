#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/PrefabComponent.h"

class GameObject;

// Besides the prefab path, an editing host gets a preview: a hidden
// instance that follows the placeholder (built by Update, never in a game).
class PrefabComponentEditor final : public EditorBase<PrefabComponent>
{
public:
    PrefabComponentEditor(const std::string& name, PrefabComponent* pTarget) : EditorBase(name, pTarget) {}

    void DeserializeFields(const rapidjson::Value& object) override
    {
        JsonReadPrefab(GetTarget()->Prefab, "Prefab", object);
    }
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override
    {
        JsonWritePrefab(GetTarget()->Prefab, "Prefab", object, allocator);
    }
    void DrawContents() override;
    void Update(const SceneContext& context) override;

    GameObject* GetPreview() const { return m_pPreview; }

private:
    void RebuildPreview();

    GameObject* m_pPreview = nullptr;
    bool m_Started = false;
    bool m_RebuildRequested = false;
};
