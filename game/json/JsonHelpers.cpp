/*
 * Implements the typed JSON reads and writes on rapidjson. Each read finds the first member by
 * exact name, then runs a check-and-store lambda through CheckedRead, which warns on refusal and
 * leaves the target alone. Each write builds a rapidjson value and hands it to Append, which makes
 * a null parent an object and adds the member. Floats pass through ToFloat and integers through
 * IntegerBits.
 */
#include "game/json/JsonHelpers.h"

#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

void JsonReportFailedCheck(const char* expression)
{
    // Carries a failed internal check to the warning log, with the expression text widened.
    Logger::LogWarning(L"JSON: internal check failed: " + WidenBytes(expression));
}

namespace
{
void WarnWrongType(std::string_view key, const wchar_t* expected)
{
    // Used by CheckedRead only; expected is appended as given, e.g. "is not a number: ignored".
    Logger::LogWarning(L"JSON member \"" + WidenBytes(key) + L"\" is not " + expected + L": ignored");
}

// A double outside the float range becomes an infinity, as the hardware
// conversion gives, instead of the undefined behaviour of a plain cast.
float ToFloat(double value)
{
    // NaN fails both comparisons and casts to a float NaN; 1e39 becomes +infinity and -1e39
    // becomes -infinity.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// The low 32 bits of any integer kind; false for a fraction or a non-number.
bool IntegerBits(const rapidjson::Value& value, std::uint32_t& bits)
{
    // IsInt is tested first, so -1 takes the int branch and gives bits 0xFFFFFFFF; the 64-bit
    // branches keep the low word, 2^32 + 5 giving 5. bits is only written when true is returned.
    if (value.IsInt())
        bits = static_cast<std::uint32_t>(value.GetInt());
    else if (value.IsUint())
        bits = value.GetUint();
    else if (value.IsInt64())
        bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value.GetInt64()));
    else if (value.IsUint64())
        bits = static_cast<std::uint32_t>(value.GetUint64());
    else
        return false;
    return true;
}

// Only writes into an object; a null value (a fresh rapidjson::Value)
// becomes one, anything else is left alone.
bool PrepareObject(rapidjson::Value& object, std::string_view key)
{
    // A null parent becomes an empty object, so writing into a default-built value works without
    // setup.
    if (object.IsNull())
        object.SetObject();
    if (object.IsObject())
        return true;
    Logger::LogWarning(L"JSON member \"" + WidenBytes(key) + L"\" not written: the parent is no object");
    return false;
}

void Append(rapidjson::Value& object, std::string_view key, rapidjson::Value& value, JsonAllocator& allocator)
{
    if (!PrepareObject(object, key))
        return;
    // The key is copied into the allocator, so the caller's string_view may end after the call.
    rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), allocator);
    // rapidjson's AddMember moves value into the object, leaving the caller's value null; an
    // existing member of the same name is not replaced.
    object.AddMember(name, value, allocator);
}

// Every JsonRead* helper: an absent member leaves the target alone; one that
// `read` refuses leaves it alone too, with a warning naming what was expected.
template <typename TRead>
bool CheckedRead(std::string_view key, const rapidjson::Value* pValue, const wchar_t* expected, TRead read)
{
    if (!pValue)
        return false;
    if (!read(*pValue))
    {
        // Each lambda writes its target only after all its checks pass, so a refused member leaves
        // the target untouched.
        WarnWrongType(key, expected);
        return false;
    }
    return true;
}
}

const rapidjson::Value* JsonFindMember(const rapidjson::Value& object, std::string_view key)
{
    // A non-object parent, such as an array or null, yields no member rather than an error.
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
    {
        const rapidjson::Value& name = it->name;
        // Names are compared by length, then by bytes, so a name with an embedded zero byte
        // matches only the same bytes; an empty key is matched by length alone, keeping memcmp
        // away from a possibly null data pointer.
        if (name.IsString() && name.GetStringLength() == key.size() &&
            (key.empty() || std::memcmp(name.GetString(), key.data(), key.size()) == 0))
            return &it->value;
    }
    return nullptr;
}

const rapidjson::Value* JsonFindObject(const rapidjson::Value& object, std::string_view key)
{
    const rapidjson::Value* pFound = nullptr;
    CheckedRead(key, JsonFindMember(object, key), L"an object",
                [&](const rapidjson::Value& value)
                {
                    // A present non-object member leaves pFound null and makes CheckedRead warn;
                    // an absent one never reaches here.
                    pFound = value.IsObject() ? &value : nullptr;
                    return pFound != nullptr;
                });
    return pFound;
}

bool JsonReadBool(bool& target, std::string_view key, const rapidjson::Value* pMember)
{
    // Any member counts; only the literal true is true.
    return CheckedRead(key, pMember, L"",
                       [&](const rapidjson::Value& value)
                       {
                           // The lambda never refuses, so no wrong-type warning is ever given and
                           // the empty expected text is never shown.
                           target = value.IsTrue();
                           return true;
                       });
}

bool JsonReadInt(int& target, std::string_view key, const rapidjson::Value* pMember)
{
    return CheckedRead(key, pMember, L"an integer",
                       [&](const rapidjson::Value& value)
                       {
                           // The bits go to a local first so that a refused value leaves target
                           // alone.
                           std::uint32_t bits = 0;
                           if (!IntegerBits(value, bits))
                               return false;
                           target = static_cast<int>(bits);
                           return true;
                       });
}

