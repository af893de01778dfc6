#pragma once
#include <cstddef>
#include <cstdint>

// One call per input: parse it the way a loader would and throw the result
// away. Shared by the libFuzzer targets and the regression test that replays
// the inputs they found.
void FuzzTwm(const std::uint8_t* pData, std::size_t size);
void FuzzDds(const std::uint8_t* pData, std::size_t size);
void FuzzFnt(const std::uint8_t* pData, std::size_t size);
void FuzzTwpt(const std::uint8_t* pData, std::size_t size);
// The effect front end: the parser over the text as the preprocessor hands
// it on, then the state objects and variable records an effect keeps.
void FuzzFx(const std::uint8_t* pData, std::size_t size);
// The picture decoders behind the texture loader (TGA by name, the others by
// signature).
void FuzzImage(const std::uint8_t* pData, std::size_t size);
