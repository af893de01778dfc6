/*
 * libFuzzer hooks: the logger starts with a message-box presenter that shows nothing, and every
 * input reuses one kept scene.
 */
#include "engine/core/Logger.h"
#include "tests/filescene/SceneFuzzBody.h"

namespace
{
void IgnoreBox(const std::wstring&, const std::wstring&) {}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    RunSceneFuzzInput(pData, size, true);
    return 0;
}
