/*
 * Installs Dear ImGui's SDL2 and OpenGL 3 back ends on the game's window, hooking them to the
 * window's event observer and to the GPU present overlay. The globals are shared by the hooks and
 * the public calls: g_Initialized and g_Drawing gate what the hooks do, so nothing reaches a back
 * end before Initialize, after Shutdown, or before drawing is asked for. Each frame, NewFrame
 * clears the still-window marks, KeepStill then marks windows while ImGui builds the frame, and
 * DrawOverlay hands the rendered draw data to the still-window cache at present.
 */
#include "platform/imgui/ImGuiBackEnds.h"

#include "platform/gpu/GpuPresentOverlay.h"
#include "platform/imgui/StillWindowCache.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvents.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdint>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace
{
bool g_Initialized = false;
bool g_Drawing = false;
// Set once the font atlas has its nearest filter; cleared by Shutdown so a later Initialize sets
// it again on the new atlas texture.
bool g_AtlasFiltered = false;
StillWindowCache g_Still;

void ObserveEvent(const SDL_Event& event)
{
    // Events can arrive while no ImGui context exists; the back end is only fed when one does.
    if (g_Initialized && ImGui::GetCurrentContext())
        ImGui_ImplSDL2_ProcessEvent(&event);
}

void DrawOverlay()
{
    if (!g_Initialized || !g_Drawing || !ImGui::GetCurrentContext())
        return;
    ImDrawData* pData = ImGui::GetDrawData();
    // Only ImGui::Render marks draw data Valid, so nothing is drawn before the first Render.
    if (pData && pData->Valid)
        g_Still.Draw(*pData, &ImGui_ImplOpenGL3_RenderDrawData);
}
}

bool ImGuiBackEnds::Initialize(HWND window)
{
    if (g_Initialized || !Window::IsWindow(window) || !ImGui::GetCurrentContext())
        return false;
    auto* pWindow = static_cast<SDL_Window*>(window->SdlWindow());
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!pWindow || !context)
        return false;
    if (!ImGui_ImplSDL2_InitForOpenGL(pWindow, context))
        return false;
    if (!ImGui_ImplOpenGL3_Init("#version 410 core"))
    {
        // The SDL back end is already up, so it is shut down to leave nothing installed on
        // failure.
        ImGui_ImplSDL2_Shutdown();
        return false;
    }
    // The game hides and shows the cursor itself (a captured mouse while a
    // level plays): the back end leaves it alone.
    ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // The hooks are installed only after both back ends have accepted the window.
    WindowSetEventObserver(&ObserveEvent);
    GpuSetPresentOverlay(&DrawOverlay);
    g_Initialized = true;
    return true;
}

void ImGuiBackEnds::Shutdown()
{
    if (!g_Initialized)
        return;
    // The hooks go first so no event or present can reach a back end that is being shut down.
    GpuSetPresentOverlay(nullptr);
    WindowSetEventObserver(nullptr);
    // The cache's GL texture and framebuffer are freed while the GL back end is still up.
    g_Still.Release();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    g_Initialized = false;
    g_AtlasFiltered = false;
    g_Drawing = false;
}

bool ImGuiBackEnds::IsInitialized() { return g_Initialized; }

void ImGuiBackEnds::NewFrame()
{
    if (!g_Initialized)
        return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // This clears last frame's marks, so any KeepStill call must come after NewFrame.
    g_Still.BeginFrame();
    if (!g_AtlasFiltered)
    {
        // The atlas is drawn one texel to a pixel, and every panel's fill
        // samples its white texel: without filtering the software
        // rasteriser reads one texel a pixel instead of four, for the
        // same picture.
        const auto texture = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(ImGui::GetIO().Fonts->TexID));
        // The id stays zero until the GL back end has made the font texture, so the filter is
        // tried again each frame until it exists.
        if (texture != 0)
        {
            glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            g_AtlasFiltered = true;
        }
    }
}

void ImGuiBackEnds::SetDrawing(bool drawing) { g_Drawing = drawing; }

void ImGuiBackEnds::KeepStill()
{
    if (!g_Initialized || !ImGui::GetCurrentContext())
        return;
    // These read ImGui's current window, so the call only means something between Begin and End.
    const ImVec2 position = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    g_Still.Mark(ImGui::GetWindowDrawList(), position.x, position.y, size.x, size.y);
}

void ImGuiBackEnds::KeepStill(const char* name)
{
    if (!g_Initialized || !ImGui::GetCurrentContext() || !name)
        return;
    const ImGuiWindow* pWindow = ImGui::FindWindowByName(name);
    // A window that was not drawn this frame, or is folded to its title bar, is not marked.
    if (!pWindow || !pWindow->Active || pWindow->Hidden || pWindow->Collapsed)
        return;
    g_Still.Mark(pWindow->DrawList, pWindow->Pos.x, pWindow->Pos.y, pWindow->Size.x, pWindow->Size.y);
}

void ImGuiBackEnds::SetStillCopies(bool on) { g_Still.SetEnabled(on); }

std::uint64_t ImGuiBackEnds::GetStillCopies() { return g_Still.GetReuses(); }
