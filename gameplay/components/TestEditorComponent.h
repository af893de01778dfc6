#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/TransformComponent.h"
#include "game/references/PointerReference.h"

// Holds one transform reference and does nothing at run time: it exists to
// exercise reading, writing and editing of a reference field.
class TestEditorComponent final : public BaseComponent
{
public:
    TestEditorComponent() = default;

    PointerReference<TransformComponent> Transform;
};
