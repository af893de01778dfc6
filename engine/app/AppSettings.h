#pragma once
#include <string>

// The process-wide settings record: the input manager reads the size,
// cameras the size and the aspect ratio, renderers the size.
struct AppSettings
{
    static inline int Width = 1280;
    static inline int Height = 720;
    // Stored, never recomputed from Width and Height.
    static inline float AspectRatio = 1.7777778f;
    static inline std::wstring WindowTitle = L"Tarnwick Engine (DX11)";
    // The window handle, adapter and output belong to the application frame.
};
