/*
 * Keeps one slot per editor-window registry key and creates the real window only when Open runs
 * for that key. The constructor makes a throwaway probe window per key just to read the name the
 * menu shows. DrawMenuItems draws the slots as menu items and records where each one was drawn,
 * which GetMenuItem reports. Draw then draws the open windows each frame and drops any whose Draw
 * returned true. It also turns objects the windows queued as late attachments into created,
 * selected objects, while SaveConfigs, also run from the destructor, saves the configs of the
 * windows still open.
 */
#include "editor/AssetWindows.h"

#include "editor/LevelEdits.h"
#include "game/editor/EditingScene.h"
#include "game/editor/EditorWindow.h"
#include "game/registry/EditorWindowRegistry.h"
#include "platform/imgui/ImGuiBackEnds.h"

#include <imgui.h>

AssetWindows::AssetWindows(LevelEdits& edits) : m_Edits(edits)
{
    // The menu names each window as its title does: a window of each key
    // made once, for its name.
    for (const std::string& key : EditorWindowRegistry::Keys())
    {
        // The probe is made with no scene and destroyed at the end of each pass; a key whose
        // Create returns null gets no slot, so neither Open nor the menu ever sees it.
        const std::unique_ptr<EditorWindow> pProbe(EditorWindowRegistry::Create(key, nullptr));
        if (pProbe)
            m_Slots.push_back({key, pProbe->GetName(), nullptr, false, {}, false});
    }
}

AssetWindows::~AssetWindows() { SaveConfigs(); }

void AssetWindows::SaveConfigs()
{
    for (Slot& slot : m_Slots)
        if (slot.Window)
            slot.Window->SaveConfig();
}

AssetWindows::Slot* AssetWindows::SlotOf(const std::string& key)
{
    for (Slot& slot : m_Slots)
        if (slot.Key == key)
            return &slot;
    return nullptr;
}

EditorWindow* AssetWindows::Find(const std::string& key) const
{
    for (const Slot& slot : m_Slots)
        if (slot.Key == key)
            return slot.Window.get();
    return nullptr;
}

EditorWindow* AssetWindows::Open(EditingScene& scene, const std::string& key)
{
    Slot* pSlot = SlotOf(key);
    if (!pSlot)
        return nullptr;
    // A window is created once per slot; a second Open on an open window keeps it and only asks
    // for focus on the next Draw.
    if (!pSlot->Window)
        pSlot->Window.reset(EditorWindowRegistry::Create(key, &scene));
    pSlot->Focus = true;
    return pSlot->Window.get();
}

void AssetWindows::DrawMenuItems(EditingScene& scene)
{
    for (Slot& slot : m_Slots)
    {
        const bool chosen = ImGui::MenuItem(slot.Name.c_str(), nullptr, slot.Window != nullptr);
        // MenuItemDrawn is never cleared, so GetMenuItem keeps answering with the last rectangle
        // after the menu closes.
        slot.MenuItem = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
        slot.MenuItemDrawn = true;
        if (chosen)
            Open(scene, slot.Key);
    }
}

bool AssetWindows::GetMenuItem(const std::string& key, ImVec2& min, ImVec2& max) const
{
    for (const Slot& slot : m_Slots)
        if (slot.Key == key && slot.MenuItemDrawn)
        {
            min = slot.MenuItem.Min;
            max = slot.MenuItem.Max;
            return true;
        }
    return false;
}

GameObject* AssetWindows::Draw(EditingScene& scene, float top)
{
    // What the windows read into the level waits to be attached: it is
    // told from what waited before by its place in the list.
    const std::size_t waiting = scene.GetLateAttachments().size();
    const float left = ImGui::GetIO().DisplaySize.x * 0.25f;
    float offset = 0.0f;
    for (Slot& slot : m_Slots)
    {
        // The offset grows by 24 pixels for every slot, open or not, so a window's first position
        // follows its place in the list: the third slot first appears 72 pixels right of and below
        // the level's corner.
        offset += 24.0f;
        if (!slot.Window)
            continue;
        // Staggered where they first appear, over the level.
        ImGui::SetNextWindowPos(ImVec2(left + offset, top + offset), ImGuiCond_FirstUseEver);
        if (slot.Focus)
            ImGui::SetNextWindowFocus();
        slot.Focus = false;
        if (slot.Window->Draw())
            slot.Window.reset();
        else
            ImGuiBackEnds::KeepStill(slot.Window->GetWindowTitle().c_str());
    }
    const auto& late = scene.GetLateAttachments();
    if (late.size() <= waiting)
        return nullptr;
    // The new objects are copied out before AttachWaiting runs, so the loop below does not read
    // the list that call works on.
    std::vector<GameObject*> made;
    for (std::size_t i = waiting; i < late.size(); ++i)
        made.push_back(late[i].first);
    scene.AttachWaiting();
    GameObject* pMade = nullptr;
    // With several new objects, the last one that Created accepts becomes the selection and the
    // result; if none is accepted, the selection is left alone and null is returned.
    for (GameObject* pObject : made)
        if (m_Edits.Created(pObject))
            pMade = pObject;
    if (pMade)
        scene.SetSelectedObject(pMade);
    return pMade;
}
