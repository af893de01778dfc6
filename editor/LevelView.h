#pragma once
#include "platform/math/XMath.h"

#include <imgui.h>

class CameraComponent;
class EditingScene;
class GameObject;

// The level seen through the editor camera, behind the panels: a left
// click on it (not on a panel) selects the object under the pointer, or
// nothing when none is there, and the selected object is outlined: the
// boxes of its models (its children's too) drawn over the level, below the
// panels; an object without a model is marked by a cross where it stands.
class LevelView
{
public:
    // In the ImGui frame, after the panels: the frame's click, then the
    // outline. Returns the object a click selected this frame (null: none
    // or no click).
    GameObject* Draw(EditingScene& scene, const CameraComponent& camera);

    // Where a point of the world is drawn in the window (pixels); false
    // behind the camera.
    static bool ToWindow(const CameraComponent& camera, const XMFLOAT3& point, ImVec2& at);
    // The picture pixel under a window pixel (the picture fills the window
    // keeping its shape: AppSettings' size, bars beside or above).
    static XMFLOAT2 ToPicture(const ImVec2& window);

    static constexpr ImU32 OutlineColor = IM_COL32(255, 170, 0, 255);
    static constexpr float OutlineThickness = 2.0f;

private:
    static void DrawOutline(const GameObject& object, const CameraComponent& camera);
};
