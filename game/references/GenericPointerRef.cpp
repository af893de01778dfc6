#include "game/references/GenericPointerRef.h"

#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"

void GenericPointerRef::Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value& object,
                                    const BaseComponent* pOwner)
{
    Deserialize(reference, key, JsonFindMember(object, key), pOwner);
}

void GenericPointerRef::Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value* pMember,
                                    const BaseComponent* pOwner)
{
    int id = 0;
    if (JsonReadInt(id, key, pMember))
        PendingReferences::Add(&reference, id, pOwner, key);
}

void GenericPointerRef::Serialize(const GenericPointerRef& reference, std::string_view key, rapidjson::Value& object,
                                  JsonAllocator& allocator)
{
    JsonWriteInt(reference.GetSerializedId(), key, object, allocator);
}
