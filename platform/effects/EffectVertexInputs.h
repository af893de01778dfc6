#pragma once
#include <cstdint>
#include <string>

// GL attribute location of a vertex input, by semantic and index, so that one
// input layout fits every program.
int EffectVertexInputLocation(const std::string& semantic, std::uint32_t index);
