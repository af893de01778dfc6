/*
 * Interleaves a mesh's separate vertex streams into one byte block per input layout, and works out
 * the mesh's bounding box. BuildVertexData walks the layout's elements in order for every vertex,
 * copying each stream's value at a running offset, or the stream's default when the mesh lacks it,
 * and clipping every copy to the vertex's stride. UpdateBounds computes the box on demand and
 * computes it again only when the position count or the vertex count has changed. The destructor
 * releases the vertex buffers and the index buffer.
 */
#include "engine/content/MeshFilter.h"

#include "engine/core/Logger.h"
#include "platform/gpu/GpuBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// One stream seen as raw values: where they are, how many, how big each is.
struct StreamView
{
    const void* pData = nullptr;
    std::size_t Count = 0;
    std::size_t ValueSize = 0;
    // Value copied for a vertex the stream does not cover; both defaults hold four floats, as many
    // as the widest stream value.
    const float* pDefault = nullptr;
};

const float ZeroValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
// Opaque red: r 1, g 0, b 0, a 1.
const float DefaultColor[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// The four-component 32-bit formats a layout builds: float, uint, sint.
constexpr std::uint32_t kFloat4Format = 2, kUInt4Format = 3, kSInt4Format = 4;

bool IsFourComponentFormat(std::uint32_t format)
{
    return format == kFloat4Format || format == kUInt4Format || format == kSInt4Format;
}

// 1 in the component's own type: 1.0f, or the integer 1.
void WriteOne(std::uint32_t format, std::uint8_t* pComponent)
{
    const float one = 1.0f;
    const std::uint32_t integerOne = 1;
    // The bits are copied, not converted: the 4 bytes of 1.0f for the float format, of the integer
    // 1 for the signed and unsigned ones.
    std::memcpy(pComponent, format == kFloat4Format ? static_cast<const void*>(&one) : &integerOne, 4);
}

template <class V>
StreamView View(const std::vector<V>& values, const float* pDefault)
{
    return {values.data(), values.size(), sizeof(V), pDefault};
}

bool GetStream(const MeshFilter& mesh, std::uint32_t flag, StreamView& view)
{
    switch (flag)
    {
    case VertexSemantic::POSITION: view = View(mesh.m_Positions, ZeroValue); return true;
    case VertexSemantic::NORMAL: view = View(mesh.m_Normals, ZeroValue); return true;
    case VertexSemantic::COLOR: view = View(mesh.m_Colors, DefaultColor); return true;
    case VertexSemantic::TEXCOORD: view = View(mesh.m_TexCoords, ZeroValue); return true;
    case VertexSemantic::BINORMAL: view = View(mesh.m_Binormals, ZeroValue); return true;
    case VertexSemantic::TANGENT: view = View(mesh.m_Tangents, ZeroValue); return true;
    case VertexSemantic::BLENDINDICES: view = View(mesh.m_BlendIndices, ZeroValue); return true;
    case VertexSemantic::BLENDWEIGHTS: view = View(mesh.m_BlendWeights, ZeroValue); return true;
    // A semantic with no stream here leaves the view untouched, and the caller marks the element
    // unknown.
    default: return false;
    }
}
}

int MeshFilter::GetVertexBufferIndex(std::uint32_t inputLayoutId) const
{
    // Returns the position in m_VertexBuffers of the entry built for this layout id, or -1 when
    // there is none.
    for (std::size_t i = 0; i < m_VertexBuffers.size(); ++i)
        if (m_VertexBuffers[i].InputLayoutID == inputLayoutId)
            return static_cast<int>(i);
    return -1;
}

