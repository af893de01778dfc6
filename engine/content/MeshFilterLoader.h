#pragma once
#include "engine/content/ContentLoader.h"
#include "engine/content/MeshFilter.h"

class BinaryReader;

// Reads .twm files: version bytes 1, 1, then blocks {i8 id, u32 size,
// payload} until id 0. Every count is checked against the bytes left before
// anything is allocated or read; a damaged file gives one WARNING and null.
class MeshFilterLoader final : public ContentLoader<MeshFilter>
{
public:
    MeshFilterLoader() : ContentLoader<MeshFilter>("mesh") {}

    // The file reader alone (no GPU): null on any failure, reported.
    static MeshFilter* ReadMesh(BinaryReader& reader, const std::wstring& path);

protected:
    MeshFilter* LoadContent(const std::wstring& path) override;
    void Destroy(MeshFilter* pMesh) override { delete pMesh; }
};
