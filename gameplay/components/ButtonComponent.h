#pragma once
#include "engine/graphics/SpriteComponent.h"
#include "engine/graphics/TextComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/EventComponent.h"
#include "platform/math/XMath.h"

// Turns a sprite into a screen button: while the mouse is over the sprite's
// quad the sprite (and the optional label) take their highlight colours;
// the left button going down over it fires Event.
class ButtonComponent final : public BaseComponent
{
public:
    ButtonComponent() = default;

    void Update(const SceneContext& context) override;

    // Whether point lies in the quad of corners (in order around it), with
    // a slack of half a square pixel: the four triangles from the point to
    // the edges add up to the quad's area only inside it. A quad without
    // area has no inside.
    static bool IsInside(const XMFLOAT2 corners[4], const XMFLOAT2& point);

    PointerReference<SpriteComponent> Sprite;
    PointerReference<TextComponent> Text;
    PointerReference<EventComponent> Event;
    XMFLOAT4 SpriteNormalColor{1, 1, 1, 1};
    XMFLOAT4 SpriteHighlightColor{1, 1, 1, 1};
    XMFLOAT4 TextNormalColor{1, 1, 1, 1};
    XMFLOAT4 TextHighlightColor{1, 1, 1, 1};
};
