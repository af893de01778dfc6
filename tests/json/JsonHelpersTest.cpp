/*
 * Pins down, case by case, how the JSON helpers read and write scalars, float arrays, strings,
 * particle settings and prefab paths in rapidjson documents. Most tests build a one-member
 * document through Parse and WithV and run one read into a target that starts at a known value.
 * They then check three things, through CheckCase or by hand: whether the read reports success,
 * whether the target took the expected value or kept its start, and whether a warning naming the
 * key reached the captured log. Write tests add members to an object document, compare the exact
 * text from JsonToString, and several read that text back.
 */
#include "engine/graphics/ParticleSettings.h"
#include "game/editor/ParticleSettingsMembers.h"
#include "game/json/JsonHelpers.h"
#include "platform/math/XMath.h"
#include "platform/strings/WideString.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
// A parse error fails the test with the text as its message, but EXPECT does not stop the test, so
// the document is still returned and used.
rapidjson::Document Parse(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// One member "v" holding the given JSON text.
rapidjson::Document WithV(const std::string& valueText) { return Parse("{\"v\":" + valueText + "}"); }

// One input row for CheckCase: the three fields fix what the read returns, whether the target is
// overwritten and whether the log mentions the key.
struct Case
{
    const char* json; // the value of "v"; nullptr: the key is absent
    bool changes;     // the read takes the value
    bool warns;       // a WARNING names the key
};

// Absent rows parse an object holding only "w", so the key is missing while the parent is still an
// object. Each test picks an initial value that differs from most rows' expected values, so an
// unwanted overwrite shows up.
template <typename T, typename Read>
void CheckCase(const Case& c, T initial, T expected, Read read)
{
    // Names the row in every failure message, so a failing row in a table is found without
    // counting rows.
    SCOPED_TRACE(c.json ? c.json : "(absent)");
    // The capture exists before the document is read, so any warning the read logs is kept for the
    // final check.
    LogCapture log;
    const rapidjson::Document document = c.json ? WithV(c.json) : Parse("{\"w\":1}");
    T target = initial;
    EXPECT_EQ(read(target, document), c.changes);
    // On a failed read the target must still hold initial, so expected is compared only when the
    // row says the value changes.
    EXPECT_EQ(target, c.changes ? expected : initial);
    // Only warnings that quote the key count, and every absent row expects none.
    EXPECT_EQ(log.Contains(L"\"v\""), c.warns);
}
}

// Any present value counts as read: only the literal true stores true, while a number, string,
// null, array or object stores false, all without a warning. Only an absent key leaves the target
// alone.
TEST(JsonReadBool, OnlyTheLiteralTrueIsTrue)
{
    struct Row
    {
        Case c;
        bool expected;
    };
    const Row rows[] = {
        {{"true", true, false}, true},      {{"false", true, false}, false}, {{"1", true, false}, false},
        {{"\"true\"", true, false}, false}, {{"null", true, false}, false},  {{"[true]", true, false}, false},
        {{"{}", true, false}, false},       {{nullptr, false, false}, true},
    };
    for (const Row& row : rows)
    {
        // Starting from true shows that the read really stores false.
        CheckCase<bool>(row.c, true, row.expected,
                        [](bool& t, const rapidjson::Value& o) { return JsonReadBool(t, "v", o); });
    }
}

// Every JSON integer kind is cut to its low 32 bits. 3000000000 - 4294967296 gives -1294967296,
// and 4294967301 is 2^32 + 5, so it gives 5. -4294967297 and 2^64 - 1 both end in 32 one-bits, so
// they give -1. Non-integers, even 1.0, are refused with a warning, and so are strings, arrays,
// booleans and null.
TEST(JsonReadInt, IntegerKindsWrapToThirtyTwoBits)
{
    struct Row
    {
        Case c;
        int expected;
    };
    const Row rows[] = {
        {{"3", true, false}, 3},
        {{"-1", true, false}, -1},
        {{"2147483647", true, false}, 2147483647},
        {{"3000000000", true, false}, -1294967296},
        {{"4294967295", true, false}, -1},
        {{"4294967301", true, false}, 5}, // 64-bit: low 32 bits
        {{"-4294967297", true, false}, -1},
        {{"18446744073709551615", true, false}, -1},
        {{"2.5", false, true}, 0},
        {{"1.0", false, true}, 0},
        {{"\"7\"", false, true}, 0},
        {{"[7]", false, true}, 0},
        {{"true", false, true}, 0},
        {{"null", false, true}, 0},
        {{nullptr, false, false}, 0},
    };
    for (const Row& row : rows)
        CheckCase<int>(row.c, 42, row.expected,
                       [](int& t, const rapidjson::Value& o) { return JsonReadInt(t, "v", o); });
}

