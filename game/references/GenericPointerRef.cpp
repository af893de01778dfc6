#include "game/references/GenericPointerRef.h"

#include "game/json/JsonHelpers.h"
#include "game/references/PendingReferences.h"

void GenericPointerRef::Deserialize(GenericPointerRef& reference, std::string_view key, const rapidjson::Value& object,
                                    const BaseComponent* pOwner)
{
    int id = 0;
    if (JsonReadInt(id, key, object))
        PendingReferences::Add(&reference, PendingReferences::ApplyIdOffset(id), pOwner);
}

void GenericPointerRef::Serialize(const GenericPointerRef& reference, std::string_view key, rapidjson::Value& object,
                                  JsonAllocator& allocator)
{
    JsonWriteInt(reference.GetSerializedId(), key, object, allocator);
}
