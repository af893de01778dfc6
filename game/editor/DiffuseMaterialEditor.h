#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"

#include <string>

class DiffuseMaterial;

// Reads and writes "DiffuseMap"; the texture is loaded only for an existing
// ".png", ".jpg" or ".dds" file, while the path is kept either way.
class DiffuseMaterialEditor final : public MaterialEditor<DiffuseMaterial>
{
public:
    DiffuseMaterialEditor(const std::string& name, DiffuseMaterial* pTarget);

    const std::wstring& GetEditPath() const { return m_DiffuseMap.GetEditText(); }
    const std::wstring& GetLoadedPath() const { return m_DiffuseMap.GetPath(); }

private:
    static const Table Fields;

    TexturePathMember m_DiffuseMap;
};
