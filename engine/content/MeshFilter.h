#pragma once
#include "engine/content/VertexSemantic.h"
#include "platform/math/XMath.h"

#include <cstdint>
#include <string>
#include <vector>

class GpuBuffer;
class GpuDevice;
struct SceneContext;

struct AnimationKey
{
    float Tick = 0.0f;
    std::vector<XMFLOAT4X4> BoneTransforms; // one per bone, row-major as stored
};

struct AnimationClip
{
    std::wstring Name;
    float Duration = 0.0f; // ticks
    float TicksPerSecond = 0.0f;
    std::vector<AnimationKey> Keys;
};

// One interleaved vertex buffer of a mesh, for one input layout id.
struct VertexBufferInformation
{
    std::vector<std::uint8_t> VertexData; // CPU copy, kept with the entry
    GpuBuffer* pVertexBuffer = nullptr;   // null when the GPU refused it
    std::uint32_t BufferSize = 0;
    std::uint32_t VertexStride = 0;
    std::uint32_t VertexCount = 0;
    std::uint32_t IndexCount = 0;
    std::uint32_t InputLayoutID = 0;
};

// A mesh read from a .twm file: its vertex streams kept apart, interleaved on
// demand into one vertex buffer per input layout id.
class MeshFilter final
{
public:
    MeshFilter() = default;
    ~MeshFilter();
    MeshFilter(const MeshFilter&) = delete;
    MeshFilter& operator=(const MeshFilter&) = delete;

    int GetVertexBufferIndex(std::uint32_t inputLayoutId) const;
    const VertexBufferInformation& GetVertexBufferInformation(int index) const { return m_VertexBuffers[index]; }
    std::size_t GetVertexBufferCount() const { return m_VertexBuffers.size(); }

    // Appends the entry for the layout id unless one exists. A missing stream
    // (or one shorter than the vertex count) is filled with its default value
    // and reported once per built buffer.
    void BuildVertexBuffer(const SceneContext& sceneContext, std::uint32_t inputLayoutId, std::uint32_t layoutSize,
                           const std::vector<InputLayoutElement>& elements);
    void BuildVertexBuffer(GpuDevice* pDevice, std::uint32_t inputLayoutId, std::uint32_t layoutSize,
                           const std::vector<InputLayoutElement>& elements);
    // The interleaving alone: false (with the allocation WARNING) when the
    // buffer would be empty-sized by overflow or beyond what a buffer may hold.
    bool BuildVertexData(std::uint32_t layoutSize, const std::vector<InputLayoutElement>& elements,
                         std::vector<std::uint8_t>& data) const;

    // The 32-bit index buffer, built once (by the first model that uses the
    // mesh) over the indices present, at most the index count.
    bool BuildIndexBuffer(GpuDevice* pDevice);
    GpuBuffer* GetIndexBuffer() const { return m_pIndexBuffer; }
    // Indices a draw may use: the index count, or fewer when the list is short.
    std::uint32_t GetDrawIndexCount() const;

    // The box around every position (centre and half extents, mesh space),
    // worked out on first use; a mesh without positions has an empty box at
    // the origin.
    const XMFLOAT3& GetBoundsCentre() const;
    const XMFLOAT3& GetBoundsExtents() const;

    bool HasElement(std::uint32_t semantic) const { return (m_HasElement & semantic) != 0; }
    std::uint32_t GetVertexCount() const { return m_VertexCount; }
    std::uint32_t GetIndexCount() const { return m_IndexCount; }
    const std::wstring& GetMeshName() const { return m_MeshName; }
    const std::vector<AnimationClip>& GetAnimationClips() const { return m_AnimationClips; }
    bool HasAnimations() const { return m_HasAnimations; }

    // Largest vertex or index buffer built, in bytes.
    static constexpr std::size_t MaxBufferBytes = 128u * 1024u * 1024u;

    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_IndexCount = 0;
    std::uint32_t m_TexCoordCount = 0;
    std::uint32_t m_HasElement = 0;
    std::vector<XMFLOAT3> m_Positions;
    std::vector<XMFLOAT3> m_Normals;
    std::vector<XMFLOAT3> m_Tangents;
    std::vector<XMFLOAT3> m_Binormals;
    std::vector<XMFLOAT2> m_TexCoords;
    std::vector<XMFLOAT4> m_Colors;
    std::vector<XMFLOAT4> m_BlendIndices;
    std::vector<XMFLOAT4> m_BlendWeights;
    std::vector<AnimationClip> m_AnimationClips;
    bool m_HasAnimations = false;
    std::vector<std::uint32_t> m_Indices;
    std::vector<VertexBufferInformation> m_VertexBuffers;
    GpuBuffer* m_pIndexBuffer = nullptr;
    std::wstring m_MeshName;

private:
    void UpdateBounds() const;
    mutable XMFLOAT3 m_BoundsCentre{};
    mutable XMFLOAT3 m_BoundsExtents{};
    // Positions and vertex count the box was made for.
    mutable std::size_t m_BoundsPositions = ~std::size_t{0};
    mutable std::uint32_t m_BoundsVertices = 0;
};
