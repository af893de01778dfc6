#pragma once
#include "game/editor/ColliderComponentEditor.h"

#include <memory>
#include <string>

struct PhysGeometry;

// "collPath": a ".twpt" triangle mesh, loaded once per path by the content
// manager and shared by every collider on it. A path that names none, or a
// file that does not read, leaves the collider a tiny placeholder box.
class MeshColliderEditor final : public ColliderComponentEditor
{
public:
    static constexpr const wchar_t* DefaultPath = L"Resources/Meshes/";

    MeshColliderEditor(const std::string& name, ColliderComponent* pTarget);

    const std::wstring& GetEditPath() const { return m_EditPath; }
    const std::wstring& GetLoadedPath() const { return m_LoadedPath; }
    // "collPath" as written: the path that loaded, else the one read.
    const std::wstring& GetWrittenPath() const { return m_LoadedPath.empty() ? m_ReadPath : m_LoadedPath; }
    bool IsInvalidPath() const { return m_IsInvalidPath; }

private:
    static const Table Fields;

    // The path read: its mesh, or the placeholder and the default path.
    void LoadReadPath();
    // Typing passes through paths that name nothing yet: those are skipped
    // quietly. A path that names a mesh takes over, also after a bad one.
    void TakeEditedPath();
    // The mesh of path becomes the collider's geometry; false (with a
    // warning) leaves the geometry as it was.
    bool LoadMesh(const std::wstring& path);

    std::shared_ptr<PhysGeometry> m_pGeometry;
    std::wstring m_EditPath = DefaultPath;
    std::wstring m_LoadedPath;
    // A path read that gave no mesh.
    std::wstring m_ReadPath;
    bool m_IsInvalidPath = false;
};
