/*
 * Makes a sprite act as a screen button. Each Update tests the mouse against the sprite's screen
 * quad, colours the sprite and text for hover or rest, and fires Event on a left-button press over
 * it.
 */
#include "gameplay/components/ButtonComponent.h"

#include "engine/core/InputManager.h"
#include "engine/scene/SceneContext.h"
#include "platform/input/VirtualKeys.h"

#include <cmath>

namespace
{
float Cross(const XMFLOAT2& a, const XMFLOAT2& b) { return a.x * b.y - a.y * b.x; }
XMFLOAT2 Minus(const XMFLOAT2& a, const XMFLOAT2& b) { return XMFLOAT2(a.x - b.x, a.y - b.y); }
}

bool ButtonComponent::IsInside(const XMFLOAT2 corners[4], const XMFLOAT2& point)
{
    const XMFLOAT2* c = corners;
    // The cross product of the two edges at c[1] equals the quad's area when the quad is a
    // parallelogram.
    const float area = std::fabs(Cross(Minus(c[2], c[1]), Minus(c[0], c[1])));
    // A quad without area (a sprite whose texture did not load has no size)
    // gives triangles without area from every point: nothing is over it.
    if (!(area > 0.0f))
        return false;
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i)
        sum += std::fabs(Cross(Minus(c[i], point), Minus(c[(i + 1) % 4], point))) / 2.0f;
    return area >= sum - 0.5f;
}

void ButtonComponent::Update(const SceneContext& context)
{
    bool hovered = false;
    if (Sprite.IsValid() && context.pInput)
    {
        XMFLOAT2 corners[4];
        Sprite->GetScreenCorners(corners);
        const XMINT2 mouse = context.pInput->GetMousePosition();
        hovered = IsInside(corners, XMFLOAT2(static_cast<float>(mouse.x), static_cast<float>(mouse.y)));
    }
    if (Sprite.IsValid())
        Sprite->SetColor(hovered ? SpriteHighlightColor : SpriteNormalColor);
    if (Text.IsValid())
        Text->SetColor(hovered ? TextHighlightColor : TextNormalColor);
    // hovered is true only when context.pInput exists, so these input calls are never reached
    // without it.
    if (Event.IsValid() && hovered && context.pInput->IsMouseButtonDown(VK_LBUTTON) &&
        !context.pInput->IsMouseButtonDown(VK_LBUTTON, true))
        Event->Activate();
}
