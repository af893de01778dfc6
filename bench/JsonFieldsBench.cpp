// Reading a component record through the checked field helpers against the
// same reads straight from rapidjson with no type test. The ratio is what the
// checks cost on the scene-loading road.
#include "game/json/JsonHelpers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
const char* const Record = R"({"id":123456789,"editorOnly":false,"Speed":2.5,"Lives":3,"Loop":true,
"Position":[1.0,2.0,3.0],"Rotation":[0.0,0.0,0.0,1.0],"Name":"Player","Mesh":"Resources/Meshes/Chair.twm",
"Radius":0.3,"Height":2.0,"Group":1,"Ignore":0,"StepOffset":0.5,"Slope":45.0})";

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

rapidjson::Document Parsed()
{
    rapidjson::Document document;
    document.Parse(Record);
    return document;
}

void CheckedHelpers(benchmark::State& state)
{
    const rapidjson::Document document = Parsed();
    Fields f;
    for (auto _ : state)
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
        benchmark::DoNotOptimize(f);
    }
}

std::wstring Widen(const char* text)
{
    std::wstring out;
    for (; *text; ++text)
        out.push_back(static_cast<wchar_t>(static_cast<signed char>(*text)));
    return out;
}

// What the readers would be without any test: rapidjson's own lookups.
void RawRapidJson(benchmark::State& state)
{
    const rapidjson::Document document = Parsed();
    Fields f;
    for (auto _ : state)
    {
        f.Id = document["id"].GetInt();
        f.EditorOnly = document["editorOnly"].IsTrue();
        f.Speed = static_cast<float>(document["Speed"].GetDouble());
        f.Lives = document["Lives"].GetUint();
        f.Loop = document["Loop"].IsTrue();
        for (int i = 0; i < 3; ++i)
            f.Position[i] = static_cast<float>(document["Position"][i].GetDouble());
        for (int i = 0; i < 4; ++i)
            f.Rotation[i] = static_cast<float>(document["Rotation"][i].GetDouble());
        f.Name = Widen(document["Name"].GetString());
        f.Mesh = Widen(document["Mesh"].GetString());
        f.Radius = static_cast<float>(document["Radius"].GetDouble());
        f.Height = static_cast<float>(document["Height"].GetDouble());
        f.Group = document["Group"].GetUint();
        f.Ignore = document["Ignore"].GetUint();
        f.StepOffset = static_cast<float>(document["StepOffset"].GetDouble());
        f.Slope = static_cast<float>(document["Slope"].GetDouble());
        benchmark::DoNotOptimize(f);
    }
}
}

BENCHMARK(CheckedHelpers);
BENCHMARK(RawRapidJson);
BENCHMARK_MAIN();