bool JsonReadUInt(unsigned int& target, std::string_view key, const rapidjson::Value* pMember)
{
    return CheckedRead(key, pMember, L"an integer",
                       [&](const rapidjson::Value& value) { return IntegerBits(value, target); });
}

bool JsonReadFloat(float& target, std::string_view key, const rapidjson::Value* pMember)
{
    return CheckedRead(key, pMember, L"a number",
                       [&](const rapidjson::Value& value)
                       {
                           if (!value.IsNumber())
                               return false;
                           // GetDouble gives the value of any number kind, integers included.
                           target = ToFloat(value.GetDouble());
                           return true;
                       });
}

bool JsonReadFloats(float* pTarget, int count, std::string_view key, const rapidjson::Value* pMember)
{
    const wchar_t* expected = count == 2   ? L"an array of 2 numbers"
                              : count == 3 ? L"an array of 3 numbers"
                                           : L"an array of 4 numbers";
    return CheckedRead(key, pMember, expected,
                       [&](const rapidjson::Value& value)
                       {
                           // Every element is checked before any is stored, so reading [1, 2, "x"]
                           // as three numbers changes nothing; elements past count are ignored.
                           bool fits = value.IsArray() && value.Size() >= static_cast<rapidjson::SizeType>(count);
                           for (int i = 0; fits && i < count; ++i)
                               fits = value[static_cast<rapidjson::SizeType>(i)].IsNumber();
                           if (!fits)
                               return false;
                           for (int i = 0; i < count; ++i)
                               pTarget[i] = ToFloat(value[static_cast<rapidjson::SizeType>(i)].GetDouble());
                           return true;
                       });
}

// Strings are read up to their first zero byte, as the stored files always were.
bool JsonReadString(std::string& target, std::string_view key, const rapidjson::Value* pMember)
{
    return CheckedRead(key, pMember, L"a string",
                       [&](const rapidjson::Value& value)
                       {
                           if (!value.IsString())
                               return false;
                           target.assign(value.GetString());
                           return true;
                       });
}

bool JsonReadWideString(std::wstring& target, std::string_view key, const rapidjson::Value* pMember)
{
    return CheckedRead(key, pMember, L"a string",
                       [&](const rapidjson::Value& value)
                       {
                           if (!value.IsString())
                               return false;
                           // The wide read also passes the C string, so it too stops at the first
                           // zero byte.
                           target = WidenBytes(value.GetString());
                           return true;
                       });
}

bool JsonReadBool(bool& target, std::string_view key, const rapidjson::Value& object)
{
    // The reference overloads look the member up, then read it the same way.
    return JsonReadBool(target, key, JsonFindMember(object, key));
}

bool JsonReadInt(int& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadInt(target, key, JsonFindMember(object, key));
}

bool JsonReadUInt(unsigned int& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadUInt(target, key, JsonFindMember(object, key));
}

bool JsonReadFloat(float& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadFloat(target, key, JsonFindMember(object, key));
}

bool JsonReadFloats(float* pTarget, int count, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadFloats(pTarget, count, key, JsonFindMember(object, key));
}

bool JsonReadString(std::string& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadString(target, key, JsonFindMember(object, key));
}

bool JsonReadWideString(std::wstring& target, std::string_view key, const rapidjson::Value& object)
{
    return JsonReadWideString(target, key, JsonFindMember(object, key));
}

void JsonWriteBool(bool value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    // Every writer builds a local value and lets Append move it in.
    rapidjson::Value v(value);
    Append(object, key, v, allocator);
}

void JsonWriteInt(int value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    rapidjson::Value v(value);
    Append(object, key, v, allocator);
}

void JsonWriteUInt(unsigned int value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    rapidjson::Value v(value);
    Append(object, key, v, allocator);
}

void JsonWriteFloat(float value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    // Stored as a double: every float has an exact double, so the value round-trips.
    rapidjson::Value v(static_cast<double>(value));
    Append(object, key, v, allocator);
}

void JsonWriteFloats(const float* pValues, int count, std::string_view key, rapidjson::Value& object,
                     JsonAllocator& allocator)
{
    // The array is filled in the allocator before the key is known; Append then moves it under
    // key.
    rapidjson::Value array(rapidjson::kArrayType);
    for (int i = 0; i < count; ++i)
        array.PushBack(rapidjson::Value(static_cast<double>(pValues[i])), allocator);
    Append(object, key, array, allocator);
}

void JsonWriteString(std::string_view value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    rapidjson::Value v(value.data(), static_cast<rapidjson::SizeType>(value.size()), allocator);
    Append(object, key, v, allocator);
}

void JsonWriteWideString(std::wstring_view value, std::string_view key, rapidjson::Value& object,
                         JsonAllocator& allocator)
{
    JsonWriteString(NarrowBytes(value), key, object, allocator);
}

void JsonWriteValue(rapidjson::Value& value, std::string_view key, rapidjson::Value& object, JsonAllocator& allocator)
{
    Append(object, key, value, allocator);
}

std::string JsonToString(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    // The Writer emits no whitespace; the buffer's text is copied by its size.
    return std::string(buffer.GetString(), buffer.GetSize());
}
