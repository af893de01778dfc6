#include "gameplay/components/GameStateEditor.h"

#include <imgui.h>

void GameStateEditor::DeserializeFields(const rapidjson::Value& object)
{
    GameState* pState = GetTarget();
    ReadReference(pState->PlayerSpawner, "PlayerSpawner", object);
    unsigned int lives = pState->Lives;
    if (JsonReadUInt(lives, "Lives", object))
        pState->Lives = lives;
}

void GameStateEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const GameState* pState = GetTarget();
    GenericPointerRef::Serialize(pState->PlayerSpawner, "PlayerSpawner", object, allocator);
    JsonWriteUInt(pState->Lives, "Lives", object, allocator);
}

void GameStateEditor::DrawContents()
{
    GameState* pState = GetTarget();
    PointerReference<PlayerSpawnerComponent>::DrawField(&pState->PlayerSpawner, "PlayerSpawner");
    ImGui::DragScalar("Lives", ImGuiDataType_U32, &pState->Lives, 1.0f);
}
