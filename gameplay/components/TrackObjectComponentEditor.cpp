/*
 * Reads, writes and draws the three settings of a TrackObjectComponent under keys named as the
 * members, working on the component GetTarget returns; the private followed pointer and last
 * target are neither saved nor shown.
 */
#include "gameplay/components/TrackObjectComponentEditor.h"

#include <imgui.h>

void TrackObjectComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    TrackObjectComponent* pTrack = GetTarget();
    ReadReference(pTrack->TrackedTransform, "TrackedTransform", object);
    JsonReadFloat(pTrack->SmoothSpeed, "SmoothSpeed", object);
    JsonReadBool(pTrack->TrackPlayer, "TrackPlayer", object);
}

void TrackObjectComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const TrackObjectComponent* pTrack = GetTarget();
    GenericPointerRef::Serialize(pTrack->TrackedTransform, "TrackedTransform", object, allocator);
    JsonWriteFloat(pTrack->SmoothSpeed, "SmoothSpeed", object, allocator);
    JsonWriteBool(pTrack->TrackPlayer, "TrackPlayer", object, allocator);
}

void TrackObjectComponentEditor::DrawContents()
{
    TrackObjectComponent* pTrack = GetTarget();
    PointerReference<TransformComponent>::DrawField(&pTrack->TrackedTransform, "TrackedTransform");
    // Both bounds at 0 leave the drag unclamped in ImGui, and each pixel of drag changes the speed
    // by 1.
    ImGui::DragFloat("SmoothSpeed", &pTrack->SmoothSpeed, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::Checkbox("TrackPlayer", &pTrack->TrackPlayer);
}
