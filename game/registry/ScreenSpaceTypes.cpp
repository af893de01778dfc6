/*
 * Registers the sprite and text components under Sprite and Text, each with a default creator, its
 * runtime type and an inspector that reads their scene records.
 */
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "game/editor/SpriteComponentEditor.h"
#include "game/editor/TextComponentEditor.h"
#include "game/registry/RegisterTypes.h"
#include "game/registry/TypeRegistration.h"

// The screen-space components (sprites and texts) with their inspectors.
void RegisterScreenSpaceTypes()
{
    TypeRegistration::Component<SpriteComponent, SpriteComponentEditor>("Sprite");
    TypeRegistration::Component<TextComponent, TextComponentEditor>("Text");
}
