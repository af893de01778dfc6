/*
 * Declares the emission material's inspector, whose static field table is defined in its source
 * file.
 */
#pragma once
#include "game/editor/MaterialEditor.h"
#include "gameplay/materials/EmissionMaterial.h"

class EmissionMaterialEditor final : public MaterialEditor<EmissionMaterial>
{
public:
    EmissionMaterialEditor(const std::string& name, EmissionMaterial* pTarget);

private:
    static const Table Fields;
};
