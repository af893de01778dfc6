#pragma once
#include "platform/window/WindowTypes.h"

#include <string>

class GpuAdapter;
class GpuOutput;

// The process-wide settings record: the input manager reads the size,
// cameras the size and the aspect ratio, renderers the size.
struct AppSettings
{
    // The picture's size (the back buffer, render targets, sprite pixels).
    static inline int Width = 1280;
    static inline int Height = 720;
    // The window's client size when it opens; 0: the picture's.
    static inline int WindowWidth = 0;
    static inline int WindowHeight = 0;
    // Stored, never recomputed from Width and Height.
    static inline float AspectRatio = 1.7777778f;
    static inline std::wstring WindowTitle = L"Tarnwick Engine (DX11)";
    // Set when the main window is created.
    static inline HWND WindowHandle = nullptr;
    // Display 0 unless the game's settings hook supplied them; released at shutdown.
    static inline GpuAdapter* Adapter = nullptr;
    static inline GpuOutput* Output = nullptr;
};