// The same low-32-bit rule read as unsigned: -1 gives 4294967295 and -2147483648 gives 2^31. The
// exponent form 1e0 is not an integer kind, so it is refused like the object.
TEST(JsonReadUInt, NegativeValuesGiveTheirTwosComplement)
{
    struct Row
    {
        Case c;
        unsigned int expected;
    };
    const Row rows[] = {
        {{"-1", true, false}, 4294967295u}, {{"3000000000", true, false}, 3000000000u},
        {{"0", true, false}, 0u},           {{"-2147483648", true, false}, 2147483648u},
        {{"1e0", false, true}, 0u},         {{"{\"v\":1}", false, true}, 0u},
        {{nullptr, false, false}, 0u},
    };
    for (const Row& row : rows)
        CheckCase<unsigned int>(row.c, 42u, row.expected,
                                [](unsigned int& t, const rapidjson::Value& o) { return JsonReadUInt(t, "v", o); });
}

// Integer and floating values alike are converted with float rounding. A float keeps 24
// significant bits, so 4294967295 rounds up to 2^32 and 2^64 - 1 rounds to 2^64. 1e300 lies past
// the float range and gives infinity with its sign. Strings, arrays and booleans warn and leave 7.
TEST(JsonReadFloat, AnyNumberKindReadsAsFloat)
{
    struct Row
    {
        Case c;
        float expected;
    };
    const Row rows[] = {
        {{"3", true, false}, 3.0f},
        {{"1", true, false}, 1.0f},
        {{"1.0", true, false}, 1.0f},
        {{"1e0", true, false}, 1.0f},
        {{"-2.5", true, false}, -2.5f},
        {{"0.1", true, false}, 0.1f},
        {{"4294967295", true, false}, 4294967296.0f},
        {{"18446744073709551615", true, false}, 18446744073709551616.0f},
        {{"1e300", true, false}, std::numeric_limits<float>::infinity()},
        {{"-1e300", true, false}, -std::numeric_limits<float>::infinity()},
        {{"\"3\"", false, true}, 0.0f},
        {{"[3]", false, true}, 0.0f},
        {{"false", false, true}, 0.0f},
        {{nullptr, false, false}, 0.0f},
    };
    for (const Row& row : rows)
        CheckCase<float>(row.c, 7.0f, row.expected,
                         [](float& t, const rapidjson::Value& o) { return JsonReadFloat(t, "v", o); });
}

// A read succeeds only when the value is an array of at least three numbers, and all three are
// checked before any is stored, so every failure leaves 7, 8, 9 in place.
TEST(JsonReadFloats, FirstElementsOfALongEnoughArrayAllOrNothing)
{
    struct Row
    {
        const char* json;
        bool changes;
        bool warns;
    };
    const Row rows[] = {
        {"[1,2,3]", true, false},
        {"[1,2,3,4]", true, false}, // the fourth is ignored
        {"[1.0,2e0,3]", true, false},
        {"[1,2]", false, true}, // short: nothing is read past the end
        {"[]", false, true},
        {"[1,\"2\",3]", false, true}, // a bad element keeps all three
        {"{\"x\":1,\"y\":2,\"z\":3}", false, true},
        {"3", false, true},
        {"\"1,2,3\"", false, true},
        {nullptr, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.json ? row.json : "(absent)");
        LogCapture log;
        // Here an empty object stands for the missing key; the parent is still an object, so the
        // read returns false without a warning.
        const rapidjson::Document document = row.json ? WithV(row.json) : Parse("{}");
        float target[3] = {7.0f, 8.0f, 9.0f};
        EXPECT_EQ(JsonReadFloat3(target, "v", document), row.changes);
        if (row.changes)
        {
            EXPECT_EQ(target[0], 1.0f);
            EXPECT_EQ(target[1], 2.0f);
            EXPECT_EQ(target[2], 3.0f);
        }
        else
        {
            EXPECT_EQ(target[0], 7.0f);
            EXPECT_EQ(target[1], 8.0f);
            EXPECT_EQ(target[2], 9.0f);
        }
        EXPECT_EQ(log.Contains(L"\"v\""), row.warns);
    }
}

