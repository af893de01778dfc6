#pragma once
#include <cstddef>
#include <cstdint>

// One fuzz input: read as a scene file (then a frame and a write of every
// object), then its "GameObject" read as a prefab instance while the scene
// is loaded (then a frame). Shared by the fuzzer and the replay test.
void RunSceneFuzzInput(const std::uint8_t* pData, std::size_t size, bool keepScene);
