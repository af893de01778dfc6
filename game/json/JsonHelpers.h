#pragma once
#include "game/json/RapidJson.h"

#include <string>
#include <string_view>

// Typed reads and writes of the members of a JSON object, shared by every
// inspector. Reading rules:
// - an absent key leaves the target unchanged and reports nothing;
// - a member of the wrong JSON type (or an array shorter than what is read)
//   is treated as absent, with a WARNING naming the key; nothing outside the
//   value is ever read;
// - when a key occurs twice, the first member counts;
// - a read returns true when it changed the target from the file.
// Writes append a member (never replace one), copying key and strings into
// the allocator.

// The first member named key, or null when absent or when value is no object.
const rapidjson::Value* JsonFindMember(const rapidjson::Value& object, std::string_view key);
// The first member named key when it is an object; null when absent, or,
// with the warning of a wrong type, when it is anything else.
const rapidjson::Value* JsonFindObject(const rapidjson::Value& object, std::string_view key);

// Only the literal true is true; false, null, 1 and "true" all read as false.
bool JsonReadBool(bool& target, std::string_view key, const rapidjson::Value& object);
// Any integer kind, keeping its low 32 bits: 3000000000 reads as -1294967296
// into an int, -1 as 4294967295 into an unsigned. A fraction is no integer.
bool JsonReadInt(int& target, std::string_view key, const rapidjson::Value& object);
bool JsonReadUInt(unsigned int& target, std::string_view key, const rapidjson::Value& object);
// Any number, through double; 1, 1.0 and 1e0 all give 1.0f.
bool JsonReadFloat(float& target, std::string_view key, const rapidjson::Value& object);
// The first N elements of an array of at least N numbers; all or nothing.
bool JsonReadFloats(float* pTarget, int count, std::string_view key, const rapidjson::Value& object);
inline bool JsonReadFloat2(float* pTarget, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadFloats(pTarget, 2, key, object);
}
inline bool JsonReadFloat3(float* pTarget, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadFloats(pTarget, 3, key, object);
}
inline bool JsonReadFloat4(float* pTarget, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadFloats(pTarget, 4, key, object);
}
// Bytes up to the first zero byte, each widened as a signed 8-bit value.
bool JsonReadWideString(std::wstring& target, std::string_view key, const rapidjson::Value& object);
// Bytes up to the first zero byte.
bool JsonReadString(std::string& target, std::string_view key, const rapidjson::Value& object);

void JsonWriteBool(bool value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator);
void JsonWriteInt(int value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator);
void JsonWriteUInt(unsigned int value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator);
// The float's exact value as a double, printed as the shortest text that
// reads back as that double (0.1f gives 0.10000000149011612).
void JsonWriteFloat(float value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator);
void JsonWriteFloats(const float* pValues, int count, std::string_view key, rapidjson::Value& object,
                     JsonAllocator& allocator);
inline void JsonWriteFloat2(const float* pValues, std::string_view key, rapidjson::Value& object,
                            JsonAllocator& allocator)
{
    JsonWriteFloats(pValues, 2, key, object, allocator);
}
inline void JsonWriteFloat3(const float* pValues, std::string_view key, rapidjson::Value& object,
                            JsonAllocator& allocator)
{
    JsonWriteFloats(pValues, 3, key, object, allocator);
}
inline void JsonWriteFloat4(const float* pValues, std::string_view key, rapidjson::Value& object,
                            JsonAllocator& allocator)
{
    JsonWriteFloats(pValues, 4, key, object, allocator);
}
// All bytes, by length (a zero byte included).
void JsonWriteString(std::string_view value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator);
// The low byte of every unit.
void JsonWriteWideString(std::wstring_view value, std::string_view key, rapidjson::Value& object,
                         JsonAllocator& allocator);
// Appends an already built value (object, array) under key.
void JsonWriteValue(rapidjson::Value& value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator);

// The same reads of a member looked up already (null: absent), for a reader
// that knows without a look-up that a key is absent; key names the member in
// a warning.
bool JsonReadBool(bool& target, std::string_view key, const rapidjson::Value* pMember);
bool JsonReadInt(int& target, std::string_view key, const rapidjson::Value* pMember);
bool JsonReadUInt(unsigned int& target, std::string_view key, const rapidjson::Value* pMember);
bool JsonReadFloat(float& target, std::string_view key, const rapidjson::Value* pMember);
bool JsonReadFloats(float* pTarget, int count, std::string_view key, const rapidjson::Value* pMember);
bool JsonReadString(std::string& target, std::string_view key, const rapidjson::Value* pMember);
bool JsonReadWideString(std::wstring& target, std::string_view key, const rapidjson::Value* pMember);

// Vector structs (x, y[, z[, w]] floats) read and written like float arrays.
template <typename V>
concept JsonVector2 = requires(V v)
{
    v.x;
    v.y;
};
template <typename V>
concept JsonVector3 = JsonVector2<V> && requires(V v)
{
    v.z;
};
template <typename V>
concept JsonVector4 = JsonVector3<V> && requires(V v)
{
    v.w;
};

// The first N components (x, y, z, w) of a vector struct, read from the
// member looked up already (null: absent), written as an array.
template <typename V, int N>
bool JsonReadVector(V& target, std::string_view key, const rapidjson::Value* pMember)
{
    float values[N];
    if (!JsonReadFloats(values, N, key, pMember))
        return false;
    target.x = values[0];
    target.y = values[1];
    if constexpr (N > 2)
        target.z = values[2];
    if constexpr (N > 3)
        target.w = values[3];
    return true;
}

template <typename V, int N>
void JsonWriteVector(const V& value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    float values[N];
    values[0] = value.x;
    values[1] = value.y;
    if constexpr (N > 2)
        values[2] = value.z;
    if constexpr (N > 3)
        values[3] = value.w;
    JsonWriteFloats(values, N, key, object, allocator);
}

template <JsonVector2 V>
bool JsonReadFloat2(V& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadVector<V, 2>(target, key, JsonFindMember(object, key));
}

template <JsonVector3 V>
bool JsonReadFloat3(V& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadVector<V, 3>(target, key, JsonFindMember(object, key));
}

template <JsonVector4 V>
bool JsonReadFloat4(V& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadVector<V, 4>(target, key, JsonFindMember(object, key));
}

template <JsonVector2 V>
void JsonWriteFloat2(const V& value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteVector<V, 2>(value, key, object, allocator);
}

template <JsonVector3 V>
void JsonWriteFloat3(const V& value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteVector<V, 3>(value, key, object, allocator);
}

template <JsonVector4 V>
void JsonWriteFloat4(const V& value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    JsonWriteVector<V, 4>(value, key, object, allocator);
}

// Prefab fields hold a reference with Load(narrow path) and GetPath(). An
// absent (or non-string) member loads the empty path: the reference empties.
template <typename PrefabRef>
void JsonReadPrefab(PrefabRef& reference, std::string_view key, const rapidjson::Value& object)
{
    std::string path;
    JsonReadString(path, key, object);
    reference.Load(path);
}

template <typename PrefabRef>
void JsonWritePrefab(const PrefabRef& reference, std::string_view key, rapidjson::Value& object,
                     JsonAllocator& allocator)
{
    JsonWriteString(reference.GetPath(), key, object, allocator);
}

// Compact text of a value (rapidjson's Writer: no UTF-8 validation, so the
// bytes 0x80..0xFF of narrowed wide strings pass through unchanged).
std::string JsonToString(const rapidjson::Value& value);
