// Reading meshes and textures through the engine's checked readers, against a
// plain read of the same bytes (the floor any reader pays).
#include "engine/content/BinaryReader.h"
#include "engine/content/MeshFilterLoader.h"
#include "platform/image/DdsImage.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
// Opening at the end makes tellg give the file's size, so the vector is sized once before seeking
// back and reading everything.
std::vector<std::uint8_t> ReadAll(const char* path)
{
    std::ifstream stream(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.tellg()));
    stream.seekg(0);
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The floor: the whole file read into a fresh vector every iteration and thrown away.
void RawFileRead(benchmark::State& state, const char* path)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(path));
}

// Each iteration opens the reader and parses the mesh anew, so the open is timed too; the
// unique_ptr frees the mesh every time.
void TwmLoad(benchmark::State& state)
{
    for (auto _ : state)
    {
        BinaryReader reader;
        reader.Open(L"Resources/Meshes/Sphere.twm");
        std::unique_ptr<MeshFilter> mesh(MeshFilterLoader::ReadMesh(reader, L"Resources/Meshes/Sphere.twm"));
        benchmark::DoNotOptimize(mesh.get());
    }
}

// The mesh is read once outside the loop; only BuildVertexData is timed, writing into the same
// data vector each iteration.
void TwmInterleave(benchmark::State& state)
{
    BinaryReader reader;
    reader.Open(L"Resources/Meshes/Sphere.twm");
    std::unique_ptr<MeshFilter> mesh(MeshFilterLoader::ReadMesh(reader, L"Resources/Meshes/Sphere.twm"));
    const std::vector<InputLayoutElement> layout = {
        {VertexSemantic::POSITION, 6, 0, 12}, {VertexSemantic::NORMAL, 6, 0, 12}, {VertexSemantic::TEXCOORD, 16, 0, 8}};
    std::vector<std::uint8_t> data;
    for (auto _ : state)
    {
        mesh->BuildVertexData(32, layout, data);
        benchmark::DoNotOptimize(data.data());
    }
}

void DdsLoad(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A fresh ImageData each iteration; the loader's return value is kept live.
        ImageData image;
        benchmark::DoNotOptimize(LoadDdsFromFile("Resources/Textures/Chair_Dark.dds", image));
    }
}
}

// RawFileRead is registered twice, as twm and dds, on the same files the loaders read, so each
// loader can be set against its floor.
BENCHMARK_CAPTURE(RawFileRead, twm, "Resources/Meshes/Sphere.twm");
BENCHMARK(TwmLoad);
BENCHMARK(TwmInterleave);
BENCHMARK_CAPTURE(RawFileRead, dds, "Resources/Textures/Chair_Dark.dds");
BENCHMARK(DdsLoad);
BENCHMARK_MAIN();
