/*
 * Moves the spawner's four designer-set fields between JSON, the object and the inspector: the
 * death event and respawn point as references, the prefab through its own helpers, and the respawn
 * time as a float. All three methods use the same keys in the same order.
 */
#include "gameplay/components/PlayerSpawnerComponentEditor.h"

// Only these four keys are read; SpawnedPlayer, RespawnTimer, RespawnPending and HasSpawned are
// left as they are.
void PlayerSpawnerComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    PlayerSpawnerComponent* pSpawner = GetTarget();
    ReadReference(pSpawner->OnDeathEvent, "OnDeathEvent", object);
    JsonReadPrefab(pSpawner->PlayerPrefab, "PlayerPrefab", object);
    ReadReference(pSpawner->RespawnPoint, "RespawnPoint", object);
    JsonReadFloat(pSpawner->RespawnTime, "RespawnTime", object);
}

void PlayerSpawnerComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const PlayerSpawnerComponent* pSpawner = GetTarget();
    GenericPointerRef::Serialize(pSpawner->OnDeathEvent, "OnDeathEvent", object, allocator);
    JsonWritePrefab(pSpawner->PlayerPrefab, "PlayerPrefab", object, allocator);
    GenericPointerRef::Serialize(pSpawner->RespawnPoint, "RespawnPoint", object, allocator);
    JsonWriteFloat(pSpawner->RespawnTime, "RespawnTime", object, allocator);
}

void PlayerSpawnerComponentEditor::DrawContents()
{
    PlayerSpawnerComponent* pSpawner = GetTarget();
    PointerReference<EventComponent>::DrawField(&pSpawner->OnDeathEvent, "OnDeathEvent");
    EditorGui::PrefabField(pSpawner->PlayerPrefab, "PlayerPrefab");
    PointerReference<TransformComponent>::DrawField(&pSpawner->RespawnPoint, "RespawnPoint");
    // A min and max of 0 leave ImGui's drag unclamped; the value moves one unit per pixel dragged.
    ImGui::DragFloat("RespawnTime", &pSpawner->RespawnTime, 1.0f, 0.0f, 0.0f, "%.3f");
}
