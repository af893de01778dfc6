/*
 * Owns the scene's materials in an id-ordered map. AddMaterial hands a material over, GetMaterial
 * looks one up without adding, and RemoveMaterial and the destructor delete them.
 */
#include "engine/graphics/MaterialManager.h"

#include "engine/core/Logger.h"
#include "engine/graphics/Material.h"

#include <string>

MaterialManager::~MaterialManager()
{
    for (auto& entry : m_Materials)
        delete entry.second;
    m_Materials.clear();
}

bool MaterialManager::AddMaterial(Material* pMaterial, int materialId, std::wstring_view what)
{
    // emplace never replaces: the stored material is kept and pMaterial is not deleted here.
    if (!m_Materials.emplace(materialId, pMaterial).second)
    {
        std::wstring text =
            L"MaterialManager::AddMaterial() > Material with ID " + std::to_wstring(materialId) + L" already exists!";
        if (!what.empty())
            text += L" " + std::wstring(what) + L" is not added";
        Logger::LogWarning(text);
        return false;
    }
    return true;
}

Material* MaterialManager::GetMaterial(int materialId) const
{
    // find rather than operator[], so an unknown id never inserts a null entry.
    const auto found = m_Materials.find(materialId);
    if (found == m_Materials.end())
    {
        Logger::LogFormat(LogLevel::Error, L"MaterialManager::GetMaterial() > Material with ID %i not found!",
                          materialId);
        return nullptr;
    }
    return found->second;
}

void MaterialManager::RemoveMaterial(int materialId)
{
    const auto found = m_Materials.find(materialId);
    if (found == m_Materials.end())
    {
        Logger::LogFormat(LogLevel::Warning, L"MaterialManager::RemoveMaterial() > Material with ID %i not found!",
                          materialId);
        return;
    }
    // Deleted before it is erased; a model holding the pointer finds the id gone at its next
    // lookup in ReadyToDraw.
    delete found->second;
    m_Materials.erase(found);
}
