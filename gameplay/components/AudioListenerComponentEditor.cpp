/*
 * Reads, writes and draws the single ListenerID field by hand, under the same key for JSON and
 * label.
 */
#include "gameplay/components/AudioListenerComponentEditor.h"

#include <imgui.h>

void AudioListenerComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    JsonReadInt(GetTarget()->ListenerID, "ListenerID", object);
}

void AudioListenerComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteInt(GetTarget()->ListenerID, "ListenerID", object, allocator);
}

void AudioListenerComponentEditor::DrawContents()
{
    // Minimum and maximum are both 0, which leaves the drag unclamped.
    ImGui::DragInt("ListenerID", &GetTarget()->ListenerID, 1.0f, 0, 0, "%d");
}
