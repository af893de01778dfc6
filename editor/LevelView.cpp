/*
 * Converts between world points, clip space and window pixels for the editor view, and handles its
 * click and outline. The picture is fitted into the window at AppSettings' size by
 * FitPictureInWindow, and every conversion recomputes that fit from the current display size.
 * ToPicture maps a window pixel back to a picture pixel for ViewPicker's ray. ToClip and
 * ClipToWindow project the selection's box corners forward, and DrawSegment clips edges at the
 * near plane. Draw handles the click before drawing, so a selection made this frame is outlined in
 * the same frame.
 */
#include "editor/LevelView.h"

#include "editor/ViewPicker.h"
#include "engine/core/AppSettings.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/editor/EditingScene.h"
#include "platform/window/PictureFit.h"

namespace
{
// Where the picture lies in the window now.
PictureRect PictureInWindow()
{
    // Read on every call, so a resized window is followed at once.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    return FitPictureInWindow(AppSettings::Width, AppSettings::Height, static_cast<std::int32_t>(display.x),
                              static_cast<std::int32_t>(display.y));
}

XMFLOAT4 ToClip(const CameraComponent& camera, const XMFLOAT3& point)
{
    XMFLOAT4 clip;
    // The point is taken with w = 1, and the row vector is multiplied by the camera's
    // view-projection.
    XMStoreFloat4(&clip, XMVector4Transform(XMVectorSet(point.x, point.y, point.z, 1.0f),
                                            XMLoadFloat4x4(&camera.GetViewProjection())));
    return clip;
}

ImVec2 ClipToWindow(const XMFLOAT4& clip, const PictureRect& fit)
{
    // Dividing by w gives -1..1, which is mapped to 0..1. y is flipped because window y grows
    // downward; clip (0, 0) lands at the centre of fit.
    const float x = (clip.x / clip.w + 1.0f) * 0.5f;
    const float y = (1.0f - clip.y / clip.w) * 0.5f;
    return ImVec2(static_cast<float>(fit.X) + x * static_cast<float>(fit.Width),
                  static_cast<float>(fit.Y) + y * static_cast<float>(fit.Height));
}

XMFLOAT4 Lerp(const XMFLOAT4& a, const XMFLOAT4& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// The segment cut at the near plane (depth 0 in clip space): what lies
// behind the camera would project mirrored.
void DrawSegment(ImDrawList& list, XMFLOAT4 a, XMFLOAT4 b, const PictureRect& fit)
{
    // Both ends behind the near plane: nothing of the edge is seen.
    if (a.z < 0.0f && b.z < 0.0f)
        return;
    // z is linear along the segment before dividing, so this fraction reaches z = 0. For example,
    // a.z = -1 and b.z = 3 give t = 0.25, and z becomes -1 + 4 × 0.25 = 0.
    if (a.z < 0.0f)
        a = Lerp(a, b, a.z / (a.z - b.z));
    else if (b.z < 0.0f)
        b = Lerp(b, a, b.z / (b.z - a.z));
    // A w still at or below zero after the cut cannot be divided by, so the edge is dropped.
    if (a.w <= 0.0f || b.w <= 0.0f)
        return;
    list.AddLine(ClipToWindow(a, fit), ClipToWindow(b, fit), LevelView::OutlineColor, LevelView::OutlineThickness);
}
}

XMFLOAT2 LevelView::ToPicture(const ImVec2& window)
{
    const PictureRect fit = PictureInWindow();
    // No picture area (for example, a zero-sized window): window pixels are returned unchanged.
    if (fit.Width <= 0 || fit.Height <= 0)
        return XMFLOAT2(window.x, window.y);
    // Example: fit.X = 100, fit.Width = 800, AppSettings::Width = 1600. Window x = 500 gives (500
    // - 100) × 1600 / 800 = 800.
    return XMFLOAT2((window.x - static_cast<float>(fit.X)) * static_cast<float>(AppSettings::Width) /
                        static_cast<float>(fit.Width),
                    (window.y - static_cast<float>(fit.Y)) * static_cast<float>(AppSettings::Height) /
                        static_cast<float>(fit.Height));
}

bool LevelView::ToWindow(const CameraComponent& camera, const XMFLOAT3& point, ImVec2& at)
{
    const XMFLOAT4 clip = ToClip(camera, point);
    // Behind the near plane or the camera, at is left untouched.
    if (clip.z < 0.0f || clip.w <= 0.0f)
        return false;
    at = ClipToWindow(clip, PictureInWindow());
    return true;
}

GameObject* LevelView::Draw(EditingScene& scene, const CameraComponent& camera)
{
    GameObject* pPicked = nullptr;
    const ImGuiIO& io = ImGui::GetIO();
    // A press on the level itself: not on a panel, a menu or a popup, and
    // not the end of a drag.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !io.WantCaptureMouse && !ImGui::GetDragDropPayload())
    {
        // The centre of the pixel under the pointer.
        const XMFLOAT2 at = ToPicture(ImVec2(io.MousePos.x + 0.5f, io.MousePos.y + 0.5f));
        // The ray is built in picture pixels against AppSettings' size, the same space ToPicture
        // returned.
        const ViewPicker::Ray ray = ViewPicker::Through(camera, at.x, at.y, static_cast<float>(AppSettings::Width),
                                                        static_cast<float>(AppSettings::Height));
        // A miss gives null, and setting it clears the selection, so a click on empty level
        // deselects.
        pPicked = ViewPicker::Pick(scene.GetRoots(), ray);
        scene.SetSelectedObject(pPicked);
    }
    // After the click, so a new selection is outlined in the same frame.
    if (const GameObject* pSelected = scene.GetSelectedObject())
        DrawOutline(*pSelected, camera);
    return pPicked;
}

void LevelView::DrawOutline(const GameObject& object, const CameraComponent& camera)
{
    // The background list draws over the level but under every ImGui window.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const PictureRect fit = PictureInWindow();
    const std::vector<ViewPicker::Box> boxes = ViewPicker::ModelBoxes(object);
    for (const ViewPicker::Box& box : boxes)
    {
        XMFLOAT4 clip[8];
        // Each corner is projected once; each of its three edges reuses it.
        for (std::size_t i = 0; i < 8; ++i)
            clip[i] = ToClip(camera, box[i]);
        // The twelve edges: corners that differ in one of x, y and z.
        for (std::size_t i = 0; i < 8; ++i)
            for (std::size_t bit = 1; bit < 8; bit <<= 1)
                if ((i & bit) == 0)
                    DrawSegment(list, clip[i], clip[i | bit], fit);
    }
    ImVec2 at;
    // The cross appears only when the object and its active children have no model box at all, and
    // only when its position is in front of the camera.
    if (boxes.empty() && object.GetTransform() && ToWindow(camera, object.GetTransform()->GetWorldPosition(), at))
    {
        // Each arm reaches 8 pixels from the centre, so the cross is 16 pixels wide.
        constexpr float Arm = 8.0f;
        list.AddLine(ImVec2(at.x - Arm, at.y), ImVec2(at.x + Arm, at.y), OutlineColor, OutlineThickness);
        list.AddLine(ImVec2(at.x, at.y - Arm), ImVec2(at.x, at.y + Arm), OutlineColor, OutlineThickness);
    }
}
