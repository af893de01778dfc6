/*
 * Draws TriggerTag through the tag combo and writes it back only when the combo reports a change.
 */
#include "gameplay/components/DeathZoneComponentEditor.h"

void DeathZoneComponentEditor::DrawContents()
{
    int tag = static_cast<int>(GetTarget()->TriggerTag);
    if (EditorGui::TagCombo(tag, "TriggerTag"))
        GetTarget()->TriggerTag = static_cast<std::uint32_t>(tag);
}
