#include "game/editor/ColliderComponentEditor.h"

#include "game/editor/PhysicsMaterials.h"

#include <imgui.h>

void ColliderComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    bool isTrigger = GetTarget()->IsTrigger();
    if (JsonReadBool(isTrigger, "isTrigger", object))
        GetTarget()->SetTrigger(isTrigger);
    m_pMaterial = PhysicsMaterials::Collider();
    GetTarget()->SetMaterial(m_pMaterial);
}

void ColliderComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteBool(GetTarget()->IsTrigger(), "isTrigger", object, allocator);
}

void ColliderComponentEditor::DrawContents()
{
    bool isTrigger = GetTarget()->IsTrigger();
    if (ImGui::Checkbox("isTrigger", &isTrigger))
        GetTarget()->SetTrigger(isTrigger);
}
