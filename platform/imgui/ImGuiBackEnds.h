#pragma once
#include "platform/window/WindowTypes.h"

// Dear ImGui's own SDL2 and OpenGL 3 back ends on the game's window: the
// pump hands them every SDL event, and each Present draws the last frame's
// draw data over the picture. The caller owns the ImGui context, made
// before Initialize and destroyed after Shutdown.
class ImGuiBackEnds
{
public:
    // False (nothing installed) when the window has no GL context current
    // or a back end refuses it.
    static bool Initialize(HWND window);
    static void Shutdown();
    static bool IsInitialized();
    // Before ImGui::NewFrame: the display size, the mouse and the time.
    static void NewFrame();
    // Whether the last frame's draw data is drawn at Present (it is drawn
    // only after ImGui::Render made it).
    static void SetDrawing(bool drawing);
};
