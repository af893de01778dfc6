/*
 * Non-template helpers shared by the component inspectors. They check that a component is still
 * registered, delete a component from its owner, read and write the id/editorOnly record, and
 * collect models for the material-in-use check. Models are gathered depth first, with each
 * object's own components before its children's.
 */
#include "game/editor/ComponentEditing.h"

#include "engine/graphics/ModelComponent.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/GameObject.h"
#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"
#include "game/scene/FileScene.h"

#include <algorithm>

namespace
{
void CollectModels(const GameObject* pObject, std::vector<ModelComponent*>& models)
{
    for (BaseComponent* pComponent : pObject->GetComponents())
        if (auto* pModel = dynamic_cast<ModelComponent*>(pComponent))
            models.push_back(pModel);
    for (const GameObject* pChild : pObject->GetChildren())
        CollectModels(pChild, models);
}
}

namespace ComponentEditing
{
bool IsAlive(const BaseComponent* pComponent)
{
    // A null pointer counts as dead without a lookup. Otherwise, being alive means being in the
    // BaseComponent reference registry.
    return pComponent && ReferenceType<BaseComponent>::IsRegistered(pComponent);
}

void DeleteComponent(BaseComponent* pComponent)
{
    if (!IsAlive(pComponent))
        return;
    if (GameObject* pOwner = pComponent->GetGameObject())
    {
        const auto& components = pOwner->GetComponents();
        // RemoveComponent is only asked for a component the owner still lists. The delete happens
        // either way.
        if (std::find(components.begin(), components.end(), pComponent) != components.end())
            pOwner->RemoveComponent(pComponent);
    }
    delete pComponent;
}

void ReadRecord(BaseComponent* pComponent, const rapidjson::Value& value, bool& editorOnly)
{
    int id = 0;
    // An absent id leaves the component's current id. A present id is shifted by
    // PendingReferences' offset before it is set.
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

std::vector<ModelComponent*> ModelsBelow(const std::vector<GameObject*>& roots)
{
    std::vector<ModelComponent*> models;
    for (const GameObject* pRoot : roots)
        CollectModels(pRoot, models);
    return models;
}

std::string MaterialInUse(const std::vector<GameObject*>& roots, unsigned int materialId)
{
    const std::vector<ModelComponent*> models = ModelsBelow(roots);
    const auto count = std::count_if(models.begin(), models.end(),
                                     [materialId](const ModelComponent* pModel)
                                     { return pModel->GetMaterialId() == static_cast<int>(materialId); });
    if (count == 0)
        return {};
    // Exactly one model gives "1 model draws with it: ...". Two or more use the plural.
    return std::to_string(count) + (count == 1 ? " model draws" : " models draw") +
           " with it: give them another material first";
}
}
