#pragma once
#include <map>
#include <string_view>

class Material;

// The scene's materials by integer id. Owns them; an entry may be null.
class MaterialManager final
{
public:
    MaterialManager() = default;
    // Deletes the materials in ascending id order.
    ~MaterialManager();
    MaterialManager(const MaterialManager&) = delete;
    MaterialManager& operator=(const MaterialManager&) = delete;

    // Takes the material over under the id. A taken id is refused with a
    // WARNING (naming the offered material by what, when given) and false:
    // the stored material stays (models and the scene's material list may
    // still use it) and the offered one stays the caller's.
    bool AddMaterial(Material* pMaterial, int materialId, std::wstring_view what = {});
    // Null (and an ERROR) for an absent id; never adds an entry.
    Material* GetMaterial(int materialId) const;
    void RemoveMaterial(int materialId);

    std::size_t GetMaterialCount() const { return m_Materials.size(); }

private:
    std::map<int, Material*> m_Materials;
};
