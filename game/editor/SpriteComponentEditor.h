#pragma once
#include "engine/graphics/SpriteComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits a sprite's texture path, pivot, colour and layer.
// Reading only stores the values (the texture loads when the object is
// attached) and leaves the layer unclamped: one beyond the bounds draws at
// the bound's depth.
class SpriteComponentEditor final : public EditorBase<SpriteComponent>
{
public:
    SpriteComponentEditor(const std::string& name, SpriteComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

private:
    static const Table Fields;

    void ClampLayer();
};
