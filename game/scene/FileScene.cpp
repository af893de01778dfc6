#include "game/scene/FileScene.h"

#include "engine/app/SceneManager.h"
#include "engine/content/ContentPath.h"
#include "engine/core/FileReport.h"
#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "game/json/AssetPaths.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorRegistry.h"
#include "game/scene/MaterialEntryReader.h"
#include "game/scene/SceneDocument.h"
#include "game/scene/SceneMaterials.h"
#include "platform/physics/PhysScene.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <iostream>

namespace
{
// The scene whose file is being read; inspectors ask for it.
FileScene* g_pReadingScene = nullptr;

class ReadingScope
{
public:
    explicit ReadingScope(FileScene* pScene) : m_pPrevious(g_pReadingScene) { g_pReadingScene = pScene; }
    ~ReadingScope() { g_pReadingScene = m_pPrevious; }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;

private:
    FileScene* m_pPrevious;
};

// The bodies made while one lives (a level's colliders attaching) enter the
// physics world as one batch.
class PhysicsAddBatch
{
public:
    explicit PhysicsAddBatch(const GameScene& scene)
        : m_pPhysics(scene.GetPhysxProxy() ? scene.GetPhysxProxy()->GetPhysxScene() : nullptr)
    {
        if (m_pPhysics)
            m_pPhysics->BeginAddBatch();
    }
    ~PhysicsAddBatch()
    {
        if (m_pPhysics)
            m_pPhysics->EndAddBatch();
    }
    PhysicsAddBatch(const PhysicsAddBatch&) = delete;
    PhysicsAddBatch& operator=(const PhysicsAddBatch&) = delete;

private:
    PhysScene* m_pPhysics;
};

const std::wstring HiddenObjectName = L"*Hidden*";

void DeleteList(std::vector<Editor*>& inspectors)
{
    std::vector<Editor*> copy;
    copy.swap(inspectors);
    for (Editor* pInspector : copy)
        delete pInspector;
}

void CollectTree(GameObject* pObject, std::unordered_set<GameObject*>& objects)
{
    objects.insert(pObject);
    for (GameObject* pChild : pObject->GetChildren())
        CollectTree(pChild, objects);
}

void ForgetTree(GameObject* pObject, std::unordered_set<GameObject*>& objects)
{
    objects.erase(pObject);
    for (GameObject* pChild : pObject->GetChildren())
        ForgetTree(pChild, objects);
}
}

FileScene* FileScene::GetCurrent()
{
    if (g_pReadingScene)
        return g_pReadingScene;
    return dynamic_cast<FileScene*>(SceneManager::GetInstance()->GetActiveScene());
}

FileScene::FileScene(const std::wstring& name, const std::string& scenePath) : GameScene(name), m_ScenePath(scenePath)
{
}

FileScene::~FileScene()
{
    DeleteInspectors(false);
    ClearMaterials(false);
    // Never attached, so no tree owns them.
    DeleteLateAttachments();
    if (g_pReadingScene == this)
        g_pReadingScene = nullptr;
}

void FileScene::Initialize()
{
    Logger::LogInfo(L"-------------------- INSTRUCTIONS ------------------------");
    Logger::LogInfo(L"Move around with WASD");
    Logger::LogInfo(L"Jump using spacebar");
    Logger::LogInfo(L"Change color by pressing E");
    Logger::LogInfo(L"Press F2/F3 to restart level");
    Logger::LogInfo(L"----------------------------------------------------------");

    if (PhysxProxy* pProxy = GetPhysxProxy())
        pProxy->SetPhysicsDebugDrawing(true);

    MaterialEntry defaultEntry;
    defaultEntry.Id = 0;
    defaultEntry.Name = "Default";
    defaultEntry.Material = SceneMaterials::CreateDefault(GetSceneContext());
    if (defaultEntry.Material &&
        !SceneMaterials::Add(GetSceneContext(), defaultEntry.Material, 0, L"the built-in \"Default\""))
    {
        SceneMaterials::Destroy(defaultEntry.Material);
        defaultEntry.Material = nullptr;
    }
    m_MaterialIds.insert(0);
    m_Materials.push_back(defaultEntry);

    LoadScene();

    // Debug drawing starts off; F4 toggles it.
    DebugRenderer::SetEnabled(false);
}

