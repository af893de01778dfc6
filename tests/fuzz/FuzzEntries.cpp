#include "tests/fuzz/FuzzEntries.h"

#include "engine/content/BinaryReader.h"
#include "engine/content/MeshFilterLoader.h"
#include "engine/content/SpriteFont.h"
#include "engine/content/SpriteFontLoader.h"
#include "platform/image/DdsImage.h"
#include "platform/image/StbImage.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysTriangleMesh.h"
#include "platform/physics/TwptFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

void FuzzTwm(const std::uint8_t* pData, std::size_t size)
{
    BinaryReader reader;
    reader.OpenMemory(pData, size);
    std::unique_ptr<MeshFilter> mesh(MeshFilterLoader::ReadMesh(reader, L"fuzz.twm"));
    if (!mesh)
        return;
    // Interleave for a layout with every stream, as a material would.
    const std::vector<InputLayoutElement> elements = {
        {VertexSemantic::POSITION, 6, 0, 12},     {VertexSemantic::NORMAL, 6, 0, 12},
        {VertexSemantic::TEXCOORD, 16, 0, 8},     {VertexSemantic::COLOR, 2, 0, 16},
        {VertexSemantic::TANGENT, 2, 0, 16},      {VertexSemantic::BLENDINDICES, 2, 0, 16},
        {VertexSemantic::BLENDWEIGHTS, 2, 0, 16}, {VertexSemantic::BINORMAL, 6, 0, 12}};
    // Large meshes only slow the search down; the refusal of oversized
    // buffers is still reached.
    const std::uint64_t bytes = std::uint64_t(108) * mesh->m_VertexCount;
    if (mesh->m_VertexCount > 4096 && bytes <= MeshFilter::MaxBufferBytes)
        return;
    std::vector<std::uint8_t> data;
    mesh->BuildVertexData(108, elements, data);
}

namespace
{
// What the texture upload relies on when a decoder reports success: one
// subresource per slice and mip, each inside the pixel block. A breach is a
// fault of the decoder, so it stops the run like a sanitizer report.
void CheckImage(HRESULT hr, const ImageData& image)
{
    if (FAILED(hr))
        return;
    bool ok = image.Width > 0 && image.Height > 0 &&
              image.Subresources.size() == static_cast<std::size_t>(image.ArraySize) * image.MipLevels;
    for (const ImageSubresource& sub : image.Subresources)
        ok = ok && sub.Offset <= image.Pixels.size() && image.Pixels.size() - sub.Offset >= sub.SlicePitch &&
             static_cast<std::uint64_t>(sub.RowPitch) * sub.RowCount <= sub.SlicePitch;
    if (!ok)
    {
        std::fprintf(stderr, "decoded image breaks its own layout\n");
        std::abort();
    }
}
}

void FuzzDds(const std::uint8_t* pData, std::size_t size)
{
    ImageData image;
    CheckImage(LoadDdsFromMemory(pData, size, image), image);
}

void FuzzImage(const std::uint8_t* pData, std::size_t size)
{
    ImageData image;
    CheckImage(LoadTgaFromMemory(pData, size, image), image);
    CheckImage(LoadPictureFromMemory(pData, size, image), image);
}

void FuzzFnt(const std::uint8_t* pData, std::size_t size)
{
    BinaryReader reader;
    reader.OpenMemory(pData, size);
    // No page texture: only the reader is under test.
    std::unique_ptr<SpriteFont> font(SpriteFontLoader::ReadFont(reader, L"fuzz/font.fnt", nullptr));
    if (!font)
        return;
    // Every character code a text may hold, the widened bytes included.
    int advance = 0;
    for (std::uint32_t c = 0; c < 0x10000; c += 7)
        advance += font->GetMetric(static_cast<wchar_t>(c)).AdvanceX;
    (void)advance;
}

namespace
{
// Without a callback every refused mesh would print a line.
class QuietPhysErrors final : public PhysErrorCallback
{
public:
    void ReportError(int, const char*, const char*, int) override {}
};
}

void FuzzTwpt(const std::uint8_t* pData, std::size_t size)
{
    QuietPhysErrors quiet;
    PhysErrorCallback* pPrevious = PhysGetErrorCallback();
    PhysSetErrorCallback(&quiet);
    // Both loaders: the triangle mesh builds its search tree, the convex
    // mesh takes the points as they are.
    std::string error;
    std::unique_ptr<PhysTriangleMesh> mesh(TwptFile::CreateMesh(pData, size, error));
    TwptFile::Mesh points;
    if (TwptFile::Read(pData, size, points, error))
        std::unique_ptr<PhysConvexMesh>(PhysConvexMesh::Create(std::move(points.vertices)));
    PhysSetErrorCallback(pPrevious);
}
