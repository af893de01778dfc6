/*
 * Declares the neon prop inspector, which keeps one path member per texture slot and builds each
 * texture row from per-slot function templates.
 */
#pragma once
#include "game/editor/MaterialEditor.h"
#include "game/editor/TexturePathMember.h"
#include "gameplay/materials/NeonPropMaterial.h"

class NeonPropMaterialEditor final : public MaterialEditor<NeonPropMaterial>
{
public:
    NeonPropMaterialEditor(const std::string& name, NeonPropMaterial* pTarget);

private:
    static const Table Fields;

    // One texture row per slot of the material.
    template <NeonPropMaterial::TextureSlot Slot>
    static TexturePathMember& PathOf(NeonPropMaterialEditor& editor)
    {
        return editor.m_Textures[Slot];
    }
    template <NeonPropMaterial::TextureSlot Slot>
    static TextureData* TextureOf(const NeonPropMaterial& material)
    {
        return material.GetTexture(Slot);
    }
    template <NeonPropMaterial::TextureSlot Slot>
    static void LoadTexture(NeonPropMaterial& material, const std::wstring& path)
    {
        material.SetTexture(Slot, path);
    }
    template <NeonPropMaterial::TextureSlot Slot>
    static Field TextureField(const char* key, const char* label)
    {
        // Field::Texture takes its accessors as template arguments, so each slot needs its own
        // instances of the three helpers; Slot fixes both the array entry and the material slot
        // that they reach.
        return Field::Texture<&PathOf<Slot>, &TextureOf<Slot>, &LoadTexture<Slot>>(key).Labelled(label);
    }

    // Indexed by TextureSlot, one path member for each texture row.
    TexturePathMember m_Textures[NeonPropMaterial::TextureSlotCount];
};
