#include "game/editor/ComponentEditing.h"

#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/scene/FileScene.h"

#include <algorithm>

namespace ComponentEditing
{
bool IsAlive(const BaseComponent* pComponent)
{
    return pComponent && ReferenceType<BaseComponent>::IsRegistered(pComponent);
}

void DeleteComponent(BaseComponent* pComponent)
{
    if (!IsAlive(pComponent))
        return;
    if (GameObject* pOwner = pComponent->GetGameObject())
    {
        const auto& components = pOwner->GetComponents();
        if (std::find(components.begin(), components.end(), pComponent) != components.end())
            pOwner->RemoveComponent(pComponent);
    }
    delete pComponent;
}

void ReadRecord(BaseComponent* pComponent, const rapidjson::Value& value, bool& editorOnly)
{
    int id = 0;
    if (JsonReadInt(id, "id", value))
        pComponent->SetId(PendingReferences::ApplyIdOffset(id));
    JsonReadBool(editorOnly, "editorOnly", value);
}

rapidjson::Value WriteRecord(const BaseComponent* pComponent, bool editorOnly, JsonAllocator& allocator)
{
    rapidjson::Value object(rapidjson::kObjectType);
    JsonWriteInt(pComponent->GetId(), "id", object, allocator);
    JsonWriteBool(editorOnly, "editorOnly", object, allocator);
    return object;
}

FileScene* GetActiveFileScene() { return FileScene::GetCurrent(); }
}