// The float readers fill any type whose first members are consecutive floats, whether local
// structs or the math types. A five-element array fills four floats, but a three-element array is
// too short for four and changes nothing.
TEST(JsonReadFloats, VectorStructsAndOtherWidths)
{
    struct Vec2
    {
        float x, y;
    };
    struct Vec4
    {
        float x, y, z, w;
    };
    const rapidjson::Document document = Parse(R"({"a":[1,2],"b":[1,2,3,4,5],"c":[1,2,3]})");
    Vec2 a{0, 0};
    EXPECT_TRUE(JsonReadFloat2(a, "a", document));
    EXPECT_EQ(a.y, 2.0f);
    Vec4 b{0, 0, 0, 0};
    EXPECT_TRUE(JsonReadFloat4(b, "b", document));
    EXPECT_EQ(b.w, 4.0f);
    Vec4 c{9, 9, 9, 9};
    EXPECT_FALSE(JsonReadFloat4(c, "c", document));
    EXPECT_EQ(c.x, 9.0f);

    // The math layer's storage types, as the inspectors hold them.
    XMFLOAT3 position;
    EXPECT_TRUE(JsonReadFloat3(position, "c", document));
    EXPECT_EQ(position.z, 3.0f);
    // Starting w at 1 shows that the failed four-float read leaves the last member alone.
    XMFLOAT4 rotation(0, 0, 0, 1);
    EXPECT_FALSE(JsonReadFloat4(rotation, "c", document));
    EXPECT_EQ(rotation.w, 1.0f);
    // Whole floats are written with a fractional part, so 1 appears as 1.0 in the pinned text.
    rapidjson::Document written(rapidjson::kObjectType);
    JsonWriteFloat3(position, "Position", written, written.GetAllocator());
    EXPECT_EQ(JsonToString(written), "{\"Position\":[1.0,2.0,3.0]}");
}

TEST(JsonReadString, StringsOnlyUpToTheFirstZeroByte)
{
    LogCapture log;
    const rapidjson::Document document = Parse(R"({"s":"ab\u0000cd","n":12,"o":{},"w":"caf\u00e9"})");
    std::string s = "old";
    EXPECT_TRUE(JsonReadString(s, "s", document));
    EXPECT_EQ(s, "ab");
    EXPECT_FALSE(JsonReadString(s, "n", document));
    EXPECT_FALSE(JsonReadString(s, "o", document));
    EXPECT_FALSE(JsonReadString(s, "absent", document));
    EXPECT_EQ(s, "ab");
    EXPECT_TRUE(log.Contains(L"\"n\""));
    EXPECT_TRUE(log.Contains(L"\"o\""));

    // On failure the wide reader leaves its target as it was; on success it replaces the whole
    // text.
    std::wstring w = L"replaced, not appended";
    EXPECT_FALSE(JsonReadWideString(w, "n", document));
    EXPECT_EQ(w, L"replaced, not appended");
    EXPECT_TRUE(JsonReadWideString(w, "s", document));
    EXPECT_EQ(w, L"ab");
}

// Each wide unit is written as a single byte holding only its low eight bits.
TEST(JsonWideString, HighBytesRoundTripThroughSignExtension)
{
    rapidjson::Document document(rapidjson::kObjectType);
    JsonWriteWideString(L"caf\u00e9\u0100x", "s", document, document.GetAllocator());
    const std::string text = JsonToString(document);
    // U+00E9 goes out as the single byte 0xE9, U+0100 as 0x00.
    EXPECT_EQ(text, std::string("{\"s\":\"caf\xE9\\u0000x\"}"));

    rapidjson::Document back;
    // The lone high byte is not valid UTF-8, yet the ASSERT shows that the default parse accepts
    // it.
    back.Parse(text.c_str());
    ASSERT_FALSE(back.HasParseError());
    std::wstring read;
    ASSERT_TRUE(JsonReadWideString(read, "s", back));
    // Read back as a signed char, the byte is -23, which widens to 0xFFE9 with a 16-bit wchar_t.
    // The zero escape ends the string, so the x is lost.
    EXPECT_EQ(read, std::wstring(L"caf\uFFE9"));

    // Writing again keeps only the low byte of each unit, so 0xFFE9 goes out as 0xE9 and the text
    // matches the first write up to the cut.
    rapidjson::Document again(rapidjson::kObjectType);
    JsonWriteWideString(read, "s", again, again.GetAllocator());
    EXPECT_EQ(JsonToString(again), "{\"s\":\"caf\xE9\"}");
}