void FileScene::Update()
{
    GameTimer* pTimer = GetSceneContext().pGameTime;
    if (m_FpsTimer > 1.0f)
    {
        std::cout << "FPS: " << (pTimer ? pTimer->GetFPS() : 0) << '\n' << std::flush;
        m_FpsTimer = 0.0f;
    }
    if (pTimer)
        m_FpsTimer += pTimer->GetElapsed();

    if (m_IsReloadRequested && m_FramesSinceReload > m_ReloadGuard)
    {
        m_FramesSinceReload = 0;
        m_IsReloadRequested = false;
        DeleteLateAttachments();
        LoadSceneNow(WidenBytes(m_ScenePath));
    }
    ++m_FramesSinceReload;

    AttachLateObjects();
}

void FileScene::AttachLateObjects()
{
    if (m_LateAttachments.empty())
        return;
    // Taken out first: components initialised below may spawn instances,
    // which wait for the next frame.
    std::vector<LateAttachment> pending;
    pending.swap(m_LateAttachments);

    // A parent may have been deleted since the instance was read (the
    // deletion queue runs before this Update): only objects of the tree and
    // of this batch count as alive.
    std::unordered_set<GameObject*> alive;
    bool aliveKnown = false;
    const auto isAlive = [&](GameObject* pObject)
    {
        if (!aliveKnown)
        {
            for (GameObject* pRoot : GetRoots())
                CollectTree(pRoot, alive);
            for (const LateAttachment& entry : pending)
                alive.insert(entry.first);
            aliveKnown = true;
        }
        return alive.contains(pObject);
    };

    const PhysicsAddBatch batch(*this);
    std::vector<GameObject*> attached;
    attached.reserve(pending.size());
    for (const auto& [pObject, pParent] : pending)
    {
        if (aliveKnown && !alive.contains(pObject))
            continue; // deleted with an orphaned ancestor of this batch
        if (pParent)
        {
            bool refused = !isAlive(pParent);
            for (GameObject* pNode = pParent; pNode && !refused; pNode = pNode->GetParent())
                refused = pNode == pObject;
            if (refused)
            {
                Logger::LogWarning(L"FileScene: an instance of \"" + pObject->GetName() +
                                   L"\" lost the parent it was made for and is deleted");
                if (aliveKnown)
                    ForgetTree(pObject, alive);
                DeleteGameObject(pObject);
                continue;
            }
            pObject->Detach();
            pParent->AddChild(pObject);
        }
        else
        {
            AddChild(pObject);
        }
        attached.push_back(pObject);
    }
    // A child of an instance is an entry of its own and also part of its
    // parent's tree (and an instance may hang below another one of this
    // batch): only the topmost attached object of each tree is walked, so
    // every object is post-initialised once.
    const std::unordered_set<GameObject*> attachedSet(attached.begin(), attached.end());
    const auto hasAttachedAncestor = [&](const GameObject* pObject)
    {
        for (GameObject* pNode = pObject->GetParent(); pNode; pNode = pNode->GetParent())
            if (attachedSet.contains(pNode))
                return true;
        return false;
    };
    for (GameObject* pObject : attached)
        if ((!aliveKnown || alive.contains(pObject)) && !hasAttachedAncestor(pObject))
            pObject->RootPostInitialize(GetSceneContext());
}

void FileScene::SceneActivated() { RequestLoadScene(WidenBytes(m_ScenePath)); }

bool FileScene::RequestLoadScene(const std::wstring& path)
{
    if (!IsJsonFile(path, false))
        return false;
    m_ScenePath = NarrowBytes(path);
    m_IsReloadRequested = true;
    return true;
}

bool FileScene::LoadSceneNow(const std::wstring& path)
{
    if (!IsJsonFile(path, false))
        return false;
    Unload();
    m_ScenePath = NarrowBytes(path);
    SetActiveCamera(nullptr);
    LoadScene();
    return true;
}

void FileScene::Unload()
{
    // The level's own main camera goes with its object below: the default
    // camera takes over first, so nothing touches the freed one.
    SetActiveCamera(nullptr);

    if (GameTimer* pTimer = GetSceneContext().pGameTime; pTimer && pTimer->IsStopped())
        pTimer->Start();
    if (SoundManager::HasInstance())
        SoundManager::GetInstance()->ResumeAllSounds();
    m_IsLoaded = false;
    DeleteInspectors(true);
    DeleteLateAttachments();

    // The level's roots leave the list together: one by one, each would
    // shift all the roots behind it.
    for (GameObject* pRoot : TakeRoots([](const GameObject* pObject) { return !pObject->GetName().empty(); }))
        DeleteGameObject(pRoot);

    ClearMaterials(true);
    // The next file's processing component brings its effects back.
    DeletePostProcessingEffects();
}

