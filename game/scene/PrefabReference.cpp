#include "game/scene/PrefabReference.h"

#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "engine/core/RandomId.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/json/AssetPaths.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/scene/FileScene.h"
#include "game/scene/PrefabCopyLimit.h"
#include "game/scene/ReferenceReport.h"
#include "game/scene/SceneDocument.h"
#include "platform/strings/WideString.h"

namespace
{
const rapidjson::Value& NullValue()
{
    static const rapidjson::Value value;
    return value;
}

// The objects a description can make: itself and every child object, as
// deep as the scene reads them (objects read as skipped still count).
std::uint64_t CountObjects(const rapidjson::Value& description, int depth)
{
    std::uint64_t count = 1;
    if (!description.IsObject() || depth + 1 >= FileScene::MaxObjectDepth)
        return count;
    for (auto it = description.MemberBegin(); it != description.MemberEnd(); ++it)
        if (it->value.IsObject() && it->name == "GameObject")
            count += CountObjects(it->value, depth + 1);
    return count;
}
}

PrefabReference::PrefabReference(const std::string& path) : m_pDescription(&NullValue()), m_Path(path) { Load(path); }

void PrefabReference::Load(const std::string& path)
{
    m_Lineage = PrefabLineage::Current();
    if (path.empty())
    {
        m_Path.clear();
        m_pDescription = &NullValue();
        m_Objects = 0;
        // A fresh document frees the old one's memory, which SetNull would keep.
        rapidjson::Document empty;
        m_Document.Swap(empty);
        m_DocumentBytes.Release();
        m_IsLoaded = false;
        return;
    }
    const std::wstring widePath = WidenBytes(path);
    // Every holder loads its prefab: one that does not load is reported once
    // per level load, however many holders name it.
    FileReport report("prefab", widePath);
    // A reference that holds a prefab keeps it; an empty one keeps the path
    // (written back as it was read), though it makes nothing.
    if (!IsJsonFile(widePath, false))
    {
        // A level that names a missing prefab would otherwise spawn nothing
        // without a word.
        if (const std::wstring problem = UnreachableProblem(widePath); !problem.empty())
            Logger::LogWarning(L"Prefab file " + widePath + L" cannot be read: " + problem);
        else
            Logger::LogWarning(L"Prefab file doesn't exist or is not a .json file: " + widePath);
        if (!m_IsLoaded)
            m_Path = path;
        return;
    }
    std::string reason;
    const std::string text = SceneDocument::ReadFile(path, &reason);
    if (!reason.empty())
    {
        Logger::LogWarning(L"Prefab file " + widePath + L" cannot be read: " + WidenBytes(reason));
        if (!m_IsLoaded)
            m_Path = path;
        return;
    }
    rapidjson::Document document;
    LevelBudget::Grant documentBytes;
    const SceneDocument::ParseOutcome outcome = SceneDocument::ParseCounted(text, document, widePath, &documentBytes);
    if (outcome == SceneDocument::ParseOutcome::OverBudget)
    {
        // Named once by the budget; as a file that cannot be read.
        if (!m_IsLoaded)
            m_Path = path;
        return;
    }
    const bool parsed = outcome == SceneDocument::ParseOutcome::Parsed;
    m_Path = path;
    m_Document.Swap(document);
    m_DocumentBytes = std::move(documentBytes);
    m_Objects = 0;
    const rapidjson::Value* pObject = JsonFindMember(m_Document, "GameObject");
    if (parsed && !pObject)
        Logger::LogWarning(L"Prefab file " + widePath +
                           L" holds no GameObject member: its instances are empty objects");
    m_pDescription = pObject ? pObject : &NullValue();
    m_IsLoaded = true;
    if (parsed && pObject)
        report.Succeeded();
}

GameObject* PrefabReference::Instantiate(const XMFLOAT3& position, GameObject* pParent)
{
    if (!m_IsLoaded)
        return nullptr;
    FileScene* pScene = FileScene::GetCurrent();
    if (!pScene)
        return nullptr;

    // Made from inside an instance of its own prefab: a copy, bounded.
    const bool copy = PrefabLineage::Contains(m_Lineage, m_Path);
    if (copy && !PrefabCopyLimit::Allows(m_Path))
        return nullptr;

    // Every object of the instance holds its share of the level's budget
    // while it lives; what the instance does not make goes back at once.
    if (m_Objects == 0)
        m_Objects = CountObjects(*m_pDescription, 0);
    LevelBudget::Grant objects = LevelBudget::Take(LevelBudget::Kind::Objects, m_Objects,
                                                   [this] { return L"prefab file " + WidenBytes(m_Path); });
    if (!objects)
        return nullptr;

    const std::size_t waiting = pScene->GetLateAttachments().size();
    PendingReferences::SetIdOffset(GenerateRandomId());
    GameObject* pRoot = nullptr;
    {
        const PrefabLineage::Scope lineage(PrefabLineage::With(m_Lineage, m_Path));
        pRoot = pScene->LoadGameObject(*m_pDescription, pParent, false, &objects);
    }
    // The instance's references resolve within the instance, and only then
    // do its inspectors (and editor-only components) go.
    ReferenceReport::Tell(WidenBytes(m_Path), PendingReferences::Drain());
    PendingReferences::SetIdOffset(0);
    if (pScene->IsLoaded() && !pScene->IsEditingMode())
        pScene->DeleteInspectors(true);

    if (!pRoot)
        return nullptr;
    if (copy)
    {
        // Every object of the instance waits for its attachment.
        const std::size_t waitingNow = pScene->GetLateAttachments().size();
        PrefabCopyLimit::Count(m_Path, *pRoot, waitingNow > waiting ? waitingNow - waiting : 1);
    }
    pRoot->GetTransform()->Translate(position);
    return pRoot;
}

GameObject* PrefabReference::Instantiate(const XMFLOAT3& position, const XMFLOAT4& rotation, GameObject* pParent)
{
    GameObject* pRoot = Instantiate(position, pParent);
    if (pRoot)
        pRoot->GetTransform()->Rotate(rotation);
    return pRoot;
}