// What a text read by the byte rule shows: UTF-8 decoded strictly, each
// byte of a sequence that is not valid (overlong, a surrogate, past
// U+10FFFF, cut short) shown as Latin-1, and units that are no bytes kept.
TEST(JsonWideString, ReadTextsShowAsTheirUtf8Characters)
{
    const struct
    {
        std::string bytes;
        std::wstring shown;
    } cases[] = {
        {"caf\xC3\xA9", L"caf\u00E9"},           {"\xE2\x80\x93 \xF0\x9F\x98\x80", L"\u2013 \U0001F600"},
        {"\xE9t\xE9", L"\u00E9t\u00E9"},         {"\xC0\xAF", L"\u00C0\u00AF"},
        {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"}, {"\xF4\x90\x80\x80", L"\u00F4\u0090\u0080\u0080"},
        {"x\xE2\x80", L"x\u00E2\u0080"},
    };
    // Each case's bytes are first widened to one unit per byte, the form a text takes after the
    // byte rule, and then decoded.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8Bytes(WidenBytes(c.bytes)), c.shown) << c.bytes;
    EXPECT_EQ(DecodeUtf8Bytes(L"\u00E9\u2013"), L"\u00E9\u2013") << "set by code, not read";
}

// Floats are written at double precision, so 0.1f shows its exact stored value while 0.5 stays
// short. Each integer keeps the sign of its type, and a string_view with an embedded zero is
// written in full, with the zero escaped.
TEST(JsonWrite, NumberTextsAndIntegerSigns)
{
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    JsonWriteFloat(0.5f, "half", document, allocator);
    JsonWriteFloat(0.1f, "tenth", document, allocator);
    JsonWriteInt(-1294967296, "int", document, allocator);
    JsonWriteUInt(4294967295u, "uint", document, allocator);
    JsonWriteBool(true, "t", document, allocator);
    JsonWriteBool(false, "f", document, allocator);
    const float v[3] = {1.0f, -2.0f, 0.25f};
    JsonWriteFloat3(v, "vec", document, allocator);
    JsonWriteString(std::string_view("a\0b", 3), "bytes", document, allocator);
    EXPECT_EQ(JsonToString(document),
              "{\"half\":0.5,\"tenth\":0.10000000149011612,\"int\":-1294967296,\"uint\":4294967295,"
              "\"t\":true,\"f\":false,\"vec\":[1.0,-2.0,0.25],\"bytes\":\"a\\u0000b\"}");
}

// Writing never looks for an existing member: each call appends, so duplicate keys appear, and the
// reader returns the first match.
TEST(JsonWrite, SameKeyTwiceGivesTwoMembersAndTheFirstIsRead)
{
    rapidjson::Document document(rapidjson::kObjectType);
    JsonWriteInt(1, "k", document, document.GetAllocator());
    JsonWriteInt(2, "k", document, document.GetAllocator());
    EXPECT_EQ(JsonToString(document), "{\"k\":1,\"k\":2}");
    int k = 0;
    EXPECT_TRUE(JsonReadInt(k, "k", document));
    EXPECT_EQ(k, 1);
}

// A null value is made into an object before the member is added. An array is left empty, and a
// warning names the key.
TEST(JsonWrite, IntoANullValueMakesAnObjectIntoOtherKindsNothing)
{
    rapidjson::Document document;
    rapidjson::Value fresh;
    JsonWriteInt(5, "a", fresh, document.GetAllocator());
    EXPECT_EQ(JsonToString(fresh), "{\"a\":5}");

    LogCapture log;
    rapidjson::Value array(rapidjson::kArrayType);
    JsonWriteInt(5, "a", array, document.GetAllocator());
    EXPECT_EQ(JsonToString(array), "[]");
    EXPECT_TRUE(log.Contains(L"\"a\""));
}

// When the parent is not an object, reads act as if the key were missing: they return false, keep
// the target, and the member lookup gives null.
TEST(JsonRead, NonObjectParentsAreEmpty)
{
    const rapidjson::Document document = Parse(R"([1,2,3])");
    int i = 4;
    float f[3] = {1, 2, 3};
    ParticleSettings p;
    EXPECT_FALSE(JsonReadInt(i, "0", document));
    EXPECT_FALSE(JsonReadFloat3(f, "0", document));
    EXPECT_FALSE(JsonReadParticleSettings(p, "0", document));
    EXPECT_EQ(i, 4);
    EXPECT_EQ(JsonFindMember(document, "x"), nullptr);
}

// The test walks ParticleSettings as 22 consecutive floats from MinSize. Only MaxER is present in
// the JSON, and it is the one float expected to differ from a default-built instance, at index 10.
TEST(JsonParticleSettings, OnlyMaxEmitterRangeChangesIndexTen)
{
    const rapidjson::Document document = Parse(R"({"Settings":{"MaxER":42}})");
    ParticleSettings settings;
    ASSERT_TRUE(JsonReadParticleSettings(settings, "Settings", document));
    const ParticleSettings defaults;
    const float* pRead = &settings.MinSize;
    const float* pDefault = &defaults.MinSize;
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(pRead[i], i == 10 ? 42.0f : pDefault[i]) << "index " << i;
}

// Members are read one by one: a string for minSize, a two-element velocity and an object colour
// each warn and keep their defaults (0.1, 0, 1). The good MaxVelocity and MinGrow are still taken,
// while a Settings value that is not an object fails the whole read.
TEST(JsonParticleSettings, BadMembersKeepTheirFieldsOthersAreRead)
{
    LogCapture log;
    const rapidjson::Document document = Parse(
        R"({"Settings":{"minSize":"big","MinVelocity":[1,2],"MaxVelocity":[1,2,3],"StartColor":{},"MinGrow":3}})");
    ParticleSettings settings;
    ASSERT_TRUE(JsonReadParticleSettings(settings, "Settings", document));
    EXPECT_EQ(settings.MinSize, 0.1f);
    EXPECT_EQ(settings.MinVelocity[0], 0.0f);
    EXPECT_EQ(settings.MaxVelocity[2], 3.0f);
    EXPECT_EQ(settings.StartColor[3], 1.0f);
    EXPECT_EQ(settings.MinGrow, 3.0f);
    EXPECT_TRUE(log.Contains(L"\"minSize\""));
    EXPECT_TRUE(log.Contains(L"\"MinVelocity\""));
    EXPECT_TRUE(log.Contains(L"\"StartColor\""));

    const rapidjson::Document wrong = Parse(R"({"Settings":[1,2,3]})");
    EXPECT_FALSE(JsonReadParticleSettings(settings, "Settings", wrong));
}

TEST(JsonParticleSettings, WriteOrderAndRoundTrip)
{
    ParticleSettings settings;
    float* pFields = &settings.MinSize;
    for (int i = 0; i < 22; ++i)
        pFields[i] = 0.5f * static_cast<float>(i + 1);
    rapidjson::Document document(rapidjson::kObjectType);
    JsonWriteParticleSettings(settings, "Settings", document, document.GetAllocator());
    EXPECT_EQ(JsonToString(document),
              "{\"Settings\":{\"minSize\":0.5,\"maxSize\":1.0,\"MinEnergy\":1.5,\"MaxEnergy\":2.0,"
              "\"MinVelocity\":[2.5,3.0,3.5],\"MaxVelocity\":[4.0,4.5,5.0],\"MinER\":6.0,\"MaxER\":5.5,"
              "\"MinGrow\":6.5,\"MaxGrow\":7.0,\"StartColor\":[7.5,8.0,8.5,9.0],\"EndColor\":[9.5,10.0,10.5,11.0]}}");

    ParticleSettings back;
    ASSERT_TRUE(JsonReadParticleSettings(back, "Settings", document));
    const float* pBack = &back.MinSize;
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(pBack[i], pFields[i]) << "index " << i;
}

namespace
{
// Provides the Load and GetPath members the prefab helpers call; loads counts Load calls, so a
// test can see each read load exactly once.
struct FakePrefab
{
    std::string path = "Resources/Prefabs/Old.json";
    int loads = 0;
    void Load(const std::string& newPath)
    {
        path = newPath;
        ++loads;
    }
    const std::string& GetPath() const { return path; }
};
}

// Every read calls Load exactly once: with the string when the key holds one, otherwise with an
// empty path that replaces the old one. Writing stores the current path.
TEST(JsonPrefab, AbsentOrWrongKeyLoadsTheEmptyPath)
{
    struct Row
    {
        const char* json;
        const char* expected;
    };
    const Row rows[] = {
        {R"({"Prefab":"Resources/Prefabs/Player.json"})", "Resources/Prefabs/Player.json"},
        {R"({})", ""},
        {R"({"Prefab":3})", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.json);
        FakePrefab prefab;
        JsonReadPrefab(prefab, "Prefab", Parse(row.json));
        EXPECT_EQ(prefab.loads, 1);
        EXPECT_EQ(prefab.path, row.expected);
    }
    FakePrefab prefab;
    rapidjson::Document document(rapidjson::kObjectType);
    JsonWritePrefab(prefab, "Prefab", document, document.GetAllocator());
    EXPECT_EQ(JsonToString(document), "{\"Prefab\":\"Resources/Prefabs/Old.json\"}");
}