void FileScene::DeleteGameObject(GameObject* pObject)
{
    if (!pObject)
        return;
    const std::vector<GameObject*> children = pObject->GetChildren();
    for (GameObject* pChild : children)
        DeleteGameObject(pChild);
    if (const auto it = m_InspectorLists.find(pObject); it != m_InspectorLists.end())
    {
        DeleteList(it->second);
        m_InspectorLists.erase(pObject);
    }
    ForgetLoadInspectors(pObject);
    ForgetLateAttachment(pObject);
    pObject->Detach();
    delete pObject;
}

GameObject* FileScene::CreateGameObject(bool addToScene, const std::string& name)
{
    GameObject* pObject = new GameObject();
    pObject->SetName(WidenBytes(name));
    // The transform's inspector comes first in every list.
    if (!m_CollectLoadInspectors)
        m_InspectorLists[pObject].reserve(8); // the transform's and those of a few components
    if (EditorRegistry::Contains("Transform", EditorTarget::Component))
        if (Editor* pInspector = CreateInspector("Transform", pObject->GetTransform()))
            KeepInspector(pObject, pInspector);
    if (addToScene)
        AddChild(pObject);
    return pObject;
}

Editor* FileScene::AddComponentByName(GameObject* pObject, const std::string& key)
{
    if (!pObject)
        return nullptr;
    BaseComponent* pComponent = ComponentRegistry::Create(key);
    if (!pComponent)
        return nullptr;
    Editor* pInspector = CreateInspector(key, pComponent);
    pObject->AddComponent(pComponent);
    if (!pInspector)
        return nullptr;
    KeepInspector(pObject, pInspector);
    return pInspector;
}

Editor* FileScene::CreateInspector(const std::string& key, BaseComponent* pComponent)
{
    // The load's flat list is deleted as a whole: its inspectors share one arena.
    const EditorArena::Scope arena(m_CollectLoadInspectors ? &m_LoadArena : nullptr);
    return EditorRegistry::CreateEditor(key, pComponent);
}

void FileScene::KeepInspector(GameObject* pObject, Editor* pInspector)
{
    if (m_CollectLoadInspectors)
        m_LoadInspectors.emplace_back(pObject, pInspector);
    else
        m_InspectorLists[pObject].push_back(pInspector);
}

Editor* FileScene::TransformInspectorOf(const GameObject* pObject) const
{
    if (m_CollectLoadInspectors)
        return !m_LoadInspectors.empty() && m_LoadInspectors.back().first == pObject ? m_LoadInspectors.back().second
                                                                                     : nullptr;
    const auto it = m_InspectorLists.find(const_cast<GameObject*>(pObject));
    return it != m_InspectorLists.end() && !it->second.empty() ? it->second.front() : nullptr;
}

void FileScene::ReadComponent(GameObject* pObject, const std::string& key, const rapidjson::Value& value)
{
    // The component enters the id map once, under the id its record gives.
    ReferenceType<BaseComponent>::BeginDeferredId();
    BaseComponent* pComponent = ComponentRegistry::Create(key);
    ReferenceType<BaseComponent>* pDeferred = ReferenceType<BaseComponent>::EndDeferredId();
    if (pDeferred && pDeferred != pComponent)
        pDeferred->CommitId(); // a creator that made another object first
    if (!pComponent)
        return;
    Editor* pInspector = CreateInspector(key, pComponent);
    pObject->AddComponent(pComponent);
    if (pInspector)
    {
        KeepInspector(pObject, pInspector);
        pInspector->Deserialize(value);
    }
    if (pDeferred == pComponent && ReferenceType<BaseComponent>::IsRegistered(pComponent))
        pComponent->CommitId();
}

