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

    void Deserialize(const rapidjson::Value& value) override;
    void Serialize(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

    const std::wstring& GetEditPath() const { return m_DiffuseMap.GetEditText(); }
    const std::wstring& GetLoadedPath() const { return m_DiffuseMap.GetPath(); }

private:
    TexturePathMember m_DiffuseMap;
};
