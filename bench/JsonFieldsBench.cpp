// Reading a component record through the checked field helpers against the
// same reads straight from rapidjson with no type test and one look-up per
// member (the floor any reader of these members pays). The sides take turns
// (BenchSides.h); the ratio is what the checks cost on the scene-loading road.
//   build/tests/bench/bench_json [--rounds N]
#include "bench/BenchSides.h"
#include "game/json/JsonHelpers.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Fifteen members, in the same order both readers ask for them, so the k-th read finds its member
// at position k. Member's scan therefore visits 1+2+...+15 = 120 members per record.
const char* const Record = R"({"id":123456789,"editorOnly":false,"Speed":2.5,"Lives":3,"Loop":true,
"Position":[1.0,2.0,3.0],"Rotation":[0.0,0.0,0.0,1.0],"Name":"Player","Mesh":"Resources/Meshes/Chair.twm",
"Radius":0.3,"Height":2.0,"Group":1,"Ignore":0,"StepOffset":0.5,"Slope":45.0})";

// Destination of both readers; each side writes its own copy, so the values can be compared at the
// end.
struct Fields
{
    int Id = 0;
    bool EditorOnly = false;
    float Speed = 0;
    unsigned int Lives = 0;
    bool Loop = false;
    float Position[3] = {};
    float Rotation[4] = {};
    std::wstring Name;
    std::wstring Mesh;
    float Radius = 0, Height = 0, StepOffset = 0, Slope = 0;
    unsigned int Group = 0, Ignore = 0;
};

// Parsed once in main; every read on both sides works on this one document.
rapidjson::Document Parsed()
{
    rapidjson::Document document;
    document.Parse(Record);
    return document;
}

// Reads per timed run; the figures are reported per 1,000 reads, so each run counts as 20 of those
// units.
constexpr int kReads = 20000;

void CheckedHelpers(const rapidjson::Document& document, Fields& f)
{
    JsonReadInt(f.Id, "id", document);
    JsonReadBool(f.EditorOnly, "editorOnly", document);
    JsonReadFloat(f.Speed, "Speed", document);
    JsonReadUInt(f.Lives, "Lives", document);
    JsonReadBool(f.Loop, "Loop", document);
    JsonReadFloat3(f.Position, "Position", document);
    JsonReadFloat4(f.Rotation, "Rotation", document);
    JsonReadWideString(f.Name, "Name", document);
    JsonReadWideString(f.Mesh, "Mesh", document);
    JsonReadFloat(f.Radius, "Radius", document);
    JsonReadFloat(f.Height, "Height", document);
    JsonReadUInt(f.Group, "Group", document);
    JsonReadUInt(f.Ignore, "Ignore", document);
    JsonReadFloat(f.StepOffset, "StepOffset", document);
    JsonReadFloat(f.Slope, "Slope", document);
}

// Widens byte by byte, each char sign-extended through signed char; for the plain ASCII strings in
// Record this gives the same code points.
std::wstring Widen(const char* text, rapidjson::SizeType length)
{
    std::wstring out(length, L'\0');
    for (rapidjson::SizeType i = 0; i < length; ++i)
        out[i] = static_cast<wchar_t>(static_cast<signed char>(text[i]));
    return out;
}

// What the readers would be without any test: each member found once, by a
// name whose length is known (the cheapest search over rapidjson's member
// list, cheaper than its own FindMember), and taken as the type it has.
template <std::size_t N>
const rapidjson::Value& Member(const rapidjson::Document& document, const char (&name)[N])
{
    // The scan stops at the first member whose length and bytes both match, and every name passed
    // in is in Record. The length test spares memcmp for other names: finding "Slope" runs memcmp
    // only against Speed, Lives, Group and Slope.
    for (auto it = document.MemberBegin();; ++it)
        if (it->name.GetStringLength() == N - 1 && std::memcmp(it->name.GetString(), name, N - 1) == 0)
            return it->value;
}

void RawRapidJson(const rapidjson::Document& document, Fields& f)
{
    f.Id = Member(document, "id").GetInt();
    // IsTrue is false for anything but a JSON true, so the bools need no type test.
    f.EditorOnly = Member(document, "editorOnly").IsTrue();
    f.Speed = static_cast<float>(Member(document, "Speed").GetDouble());
    f.Lives = Member(document, "Lives").GetUint();
    f.Loop = Member(document, "Loop").IsTrue();
    const rapidjson::Value& position = Member(document, "Position");
    // Elements are taken by index, as many as Record holds: 3 for Position and 4 for Rotation.
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        f.Position[i] = static_cast<float>(position[i].GetDouble());
    const rapidjson::Value& rotation = Member(document, "Rotation");
    for (rapidjson::SizeType i = 0; i < 4; ++i)
        f.Rotation[i] = static_cast<float>(rotation[i].GetDouble());
    const rapidjson::Value& name = Member(document, "Name");
    f.Name = Widen(name.GetString(), name.GetStringLength());
    const rapidjson::Value& mesh = Member(document, "Mesh");
    f.Mesh = Widen(mesh.GetString(), mesh.GetStringLength());
    f.Radius = static_cast<float>(Member(document, "Radius").GetDouble());
    f.Height = static_cast<float>(Member(document, "Height").GetDouble());
    f.Group = Member(document, "Group").GetUint();
    f.Ignore = Member(document, "Ignore").GetUint();
    f.StepOffset = static_cast<float>(Member(document, "StepOffset").GetDouble());
    f.Slope = static_cast<float>(Member(document, "Slope").GetDouble());
}
}

int main(int argc, char** argv)
{
    const rapidjson::Document document = Parsed();
    Fields checked, raw;
    bench::Comparison comparison("reading one component record, " + std::to_string(kReads) + " reads per run",
                                 bench::Rounds(argc, argv, 15), kReads / 1000.0, "1,000 reads");
    // Each side starts and stops its own stopwatch around only the read loop. Comparison takes
    // turns between the sides for the given rounds, 15 when --rounds is absent.
    comparison.Side("checked helpers",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        for (int i = 0; i < kReads; ++i)
                            CheckedHelpers(document, checked);
                        watch.Stop();
                    });
    comparison.Side("rapidjson, one look-up each",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        for (int i = 0; i < kReads; ++i)
                            RawRapidJson(document, raw);
                        watch.Stop();
                    });
    comparison.Run();
    comparison.Print();
    // Slope is the last member read, Mesh the last string and Rotation[3] the last array element,
    // so a mismatch shows the sides disagree. Only a message is printed, and the exit code stays
    // 0.
    if (checked.Slope != raw.Slope || checked.Mesh != raw.Mesh || checked.Rotation[3] != raw.Rotation[3])
        std::printf("the two sides read different values\n");
    return 0;
}