void FileScene::AddMaterial(MaterialEntry entry)
{
    // The entry and the level it belongs to, for a refusal.
    const auto describe = [this](const MaterialEntry& described)
    {
        return L"\"" + WidenBytes(described.Name) + L"\" (" + WidenBytes(described.Type) + L") of " +
               WidenBytes(m_ScenePath);
    };
    if (entry.Id != 0 && m_MaterialIds.contains(entry.Id))
    {
        const auto held = std::find_if(m_Materials.begin(), m_Materials.end(),
                                       [&](const MaterialEntry& listed) { return listed.Id == entry.Id; });
        Logger::LogWarning(
            L"Material with ID " + std::to_wstring(entry.Id) + L" already exists: " + describe(entry) + L" is skipped" +
            (held != m_Materials.end() ? L", the ID stays with \"" + WidenBytes(held->Name) + L"\"" : std::wstring()));
        // The inspector points at the material: it goes first.
        delete entry.Editor;
        SceneMaterials::Destroy(entry.Material);
        return;
    }
    if (entry.Id == 0)
    {
        unsigned int id = 1;
        while (m_MaterialIds.contains(id))
            ++id;
        entry.Id = id;
    }
    if (!SceneMaterials::Add(GetSceneContext(), entry.Material, entry.Id, describe(entry)))
    {
        // Not taken over (no manager, or another material holds the id).
        delete entry.Editor;
        SceneMaterials::Destroy(entry.Material);
        return;
    }
    m_Materials.push_back(entry);
    m_MaterialIds.insert(entry.Id);
}

void FileScene::RemoveMaterial(unsigned int id)
{
    const auto it = std::find_if(m_Materials.begin(), m_Materials.end(),
                                 [id](const MaterialEntry& entry) { return entry.Id == id; });
    if (it == m_Materials.end())
        return;
    delete it->Editor;
    m_MaterialIds.erase(id);
    m_Materials.erase(it);
    SceneMaterials::Remove(GetSceneContext(), id);
}

void FileScene::SetMaterialName(unsigned int id, const std::string& name)
{
    for (MaterialEntry& entry : m_Materials)
        if (entry.Id == id)
            entry.Name = name;
}

void FileScene::ClearMaterials(bool keepDefault)
{
    if (keepDefault)
    {
        for (std::size_t i = 1; i < m_Materials.size(); ++i)
        {
            delete m_Materials[i].Editor;
            SceneMaterials::Remove(GetSceneContext(), m_Materials[i].Id);
        }
        if (m_Materials.size() > 1)
            m_Materials.resize(1);
        m_MaterialIds.clear();
        for (const MaterialEntry& entry : m_Materials)
            m_MaterialIds.insert(entry.Id);
        return;
    }
    // The materials stay with the material manager, which goes with the scene.
    for (MaterialEntry& entry : m_Materials)
        delete entry.Editor;
    m_Materials.clear();
    m_MaterialIds.clear();
}

void FileScene::DeleteInspectors(bool onlyNamed)
{
    DeleteLoadInspectors(onlyNamed);
    if (!onlyNamed)
    {
        // All of them (the end of every load): the lists leave the map first,
        // so an inspector whose deletion reaches back into the scene (an
        // editor-only component going) finds no list half taken apart.
        std::unordered_map<GameObject*, InspectorList> lists;
        lists.swap(m_InspectorLists);
        for (auto& [pObject, inspectors] : lists)
            DeleteList(inspectors);
        return;
    }
    std::vector<GameObject*> objects;
    objects.reserve(m_InspectorLists.size());
    for (const auto& [pObject, inspectors] : m_InspectorLists)
        if (!onlyNamed || !pObject->GetName().empty())
            objects.push_back(pObject);
    for (GameObject* pObject : objects)
    {
        const auto it = m_InspectorLists.find(pObject);
        if (it == m_InspectorLists.end())
            continue;
        InspectorList inspectors;
        inspectors.swap(it->second);
        m_InspectorLists.erase(it);
        DeleteList(inspectors);
    }
}

void FileScene::DeleteLoadInspectors(bool onlyNamed)
{
    if (m_LoadInspectors.empty())
        return;
    // Out of the member first, as the lists of the map are.
    std::vector<std::pair<GameObject*, Editor*>> inspectors;
    inspectors.swap(m_LoadInspectors);
    if (onlyNamed)
    {
        const auto unnamed = std::stable_partition(inspectors.begin(), inspectors.end(),
                                                   [](const auto& entry) { return !entry.first->GetName().empty(); });
        m_LoadInspectors.assign(unnamed, inspectors.end());
        inspectors.erase(unnamed, inspectors.end());
    }
    for (const auto& entry : inspectors)
        delete entry.second;
    // The list keeps its room for the next load.
    inspectors.clear();
    if (m_LoadInspectors.empty())
        m_LoadInspectors.swap(inspectors);
}

