#include "engine/core/Logger.h"
#include "tests/fuzz/FuzzEntries.h"

// One libFuzzer target per entry of FuzzEntries.h; the build names the entry
// in TARNWICK_FUZZ_ENTRY.

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Boxes would block the run; the log has no sink, so it stays quiet.
    Logger::SetMessageBoxPresenter([](const std::wstring&, const std::wstring&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    TARNWICK_FUZZ_ENTRY(pData, size);
    return 0;
}
