/*
 * Reads, writes and edits the bloom's one setting, stored under "intensity"; each method does
 * nothing without a target. The drag has no bounds, because its min and max are both 0, and it
 * steps by 1 per pixel.
 */
#include "gameplay/posteffects/PostBloomEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

void PostBloomEditor::Deserialize(const rapidjson::Value& value)
{
    if (m_pTarget)
        JsonReadFloat(*m_pTarget->IntensityField(), "intensity", value);
}

void PostBloomEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (m_pTarget)
        JsonWriteFloat(m_pTarget->GetIntensity(), "intensity", object, allocator);
}

void PostBloomEditor::DrawContents()
{
    if (m_pTarget)
        ImGui::DragFloat("Intensity", m_pTarget->IntensityField(), 1.0f, 0.0f, 0.0f, "%.3f");
}
