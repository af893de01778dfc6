/*
 * Reads, writes and draws a pickup's seven fields by hand, using the same key for each field in
 * all three methods. A key renamed in one method must be renamed in the other two.
 */
#include "gameplay/components/PickupComponentEditor.h"

void PickupComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    PickupComponent* pPickup = GetTarget();
    // References are read back by the same key that GenericPointerRef::Serialize writes below.
    ReadReference(pPickup->Event, "Event", object);
    ReadReference(pPickup->RootParent, "RootParent", object);
    ReadReference(pPickup->SpawnTransform, "SpawnTransform", object);
    JsonReadPrefab(pPickup->SpawnOnPickup, "SpawnOnPickup", object);
    JsonReadFloat(pPickup->PickupTime, "PickupTime", object);
    JsonReadFloat(pPickup->DespawnTime, "DespawnTime", object);
    JsonReadUInt(pPickup->TriggerTag, "TriggerTag", object);
}

void PickupComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const PickupComponent* pPickup = GetTarget();
    // Uses the same order and keys as DeserializeFields, so a saved object reads back field for
    // field.
    GenericPointerRef::Serialize(pPickup->Event, "Event", object, allocator);
    GenericPointerRef::Serialize(pPickup->RootParent, "RootParent", object, allocator);
    GenericPointerRef::Serialize(pPickup->SpawnTransform, "SpawnTransform", object, allocator);
    JsonWritePrefab(pPickup->SpawnOnPickup, "SpawnOnPickup", object, allocator);
    JsonWriteFloat(pPickup->PickupTime, "PickupTime", object, allocator);
    JsonWriteFloat(pPickup->DespawnTime, "DespawnTime", object, allocator);
    JsonWriteUInt(pPickup->TriggerTag, "TriggerTag", object, allocator);
}

void PickupComponentEditor::DrawContents()
{
    PickupComponent* pPickup = GetTarget();
    PointerReference<EventComponent>::DrawField(&pPickup->Event, "Event");
    PointerReference<TransformComponent>::DrawField(&pPickup->RootParent, "RootParent");
    PointerReference<TransformComponent>::DrawField(&pPickup->SpawnTransform, "SpawnTransform");
    EditorGui::PrefabField(pPickup->SpawnOnPickup, "SpawnOnPickup");
    // A min and max of 0 leave the drag unclamped, so negative times can be entered; a DespawnTime
    // of 0 or below turns the lifetime off.
    ImGui::DragFloat("PickupTime", &pPickup->PickupTime, 1.0f, 0.0f, 0.0f, "%.3f");
    ImGui::DragFloat("DespawnTime", &pPickup->DespawnTime, 1.0f, 0.0f, 0.0f, "%.3f");
    // Edited through an int copy and written back only when it changes.
    int tag = static_cast<int>(pPickup->TriggerTag);
    if (EditorGui::TagCombo(tag, "TriggerTag"))
        pPickup->TriggerTag = static_cast<std::uint32_t>(tag);
}
