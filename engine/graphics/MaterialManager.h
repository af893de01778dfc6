#pragma once
#include <map>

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

    // Replaces whatever the id held, silently; the old material is left alone
    // because the scene's material list may still name it.
    void AddMaterial(Material* pMaterial, int materialId);
    // Null (and an ERROR) for an absent id; never adds an entry.
    Material* GetMaterial(int materialId) const;
    void RemoveMaterial(int materialId);

    std::size_t GetMaterialCount() const { return m_Materials.size(); }

private:
    std::map<int, Material*> m_Materials;
};
