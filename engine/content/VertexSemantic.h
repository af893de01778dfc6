#pragma once
#include <cstdint>
#include <string>

// Vertex attribute flags shared by meshes and input layouts. The OR of a
// layout's flags is its input layout id: a mesh keeps one vertex buffer per id.
namespace VertexSemantic
{
enum Flag : std::uint32_t
{
    POSITION = 1,
    NORMAL = 2,
    COLOR = 4,
    TEXCOORD = 8,
    BINORMAL = 16,
    TANGENT = 32,
    BLENDINDICES = 64,
    BLENDWEIGHTS = 128,
};

// The semantic name of a single flag ("POSITION", ...); empty for anything else.
const std::wstring& GetName(std::uint32_t flag);
// The flag whose name equals the semantic name exactly (case-sensitive), in
// the order POSITION, NORMAL, COLOR, TEXCOORD, TANGENT, BINORMAL,
// BLENDINDICES, BLENDWEIGHTS; 0 when none does.
std::uint32_t FromName(const std::string& semanticName);
}

// One element of an input layout, in signature order.
struct InputLayoutElement
{
    std::uint32_t Semantic = 0; // VertexSemantic flag, 0 when unsupported
    std::uint32_t Format = 0;   // DXGI format number
    std::uint32_t SemanticIndex = 0;
    std::uint32_t Size = 0; // bytes
};
