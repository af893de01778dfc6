#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/posteffects/PostProcessingComponent.h"

#include <string>
#include <vector>

class Editor;
class IPostProcessingMaterial;

// Reads the component's members: each member named by a post-effect key
// creates that effect, lets the effect's inspector read the member's value,
// and takes its "Enabled" flag (the literal true; absent means true).
class PostProcessingComponentEditor final : public EditorBase<PostProcessingComponent>
{
public:
    struct Entry
    {
        std::string Name;
        IPostProcessingMaterial* pEffect = nullptr;
        Editor* pInspector = nullptr;
        bool Enabled = true;
        bool Expanded = false;
    };

    PostProcessingComponentEditor(const std::string& name, PostProcessingComponent* pTarget)
        : EditorBase<PostProcessingComponent>(name, pTarget)
    {
    }
    ~PostProcessingComponentEditor() override;

    // False for a name that is no post-effect key. True otherwise, also when
    // the component already had that effect (the new one is deleted again).
    bool CreateEffect(const std::string& name);

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
    void Update(const SceneContext& context) override;

    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    bool IsPreview() const { return m_Preview; }
    void SetPreview(bool preview) { m_Preview = preview; }

private:
    // The entry made for name, or null when none was made.
    Entry* CreateEntry(const std::string& name, bool& known);

    std::vector<Entry> m_Entries;
    bool m_Preview = false;
};
