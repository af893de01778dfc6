#pragma once
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "game/scene/MaterialEntry.h"

#include <string>

// Swaps a model between a normal mesh and material pair, shown while the
// game's colour equals IsRed, and a special pair shown otherwise.
class ColorModelComponent final : public BaseComponent
{
public:
    ColorModelComponent() = default;

    void Update(const SceneContext& context) override;

    PointerReference<ModelComponent> Model;
    std::wstring NormalModel;
    std::wstring SpecialModel;
    // Only the ids are used while the game runs; nothing here is owned.
    MaterialEntry NormalMaterial;
    MaterialEntry SpecialMaterial;
    bool IsRed = false;

private:
    // The last path the model would not take (no such mesh file).
    std::wstring m_RefusedMesh;
};
