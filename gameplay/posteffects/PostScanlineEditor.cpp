/*
 * Loads, saves and edits the scanline's three settings under the keys "scanlines", "intensity" and
 * "smoothnes"; each method does nothing without a target.
 */
#include "gameplay/posteffects/PostScanlineEditor.h"

#include "game/json/JsonHelpers.h"

#include <imgui.h>

void PostScanlineEditor::Deserialize(const rapidjson::Value& value)
{
    if (!m_pTarget)
        return;
    JsonReadFloat(m_pTarget->m_Scanlines, "scanlines", value);
    JsonReadFloat(m_pTarget->m_Intensity, "intensity", value);
    JsonReadFloat(m_pTarget->m_Smoothnes, "smoothnes", value);
}

void PostScanlineEditor::Serialize(rapidjson::Value& object, JsonAllocator& allocator)
{
    if (!m_pTarget)
        return;
    JsonWriteFloat(m_pTarget->m_Scanlines, "scanlines", object, allocator);
    JsonWriteFloat(m_pTarget->m_Intensity, "intensity", object, allocator);
    JsonWriteFloat(m_pTarget->m_Smoothnes, "smoothnes", object, allocator);
}

void PostScanlineEditor::DrawContents()
{
    if (!m_pTarget)
        return;
    // The drags have no bounds (min equals max) and step by 1 per pixel, so the intensity and
    // smoothness defaults of 0.1 and 0.2 move in coarse steps.
    ImGui::DragFloat("Num Scanlines", &m_pTarget->m_Scanlines, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Intensity", &m_pTarget->m_Intensity, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("Smoothness", &m_pTarget->m_Smoothnes, 1.0f, 0.0f, 0.0f, "%.3f");
}
