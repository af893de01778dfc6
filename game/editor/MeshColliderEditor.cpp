#include "game/editor/MeshColliderEditor.h"

#include "engine/app/Logger.h"
#include "game/json/AssetPaths.h"
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"
#include "platform/strings/WideString.h"

#include <imgui.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
std::shared_ptr<PhysGeometry> Placeholder()
{
    return std::make_shared<PhysGeometry>(PhysGeometry::Box({0.01f, 0.01f, 0.01f}));
}
}

MeshColliderEditor::MeshColliderEditor(const std::string& name, ColliderComponent* pTarget)
    : ColliderComponentEditor(name, pTarget), m_pGeometry(Placeholder())
{
}

bool MeshColliderEditor::LoadMesh()
{
    std::ifstream file(NarrowBytes(m_EditPath), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    PhysTriangleMesh* pMesh = TwptFile::CreateMesh(bytes.data(), bytes.size(), error);
    if (!pMesh)
    {
        // A mesh that does not read is no mesh: never wrapped as one.
        Logger::LogWarning(L"[MeshColliderEditor] " + m_EditPath + L": " + WidenBytes(error));
        return false;
    }
    m_pGeometry = std::make_shared<PhysGeometry>(PhysGeometry::Triangles(std::shared_ptr<PhysTriangleMesh>(pMesh)));
    return true;
}

void MeshColliderEditor::DeserializeFields(const rapidjson::Value& object)
{
    ColliderComponentEditor::DeserializeFields(object);
    const bool named = JsonReadWideString(m_EditPath, "collPath", object) && !m_EditPath.empty();
    const bool isFile = IsPhysicsMeshFile(m_EditPath);
    if (isFile && LoadMesh())
    {
        m_LoadedPath = m_EditPath;
    }
    else
    {
        // LoadMesh names a file that does not read; one that is not there
        // would otherwise leave the level without its collision unsaid.
        if (named && !isFile)
            Logger::LogWarning(L"[MeshColliderEditor] " + m_EditPath +
                               L": no such .twpt file; the collider keeps a placeholder shape");
        m_IsInvalidPath = true;
        m_EditPath = DefaultPath;
        m_pGeometry = Placeholder();
    }
    GetTarget()->SetGeometry(m_pGeometry);
}

void MeshColliderEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    ColliderComponentEditor::SerializeFields(object, allocator);
    JsonWriteWideString(m_LoadedPath, "collPath", object, allocator);
}

void MeshColliderEditor::DrawContents()
{
    ColliderComponentEditor::DrawContents();
    ImGui::TextUnformatted(("Collider: " + NarrowBytes(m_EditPath)).c_str());
}
