/*
 * Builds an ImGui context with a fixed 500 by 500 display and drives it one frame at a time, each
 * frame being a single full-screen window around the caller's drawing. Locate finds an item by
 * moving the mouse across a grid and redrawing until ImGui reports that item as hovered. Click,
 * DragDrop and TypeInto build on Locate and then step the mouse and keys over a run of frames.
 * IdInWindow computes an id in a frame where the mouse hovers nothing.
 */
#include "tests/support/HeadlessImGui.h"

HeadlessImGui::HeadlessImGui() : m_pContext(ImGui::CreateContext())
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(Width, Height);
    io.DeltaTime = 1.0f / 60.0f;
    // No ini or log file is written, so no settings carry over between tests.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int width = 0;
    int height = 0;
    // The atlas pixels are thrown away; the call is made only because it builds the atlas.
    io.Fonts->GetTexDataAsRGBA32(&pPixels, &width, &height);
    // The mouse starts off screen, so nothing is hovered until a helper moves it.
    io.MousePos = ImVec2(-1.0f, -1.0f);
}

HeadlessImGui::~HeadlessImGui() { ImGui::DestroyContext(m_pContext); }

void HeadlessImGui::Frame(const DrawFunction& draw)
{
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(Width, Height));
    ImGui::Begin("Test", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    if (draw)
        draw();
    ImGui::End();
    ImGui::Render();
}

void HeadlessImGui::Frames(int count, const DrawFunction& draw)
{
    for (int i = 0; i < count; ++i)
        Frame(draw);
}

ImGuiID HeadlessImGui::IdInWindow(const char* label, const DrawFunction& scope)
{
    ImGuiID id = 0;
    // A frame without input effects: the mouse is parked off screen.
    const ImVec2 saved = ImGui::GetIO().MousePos;
    MoveMouse(ImVec2(-1.0f, -1.0f));
    Frame([&] { id = IdInCurrentWindow(label, scope); });
    MoveMouse(saved);
    return id;
}

ImGuiID HeadlessImGui::IdInCurrentWindow(const char* label, const DrawFunction& scope)
{
    ImGuiWindow* pWindow = ImGui::GetCurrentWindow();
    // Only the ids that scope pushes are popped. For example, a stack of 1 that scope grows to 3
    // is popped back to 1.
    const int depth = pWindow->IDStack.Size;
    if (scope)
        scope();
    const ImGuiID id = ImGui::GetID(label);
    while (pWindow->IDStack.Size > depth)
        ImGui::PopID();
    return id;
}

std::optional<ImVec2> HeadlessImGui::Locate(ImGuiID id, const DrawFunction& draw)
{
    // Items are at least a text line tall and a few characters wide.
    for (float y = 2.0f; y < Height; y += 6.0f)
    {
        for (float x = 2.0f; x < Width; x += 10.0f)
        {
            MoveMouse(ImVec2(x, y));
            Frame(draw);
            // Read after the frame, once every item has been submitted and hover is settled.
            if (ImGui::GetCurrentContext()->HoveredId == id)
                return ImVec2(x, y);
        }
    }
    return std::nullopt;
}

bool HeadlessImGui::Click(ImGuiID id, const DrawFunction& draw)
{
    const std::optional<ImVec2> position = Locate(id, draw);
    if (!position)
        return false;
    // Each change of input gets its own frame, because ImGui sees a press or a release only as a
    // change between frames.
    MoveMouse(*position);
    Frame(draw);
    SetMouseDown(true);
    Frame(draw);
    SetMouseDown(false);
    Frame(draw);
    Frame(draw);
    return true;
}

bool HeadlessImGui::DragDrop(ImGuiID from, ImGuiID to, const DrawFunction& draw)
{
    const std::optional<ImVec2> start = Locate(from, draw);
    const std::optional<ImVec2> end = Locate(to, draw);
    if (!start || !end)
        return false;
    MoveMouse(*start);
    Frame(draw);
    SetMouseDown(true);
    Frames(2, draw);
    // Past the drag threshold, then over the target for a few frames, so the
    // target has previewed the payload before the release delivers it.
    MoveMouse(ImVec2(start->x + 20.0f, start->y + 20.0f));
    Frames(2, draw);
    MoveMouse(*end);
    Frames(3, draw);
    SetMouseDown(false);
    Frames(2, draw);
    // The mouse is parked afterwards, so later frames hover nothing.
    MoveMouse(ImVec2(-1.0f, -1.0f));
    Frame(draw);
    return true;
}

bool HeadlessImGui::TypeInto(ImGuiID id, const std::string& text, const DrawFunction& draw)
{
    if (!Click(id, draw))
        return false;
    // Ctrl+A through the key map of this ImGui version.
    ImGuiIO& io = ImGui::GetIO();
    // The legacy key map is indexed by the key's character code, which is 65 for 'A'.
    constexpr int KeyA = 'A';
    io.KeyMap[ImGuiKey_A] = KeyA;
    io.KeyCtrl = true;
    io.KeysDown[KeyA] = true;
    Frame(draw);
    io.KeysDown[KeyA] = false;
    io.KeyCtrl = false;
    Frame(draw);
    // The characters are queued only after the select-all frame, so they replace the selected
    // text.
    io.AddInputCharactersUTF8(text.c_str());
    Frames(2, draw);
    return true;
}

void HeadlessImGui::DragSourceButton(const char* label, const DrawFunction& offer)
{
    ImGui::Button(label);
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceAllowNullID))
    {
        offer();
        ImGui::EndDragDropSource();
    }
}
