#include "engine/app/Logger.h"
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Boxes would block the run; the log has no sink, so it stays quiet.
    Logger::SetMessageBoxPresenter([](const std::wstring&, const std::wstring&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    FuzzFnt(pData, size);
    return 0;
}
