/*
 * Files each game material's default factory in the material registry and its inspector creator in
 * the editor registry under one string key. Five materials go through
 * TypeRegistration::MaterialType; the two colour multipliers are registered by hand so that both
 * keys reach the same creator, which builds a ColorMultiplierMaterialEditor.
 */
#include "gameplay/materials/RegisterGameplayMaterials.h"

#include "game/registry/TypeRegistration.h"
#include "gameplay/materials/ColorMultiplierMaterial.h"
#include "gameplay/materials/ColorMultiplierMaterialEditor.h"
#include "gameplay/materials/EmissionMaterial.h"
#include "gameplay/materials/EmissionMaterialEditor.h"
#include "gameplay/materials/JumpBoxMaterial.h"
#include "gameplay/materials/JumpBoxMaterialEditor.h"
#include "gameplay/materials/LaserMaterial.h"
#include "gameplay/materials/LaserMaterialEditor.h"
#include "gameplay/materials/NeonPropMaterial.h"
#include "gameplay/materials/NeonPropMaterialEditor.h"
#include "gameplay/materials/SkinnedColorMultiplierMaterial.h"
#include "gameplay/materials/TestPBRMaterial.h"
#include "gameplay/materials/TestPBRMaterialEditor.h"

namespace
{
// One inspector creator for both colour multipliers, named alike.
Editor* CreateColorMultiplierEditor(void*& target, const std::string&)
{
    // The passed name is ignored: both keys open an editor named "ColorMultiplierMaterial", and
    // because SkinnedColorMultiplierMaterial derives from ColorMultiplierMaterial the same editor
    // type fits either target.
    return TypeRegistration::CreateEditor<ColorMultiplierMaterial, Material, ColorMultiplierMaterialEditor>(
        target, "ColorMultiplierMaterial");
}
}

void RegisterGameplayMaterials()
{
    MaterialRegistry::Register("ColorMultiplierMaterial",
                               &TypeRegistration::CreateDefault<ColorMultiplierMaterial, Material>);
    EditorRegistry::Register("ColorMultiplierMaterial", EditorTarget::Material, &CreateColorMultiplierEditor);
    MaterialRegistry::Register("SkinnedColorMultiplierMaterial",
                               &TypeRegistration::CreateDefault<SkinnedColorMultiplierMaterial, Material>);
    // Same creator as the plain multiplier, so the skinned material shows the plain one's rows; it
    // has no public fields of its own.
    EditorRegistry::Register("SkinnedColorMultiplierMaterial", EditorTarget::Material, &CreateColorMultiplierEditor);
    // MaterialType pairs a material with its own editor under the given key.
    TypeRegistration::MaterialType<EmissionMaterial, EmissionMaterialEditor>("EmissionMaterial");
    TypeRegistration::MaterialType<JumpBoxMaterial, JumpBoxMaterialEditor>("JumpBoxMaterial");
    TypeRegistration::MaterialType<LaserMaterial, LaserMaterialEditor>("LaserMaterial");
    TypeRegistration::MaterialType<NeonPropMaterial, NeonPropMaterialEditor>("NeonPropMaterial");
    TypeRegistration::MaterialType<TestPBRMaterial, TestPBRMaterialEditor>("TestPBRMaterial");
}
