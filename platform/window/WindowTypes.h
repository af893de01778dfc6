#pragma once
#include <cstdint>

// Handle and message types in the shape the engine's window code expects.
class Window;
using HWND = Window*;
using HINSTANCE = void*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

using WindowProcedureFunction = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint32_t time = 0;
};

struct POINT
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct RECT
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// What WM_CREATE's lParam points at.
struct CREATESTRUCTW
{
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    std::int32_t cy = 0, cx = 0, y = 0, x = 0;
};
