#include "engine/app/Logger.h"
#include "platform/physics/PhysErrors.h"
#include "tests/fuzz/FuzzEntries.h"

namespace
{
// Without a callback every refused mesh would print a line.
class QuietPhysErrors final : public PhysErrorCallback
{
public:
    void ReportError(int, const char*, const char*, int) override {}
};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Boxes would block the run; the log has no sink, so it stays quiet.
    Logger::SetMessageBoxPresenter([](const std::wstring&, const std::wstring&) {});
    static QuietPhysErrors quiet;
    PhysSetErrorCallback(&quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    FuzzTwpt(pData, size);
    return 0;
}
