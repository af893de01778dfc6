#pragma once
#include <cstdint>

// One process-wide table from vertex semantics to GL attribute locations.
// Every vertex shader is linked with its inputs at these locations and every
// input layout feeds them, so a layout made for one program fits any other.
//   POSITION0 0, NORMAL0 1, COLOR0 2, TEXCOORD0..7 3..10, BINORMAL0 11,
//   TANGENT0 12, BLENDINDICES0 13, BLENDWEIGHT0 (or BLENDWEIGHTS0) 14.
// Any other semantic/index takes the spare location 15; a program or layout
// with two such inputs can't be matched (GpuVertexInputSpareLocation).
// System values ("SV_...") are not attributes: -1. Names are case-insensitive.
constexpr int GpuVertexInputSpareLocation = 15;
constexpr int GpuVertexInputLocationCount = 16;

int GpuVertexInputLocation(const char* semanticName, std::uint32_t semanticIndex);
