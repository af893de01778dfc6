#pragma once
#include "game/scene/MaterialEntry.h"

#include <cstring>

// The "material" drag-and-drop payload: ImGui copies payloads byte by byte,
// so it carries a plain snapshot of the entry, not the entry's strings.
// Material and inspector are shared with the source entry, never owned.
struct MaterialPayload
{
    static constexpr std::size_t TextSize = 256;

    unsigned int Id = 0;
    ::Material* pMaterial = nullptr;
    ::Editor* pEditor = nullptr;
    char Name[TextSize] = {};
    char Type[TextSize] = {};

    static MaterialPayload From(const MaterialEntry& entry)
    {
        MaterialPayload payload;
        payload.Id = entry.Id;
        payload.pMaterial = entry.Material;
        payload.pEditor = entry.Editor;
        std::strncpy(payload.Name, entry.Name.c_str(), TextSize - 1);
        std::strncpy(payload.Type, entry.Type.c_str(), TextSize - 1);
        return payload;
    }

    void CopyTo(MaterialEntry& entry) const
    {
        entry.Id = Id;
        entry.Material = pMaterial;
        entry.Editor = pEditor;
        entry.Name.assign(Name, strnlen(Name, TextSize));
        entry.Type.assign(Type, strnlen(Type, TextSize));
    }
};