bool MeshFilter::BuildVertexData(std::uint32_t layoutSize, const std::vector<InputLayoutElement>& elements,
                                 std::vector<std::uint8_t>& data) const
{
    // Sized in 64 bits: a large vertex count times the stride must not wrap
    // into a small allocation that the loop below then overruns.
    const std::uint64_t total = static_cast<std::uint64_t>(layoutSize) * m_VertexCount;
    // Above MaxBufferBytes (134,217,728 bytes) nothing is allocated. Example: stride 64 with
    // 3,000,000 vertices is 192,000,000 bytes, so the build is refused.
    bool allocated = total <= MaxBufferBytes;
    if (allocated)
    {
        try
        {
            // Zero-filled, so bytes that no element writes stay zero.
            data.assign(static_cast<std::size_t>(total), 0);
        }
        catch (const std::bad_alloc&)
        {
            allocated = false;
        }
    }
    if (!allocated)
    {
        data.clear();
        Logger::LogWarning(L"MeshFilter::BuildVertexBuffer() > Failed to allocate the required memory!");
        return false;
    }

    // Streams are looked up once per element, not once per vertex.
    std::vector<StreamView> views(elements.size());
    std::vector<bool> isKnown(elements.size());
    for (std::size_t e = 0; e < elements.size(); ++e)
        isKnown[e] = GetStream(*this, elements[e].Semantic, views[e]);

    // Bit set of semantics already warned about, so each missing stream is reported once per
    // build.
    std::uint32_t warned = 0;
    bool reportedUnsupported = false;
    for (std::uint32_t v = 0; v < m_VertexCount; ++v)
    {
        std::uint8_t* pVertex = data.data() + static_cast<std::size_t>(v) * layoutSize;
        std::size_t offset = 0;
        for (std::size_t e = 0; e < elements.size(); ++e)
        {
            const InputLayoutElement& element = elements[e];
            // Elements never write past their vertex, whatever sizes they claim.
            const std::size_t room = offset < layoutSize ? layoutSize - offset : 0;
            const std::size_t size = std::min<std::size_t>(element.Size, room);
            if (!isKnown[e])
            {
                // One line per build: a box per vertex would stall the game,
                // and the layout builder has named the semantic in its box.
                if (!reportedUnsupported)
                    Logger::LogWarning(L"MeshFilter::BuildVertexBuffer() > Unsupported SemanticType!");
                reportedUnsupported = true;
            }
            else
            {
                const StreamView& view = views[e];
                // A stream shorter than the vertex count supplies the early vertices only; the
                // later ones get the default.
                const bool present = HasElement(element.Semantic) && v < view.Count;
                if (!present && !(warned & element.Semantic))
                {
                    warned |= element.Semantic;
                    Logger::LogFormat(
                        LogLevel::Warning,
                        L"MeshFilter::BuildVertexBuffer > Mesh \"%ls\" has no vertex %ls data, using a default value!",
                        m_MeshName.c_str(), VertexSemantic::GetName(element.Semantic).c_str());
                }
                const void* pSource = present ? static_cast<const std::uint8_t*>(view.pData) + v * view.ValueSize
                                              : static_cast<const void*>(view.pDefault);
                // Only the smaller of the slot and the stream value is copied. Example: a 12-byte
                // position into a 16-byte float4 slot copies 12 bytes, so the w at offset 12 is
                // then set to 1.0f.
                const std::size_t copied = std::min(size, view.ValueSize);
                std::memcpy(pVertex + offset, pSource, copied);
                // As the input assembler reads a short value: missing
                // components are 0, a missing w is 1.
                if (IsFourComponentFormat(element.Format) && copied < 16 && size >= 16)
                    WriteOne(element.Format, pVertex + offset + 12);
            }
            // The offset advances by the declared size, not the clipped one, so each element keeps
            // its place in the layout.
            offset += element.Size;
        }
    }
    return true;
}

const XMFLOAT3& MeshFilter::GetBoundsCentre() const
{
    UpdateBounds();
    return m_BoundsCentre;
}

const XMFLOAT3& MeshFilter::GetBoundsExtents() const
{
    UpdateBounds();
    return m_BoundsExtents;
}

void MeshFilter::UpdateBounds() const
{
    // m_BoundsPositions starts at all ones, which no position count equals, so the first call
    // always computes.
    if (m_BoundsPositions == m_Positions.size() && m_BoundsVertices == m_VertexCount)
        return;
    m_BoundsPositions = m_Positions.size();
    m_BoundsVertices = m_VertexCount;
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    // Vertices without a position are drawn at the origin (the stream's default).
    bool any = m_Positions.size() < m_VertexCount;
    for (const XMFLOAT3& p : m_Positions)
    {
        const float v[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i)
        {
            // When the origin does not count, the first position seeds low and high directly.
            low[i] = any ? std::min(low[i], v[i]) : v[i];
            high[i] = any ? std::max(high[i], v[i]) : v[i];
        }
        any = true;
    }
    // With no positions and no vertices, low and high stay zero, so centre and extents are both
    // zero.
    m_BoundsCentre = XMFLOAT3(0.5f * (low[0] + high[0]), 0.5f * (low[1] + high[1]), 0.5f * (low[2] + high[2]));
    m_BoundsExtents = XMFLOAT3(0.5f * (high[0] - low[0]), 0.5f * (high[1] - low[1]), 0.5f * (high[2] - low[2]));
}

std::uint32_t MeshFilter::GetDrawIndexCount() const
{
    // Example: an index count of 36 with only 30 indices read gives 30.
    return static_cast<std::uint32_t>(std::min<std::size_t>(m_IndexCount, m_Indices.size()));
}

MeshFilter::~MeshFilter()
{
    for (VertexBufferInformation& entry : m_VertexBuffers)
        GpuSafeRelease(entry.pVertexBuffer);
    GpuSafeRelease(m_pIndexBuffer);
}
