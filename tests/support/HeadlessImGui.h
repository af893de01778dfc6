#pragma once
#include <functional>
#include <imgui.h>
#include <imgui_internal.h>
#include <optional>
#include <string>

// A Dear ImGui context with no renderer: a display size and a built font
// atlas are all NewFrame needs. Every frame draws one full-screen window
// "Test" and runs the given drawing inside it. Input is simulated through
// io.MousePos / io.MouseDown.
class HeadlessImGui
{
public:
    using DrawFunction = std::function<void()>;

    HeadlessImGui();
    ~HeadlessImGui();
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    void Frame(const DrawFunction& draw);
    void Frames(int count, const DrawFunction& draw);

    // The id of label in the Test window's own scope (set up by scope first).
    ImGuiID IdInWindow(const char* label, const DrawFunction& scope = {});
    // The same inside a frame, in the current window; the ids scope pushes
    // are popped again.
    static ImGuiID IdInCurrentWindow(const char* label, const DrawFunction& scope);

    // A point where the item with this id is hovered, found by sweeping the
    // mouse over the screen; none when the item is not drawn.
    std::optional<ImVec2> Locate(ImGuiID id, const DrawFunction& draw);
    // Press and release the left button over the item; false if not found.
    bool Click(ImGuiID id, const DrawFunction& draw);
    // Drag from one item onto another and release there.
    bool DragDrop(ImGuiID from, ImGuiID to, const DrawFunction& draw);
    // Click into a text box, select all of its text and type text over it.
    bool TypeInto(ImGuiID id, const std::string& text, const DrawFunction& draw);

    // A button that offers a payload (set by offer) while dragged from.
    static void DragSourceButton(const char* label, const DrawFunction& offer);

    void MoveMouse(ImVec2 position) { ImGui::GetIO().MousePos = position; }
    void SetMouseDown(bool down) { ImGui::GetIO().MouseDown[0] = down; }

    static constexpr float Width = 500.0f;
    static constexpr float Height = 500.0f;

private:
    ImGuiContext* m_pContext;
};
