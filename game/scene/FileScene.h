#pragma once
#include "engine/app/GameScene.h"
#include "game/json/RapidJson.h"
#include "game/registry/EditorArena.h"
#include "game/scene/MaterialEntry.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class BaseComponent;
class Editor;
class GameObject;

// The game's scene: its content comes from a JSON scene file. It keeps the
// scene's material list (entry 0 is the built-in "Default"), the inspectors
// through which objects are read, the objects read while a level is loaded
// (prefab instances, attached at the next Update), and carries out level
// reloads once more than ReloadGuard frames have passed since the last one.
class FileScene : public GameScene
{
public:
    using InspectorList = std::vector<Editor*>;
    using LateAttachment = std::pair<GameObject*, GameObject*>; // object, parent (null: a root)

    // Object trees nested deeper than this are cut with a message: a file
    // must not be able to exhaust the stack of the recursive reader.
    static constexpr int MaxObjectDepth = 128;
    static constexpr const char* DefaultScenePath = "Resources/Scenes/Startup.json";

    // scenePath: the level read at Initialize (tools and tests pick theirs).
    explicit FileScene(const std::wstring& name, const std::string& scenePath = DefaultScenePath);
    ~FileScene() override;

    virtual void Unload();
    // At once (unlike RemoveChild): the subtree, its inspector lists, and any
    // wait for attachment. Null does nothing.
    virtual void DeleteGameObject(GameObject* pObject);
    // The object gets its transform inspector as the first of its list.
    virtual GameObject* CreateGameObject(bool addToScene, const std::string& name);

    // False, changing nothing, unless path names an existing ".json" file.
    bool RequestLoadScene(const std::wstring& path);
    bool LoadSceneNow(const std::wstring& path);

    // Reading and writing of scene files.
    // LoadScene reads text in place of the file while the scene path is path
    // (an editing host plays its unsaved level); the file again once another
    // level is loaded. Sets the scene path.
    void SetSceneText(const std::string& path, std::string text);
    void LoadScene();
    // LoadScene's reading of a file's text (fileName names it in messages).
    void LoadSceneText(const std::string& text, const std::wstring& fileName);
    void LoadMaterials(const rapidjson::Value& document);
    // Null when the object was skipped (empty name). While IsLoaded, the
    // object waits in LateAttachments; dropInspectors then deletes the
    // inspectors of every named object at once.
    GameObject* LoadGameObject(const rapidjson::Value& value, GameObject* pParent, bool dropInspectors);
    // Appends the object as a member "GameObject" of parent (an object).
    void SaveGameObject(rapidjson::Value& parent, GameObject* pObject, JsonAllocator& allocator);

    Editor* AddComponentByName(GameObject* pObject, const std::string& key);
    void AddMaterial(MaterialEntry entry);
    void RemoveMaterial(unsigned int id);
    // The name an editing host gave the entry of id; no entry, no change.
    void SetMaterialName(unsigned int id, const std::string& name);
    void ClearMaterials(bool keepDefault);
    void DeleteInspectors(bool onlyNamed);

    const std::vector<MaterialEntry>& GetMaterials() const { return m_Materials; }
    const std::unordered_set<unsigned int>& GetMaterialIds() const { return m_MaterialIds; }
    // Those kept per object. While a play load runs, its inspectors wait in
    // a list of that load instead (they go at its end).
    const std::unordered_map<GameObject*, InspectorList>& GetInspectorLists() const { return m_InspectorLists; }
    const std::vector<LateAttachment>& GetLateAttachments() const { return m_LateAttachments; }
    const std::string& GetScenePath() const { return m_ScenePath; }
    bool IsLoaded() const { return m_IsLoaded; }
    bool IsReloadRequested() const { return m_IsReloadRequested; }
    bool IsEditingMode() const { return m_IsEditingMode; }
    int GetFramesSinceReload() const { return m_FramesSinceReload; }
    int GetReloadGuard() const { return m_ReloadGuard; }
    // Counts every load run (the first read at start-up included).
    int GetLoadCount() const { return m_LoadCount; }

    // The file scene reading a file right now, else the active scene when it
    // is a file scene, else null.
    static FileScene* GetCurrent();

protected:
    // The object's inspectors, for an editing host that adds and discards
    // them (null when the object has no list).
    InspectorList* FindInspectors(const GameObject* pObject);

    // An editing host keeps every object's inspectors after a load (its
    // panels and the object writer need them) and keeps prefab instances'.
    void SetEditingMode(bool editing)
    {
        m_IsEditingMode = editing;
        m_DropInspectorsAfterLoad = !editing;
    }

    void Initialize() override;
    void Update() override;
    void Draw() override {}
    void PostDraw() override {}
    void SceneActivated() override;

private:
    GameObject* ReadGameObject(const rapidjson::Value& value, GameObject* pParent, bool dropInspectors, int depth);
    // One component member of an object: created by its key, read by its inspector.
    void ReadComponent(GameObject* pObject, const std::string& key, const rapidjson::Value& value);
    // The component's inspector, from the load's arena when it goes to the load's list.
    Editor* CreateInspector(const std::string& key, BaseComponent* pComponent);
    // Into the object's list, or, during a load whose inspectors are dropped
    // at its end, into the one flat list of that load.
    void KeepInspector(GameObject* pObject, Editor* pInspector);
    // Right after CreateGameObject: the inspector of the new object's transform, or null.
    Editor* TransformInspectorOf(const GameObject* pObject) const;
    void DeleteLoadInspectors(bool onlyNamed);
    void ForgetLoadInspectors(const GameObject* pObject);
    void AttachLateObjects();
    void PostInitializeTree(GameObject* pObject);
    void DeleteLateAttachments();
    void ForgetLateAttachment(const GameObject* pObject);

    // The memory of the inspectors collected in m_LoadInspectors; first, so
    // it outlives every inspector list below.
    EditorArena m_LoadArena;
    std::unordered_map<GameObject*, InspectorList> m_InspectorLists;
    // A play load reads every object through inspectors and drops them all
    // once the level is initialised: they wait here, in the order they were
    // made, without a map entry and a list of their own per object.
    std::vector<std::pair<GameObject*, Editor*>> m_LoadInspectors;
    bool m_CollectLoadInspectors = false;
    std::vector<LateAttachment> m_LateAttachments;
    std::vector<MaterialEntry> m_Materials;
    std::unordered_set<unsigned int> m_MaterialIds;
    std::string m_ScenePath = DefaultScenePath;
    std::string m_TextPath;
    std::string m_Text;
    bool m_HasText = false;
    int m_ReloadGuard = 20;
    int m_FramesSinceReload = 0;
    float m_FpsTimer = 0.0f;
    bool m_DropInspectorsAfterLoad = true;
    bool m_IsLoaded = false;
    bool m_IsReloadRequested = false;
    bool m_IsEditingMode = false;
    int m_LoadCount = 0;
    bool m_DepthWarned = false;
};
