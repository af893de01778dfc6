#pragma once
#include "platform/window/WindowTypes.h"

#include <cstdint>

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
    // Between a window's Begin and End: the window is still this frame
    // (opaque over its whole rectangle, behind the windows drawn after it;
    // see StillWindowCache), so while it draws the same its pixels are
    // copied from its last drawing.
    static void KeepStill();
    // After a window's End: the window of this name is still this frame,
    // unless it was not drawn or is folded to its title bar (see-through).
    static void KeepStill(const char* name);
    // Whether still windows are copied (on unless turned off), and in how
    // many frames they were.
    static void SetStillCopies(bool on);
    static std::uint64_t GetStillCopies();
};
