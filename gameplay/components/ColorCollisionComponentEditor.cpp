#include "gameplay/components/ColorCollisionComponentEditor.h"

void ColorCollisionComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ColorCollisionComponent* pColor = GetTarget();
    ReadReference(pColor->Controller, "Controller", object);
    ReadReference(pColor->RigidBody, "RigidBody", object);
    unsigned int mask = pColor->BlueIgnoreCollision;
    if (JsonReadUInt(mask, "BlueIgnoreCollision", object))
        pColor->BlueIgnoreCollision = mask;
    mask = pColor->RedIgnoreCollision;
    if (JsonReadUInt(mask, "RedIgnoreCollision", object))
        pColor->RedIgnoreCollision = mask;
}

void ColorCollisionComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ColorCollisionComponent* pColor = GetTarget();
    GenericPointerRef::Serialize(pColor->Controller, "Controller", object, allocator);
    GenericPointerRef::Serialize(pColor->RigidBody, "RigidBody", object, allocator);
    JsonWriteUInt(pColor->BlueIgnoreCollision, "BlueIgnoreCollision", object, allocator);
    JsonWriteUInt(pColor->RedIgnoreCollision, "RedIgnoreCollision", object, allocator);
}

void ColorCollisionComponentEditor::DrawContents()
{
    ColorCollisionComponent* pColor = GetTarget();
    PointerReference<ControllerComponent>::DrawField(&pColor->Controller, "Controller");
    PointerReference<RigidBodyComponent>::DrawField(&pColor->RigidBody, "RigidBody");
    unsigned int mask = pColor->BlueIgnoreCollision;
    EditorGui::CollisionGroupField(m_BlueExpanded, mask, 0, "Blue Ignore Collision");
    pColor->BlueIgnoreCollision = mask;
    mask = pColor->RedIgnoreCollision;
    EditorGui::CollisionGroupField(m_RedExpanded, mask, 0, "Red Ignore Collision");
    pColor->RedIgnoreCollision = mask;
}
