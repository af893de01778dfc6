/*
 * Moves a ColorChangeComponent's model reference and its Blue and Red colours between JSON and the
 * target, and draws them; each method takes them in the same order, with the member names as keys.
 */
#include "gameplay/components/ColorChangeComponentEditor.h"

#include <imgui.h>

void ColorChangeComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ColorChangeComponent* pColor = GetTarget();
    ReadReference(pColor->Model, "Model", object);
    JsonReadFloat4(pColor->Blue, "Blue", object);
    JsonReadFloat4(pColor->Red, "Red", object);
}

void ColorChangeComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ColorChangeComponent* pColor = GetTarget();
    GenericPointerRef::Serialize(pColor->Model, "Model", object, allocator);
    JsonWriteFloat4(pColor->Blue, "Blue", object, allocator);
    JsonWriteFloat4(pColor->Red, "Red", object, allocator);
}

void ColorChangeComponentEditor::DrawContents()
{
    ColorChangeComponent* pColor = GetTarget();
    PointerReference<ModelComponent>::DrawField(&pColor->Model, "Model");
    // &Blue.x hands ImGui the four consecutive floats x, y, z, w of the colour.
    ImGui::DragFloat4("Blue", &pColor->Blue.x, 1.0f);
    ImGui::DragFloat4("Red", &pColor->Red.x, 1.0f);
}