void FileScene::ForgetLoadInspectors(const GameObject* pObject)
{
    // An object deleted while its level is read (rare): a scan of the load's list.
    if (m_LoadInspectors.empty())
        return;
    std::vector<Editor*> doomed;
    std::erase_if(m_LoadInspectors,
                  [&](const auto& entry)
                  {
                      if (entry.first != pObject)
                          return false;
                      doomed.push_back(entry.second);
                      return true;
                  });
    for (Editor* pInspector : doomed)
        delete pInspector;
}

void FileScene::DeleteLateAttachments()
{
    std::vector<LateAttachment> pending;
    pending.swap(m_LateAttachments);
    // Waiting objects own no attached children: each goes on its own.
    for (const LateAttachment& entry : pending)
        DeleteGameObject(entry.first);
}

void FileScene::ForgetLateAttachment(const GameObject* pObject)
{
    std::erase_if(m_LateAttachments, [pObject](const LateAttachment& entry) { return entry.first == pObject; });
}

void FileScene::SetSceneText(const std::string& path, std::string text)
{
    m_ScenePath = path;
    m_TextPath = path;
    m_Text = std::move(text);
    m_HasText = true;
}

FileScene::InspectorList* FileScene::FindInspectors(const GameObject* pObject)
{
    const auto it = m_InspectorLists.find(const_cast<GameObject*>(pObject));
    return it != m_InspectorLists.end() ? &it->second : nullptr;
}

void FileScene::LoadScene()
{
    ++m_LoadCount;
    // Each load reports the files that fail in it once, and tries again
    // those that failed before.
    FileReport::BeginLoad();
    const std::wstring widePath = WidenBytes(m_ScenePath);
    if (m_HasText && m_TextPath == m_ScenePath)
    {
        LoadSceneText(m_Text, widePath);
        return;
    }
    if (!IsJsonFile(widePath, false))
    {
        Logger::LogWarning(L"Scene file doesn't exist: " + widePath);
        return;
    }
    std::string reason;
    const std::string text = SceneDocument::ReadFile(m_ScenePath, &reason);
    if (!reason.empty())
    {
        Logger::LogError(L"Scene file " + widePath + L" cannot be read: " + WidenBytes(reason));
        return;
    }
    LoadSceneText(text, widePath);
}

void FileScene::LoadSceneText(const std::string& text, const std::wstring& widePath)
{
    ReadingScope reading(this);
    // Nested in a load that collects already, the outer one drops them.
    const bool collecting = m_CollectLoadInspectors;
    m_CollectLoadInspectors = m_DropInspectorsAfterLoad;
    const FileCheckScope fileChecks;
    rapidjson::Document document;
    SceneDocument::Parse(text, document, widePath);

    LoadMaterials(document);

    const rapidjson::Value* pObjects = JsonFindMember(document, "GameObjects");
    if (!pObjects)
    {
        Logger::LogError(L"File does not contain GameObjects property!");
    }
    else if (!pObjects->IsObject())
    {
        Logger::LogError(L"The GameObjects property of " + widePath + L" is not a JSON object: no objects read");
    }
    else
    {
        // Every object read below gets an inspector list, or about five
        // inspectors in the load's list: a thousand-box level would
        // otherwise grow either a dozen times.
        if (m_CollectLoadInspectors)
            m_LoadInspectors.reserve(m_LoadInspectors.size() + 5 * std::size_t{pObjects->MemberCount()});
        else
            m_InspectorLists.reserve(m_InspectorLists.size() + pObjects->MemberCount());
        // One component per record (the transform's too): the live set and
        // the id map take them all without rehashing on the way.
        std::size_t records = 0;
        for (auto it = pObjects->MemberBegin(); it != pObjects->MemberEnd(); ++it)
            if (it->value.IsObject())
                for (auto member = it->value.MemberBegin(); member != it->value.MemberEnd(); ++member)
                    records += member->value.IsObject() ? 1 : 0;
        ReferenceType<BaseComponent>::Reserve(records);
        for (auto it = pObjects->MemberBegin(); it != pObjects->MemberEnd(); ++it)
            if (it->value.IsObject())
                LoadGameObject(it->value, nullptr, false);
    }

    PendingReferences::Drain();
    m_IsLoaded = true;

    // The roots that were there before (the default camera) too.
    const SceneContext& context = GetSceneContext();
    {
        const PhysicsAddBatch batch(*this);
        for (std::size_t i = 0; i < GetRoots().size(); ++i)
            GetRoots()[i]->RootPostInitialize(context);
    }

    if (m_DropInspectorsAfterLoad)
        DeleteInspectors(false);
    m_CollectLoadInspectors = collecting;
}

