#include "game/editor/MeshColliderEditor.h"

#include "engine/content/ContentManager.h"
#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "game/json/AssetPaths.h"
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysTriangleMesh.h"

namespace
{
std::shared_ptr<PhysGeometry> Placeholder()
{
    return std::make_shared<PhysGeometry>(PhysGeometry::Box({0.01f, 0.01f, 0.01f}));
}
}

// Written as the path that loaded, else as the path read: a mesh file
// missing now is not lost from the level.
const MeshColliderEditor::Table MeshColliderEditor::Fields{{
    TriggerField(),
    Field::Of<&MeshColliderEditor::m_EditPath>("collPath")
        .Labelled("Collider")
        .Then<&MeshColliderEditor::LoadReadPath>()
        .WrittenFrom<&MeshColliderEditor::GetWrittenPath>()
        .Changed<&MeshColliderEditor::TakeEditedPath>(),
}};

MeshColliderEditor::MeshColliderEditor(const std::string& name, ColliderComponent* pTarget)
    : ColliderComponentEditor(name, pTarget, Fields), m_pGeometry(Placeholder())
{
}

bool MeshColliderEditor::LoadMesh(const std::wstring& path)
{
    // The loader has reported why a file does not read; a mesh that does not
    // read is never wrapped as one.
    std::shared_ptr<PhysTriangleMesh> pMesh = ContentManager::LoadShared<PhysTriangleMesh>(path);
    if (!pMesh)
    {
        Logger::LogWarning(L"[MeshColliderEditor] No triangle mesh could be loaded from " + path);
        return false;
    }
    m_pGeometry = std::make_shared<PhysGeometry>(PhysGeometry::Triangles(std::move(pMesh)));
    GetTarget()->SetGeometry(m_pGeometry);
    return true;
}

void MeshColliderEditor::LoadReadPath()
{
    // Said once per level load, however many colliders name the file.
    FileReport report("mesh collider", m_EditPath);
    if (const std::wstring problem = UnreachableProblem(m_EditPath); !problem.empty())
        Logger::LogWarning(L"[MeshColliderEditor] \"collPath\" " + m_EditPath + L" cannot be read (" + problem +
                           L"): the collider gets a placeholder box");
    else if (!IsPhysicsMeshFile(m_EditPath))
        Logger::LogWarning(L"[MeshColliderEditor] \"collPath\" " + m_EditPath +
                           L" names no existing .twpt file: the collider gets a placeholder box");
    else if (LoadMesh(m_EditPath))
    {
        m_LoadedPath = m_EditPath;
        report.Succeeded();
        return;
    }
    m_IsInvalidPath = true;
    // The default path names no mesh: a record without one is written
    // without one, as before.
    if (m_EditPath != DefaultPath)
        m_ReadPath = std::move(m_EditPath);
    m_EditPath = DefaultPath;
    m_pGeometry = Placeholder();
    GetTarget()->SetGeometry(m_pGeometry);
}

void MeshColliderEditor::TakeEditedPath()
{
    if (IsPhysicsMeshFile(m_EditPath) && LoadMesh(m_EditPath))
    {
        m_LoadedPath = m_EditPath;
        m_IsInvalidPath = false;
    }
}
