#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorModelComponent.h"

// The two materials are entries of the scene's list, looked up by id
// whether or not the file names one.
class ColorModelComponentEditor final : public EditorBase<ColorModelComponent>
{
public:
    ColorModelComponentEditor(const std::string& name, ColorModelComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static const Table Fields;

    // Into entry: the scene's material entry with that id, else the list's
    // first (the default material); an empty entry when there is no list.
    static void FindEntry(MaterialEntry& entry, const FileScene* pScene, unsigned int id);
    static unsigned int& NormalId(ColorModelComponent& color) { return color.NormalMaterial.Id; }
    static unsigned int& SpecialId(ColorModelComponent& color) { return color.SpecialMaterial.Id; }
    void FindNormal();
    void FindSpecial();
    bool DrawNormal(const Field& field) { return DrawMaterial(GetTarget()->NormalMaterial, field.Label); }
    bool DrawSpecial(const Field& field) { return DrawMaterial(GetTarget()->SpecialMaterial, field.Label); }
    bool DrawMaterial(MaterialEntry& entry, const char* label);
};