void FileScene::LoadMaterials(const rapidjson::Value& document)
{
    const rapidjson::Value* pMaterials = JsonFindMember(document, "Materials");
    if (!pMaterials)
    {
        Logger::LogError(L"File does not contain Materials property!");
        return;
    }
    if (!pMaterials->IsObject())
    {
        Logger::LogError(L"The Materials property is not a JSON object: no materials read");
        return;
    }
    for (auto it = pMaterials->MemberBegin(); it != pMaterials->MemberEnd(); ++it)
    {
        MaterialEntry entry;
        if (!JsonReadMaterialEntry(entry, it->value))
            continue;
        if (!entry.Material || !entry.Editor)
        {
            // Unknown type: the registries have said so.
            delete entry.Editor;
            SceneMaterials::Destroy(entry.Material);
            continue;
        }
        AddMaterial(entry);
    }
}

GameObject* FileScene::LoadGameObject(const rapidjson::Value& value, GameObject* pParent, bool dropInspectors)
{
    ReadingScope reading(this);
    const FileCheckScope fileChecks;
    m_DepthWarned = false;
    int depth = 0;
    for (GameObject* pNode = pParent; pNode && depth <= MaxObjectDepth; pNode = pNode->GetParent())
        ++depth;
    return ReadGameObject(value, pParent, dropInspectors, depth);
}

GameObject* FileScene::ReadGameObject(const rapidjson::Value& value, GameObject* pParent, bool dropInspectors,
                                      int depth)
{
    // Anything but an object reads as an empty one.
    static const rapidjson::Value emptyObject(rapidjson::kObjectType);
    const rapidjson::Value& object = value.IsObject() ? value : emptyObject;

    std::string name = "new GameObject";
    if (JsonReadString(name, "name", object) && name.empty())
        return nullptr; // skipped with its subtree
    GameObject* pObject = CreateGameObject(false, name);

    bool active = true;
    if (JsonFindMember(object, "Active"))
        JsonReadBool(active, "Active", object);
    pObject->SetActive(active);
    int tag = 0;
    JsonReadInt(tag, "Tag", object);
    pObject->SetTag(tag);

    Editor* pTransformInspector = TransformInspectorOf(pObject);
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
    {
        if (!it->value.IsObject())
            continue;
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        if (key == "GameObject")
        {
            if (depth + 1 >= MaxObjectDepth)
            {
                if (!m_DepthWarned)
                    Logger::LogWarning(L"Game objects nest deeper than " + std::to_wstring(MaxObjectDepth) +
                                       L" levels below \"" + pObject->GetName() + L"\": the deeper ones are skipped");
                m_DepthWarned = true;
                continue;
            }
            ReadGameObject(it->value, pObject, false, depth + 1);
        }
        else if (key == "TransformComponent" || key == "Transform")
        {
            if (pTransformInspector)
                pTransformInspector->Deserialize(it->value);
        }
        else
        {
            ReadComponent(pObject, key, it->value);
        }
    }

    if (m_IsLoaded)
    {
        m_LateAttachments.emplace_back(pObject, pParent);
        if (dropInspectors)
            DeleteInspectors(true);
    }
    else if (pParent)
    {
        pObject->Detach();
        pParent->AddChild(pObject);
    }
    else
    {
        AddChild(pObject);
    }
    return pObject;
}

void FileScene::SaveGameObject(rapidjson::Value& parent, GameObject* pObject, JsonAllocator& allocator)
{
    if (!pObject || !parent.IsObject())
        return;
    const std::string name = NarrowBytes(pObject->GetName());
    if (name.empty() || pObject->GetName() == HiddenObjectName)
        return;

    rapidjson::Value object(rapidjson::kObjectType);
    JsonWriteString(name, "name", object, allocator);
    JsonWriteBool(pObject->IsActive(), "Active", object, allocator);
    JsonWriteUInt(static_cast<unsigned int>(pObject->GetTag()), "Tag", object, allocator);
    if (const auto it = m_InspectorLists.find(pObject); it != m_InspectorLists.end())
        for (Editor* pInspector : it->second)
            pInspector->Serialize(object, allocator);
    for (GameObject* pChild : pObject->GetChildren())
        SaveGameObject(object, pChild, allocator);
    JsonWriteValue(object, "GameObject", parent, allocator);
}
