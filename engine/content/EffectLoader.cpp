#include "engine/content/EffectLoader.h"

#include "engine/content/ContentPath.h"
#include "engine/core/Logger.h"
#include "platform/effects/Effect.h"
#include "platform/strings/WideString.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// An effect without a technique compiles (an empty file does), but nothing
// can draw with it: every user would fail later without naming the file.
Effect* RefuseWithoutTechnique(Effect* pEffect, const std::wstring& path)
{
    EffectDesc desc;
    if (SUCCEEDED(pEffect->GetDesc(&desc)) && desc.Techniques > 0)
        return pEffect;
    delete pEffect;
    std::error_code error;
    const bool empty = std::filesystem::file_size(ToFileSystemPath(path), error) == 0 && !error;
    Logger::LogError(std::wstring(empty ? L"EffectLoader: The effect file is empty!"
                                        : L"EffectLoader: The effect file has no technique!") +
                     L"\nPath: " + path);
    return nullptr;
}
}

Effect* EffectLoader::LoadContent(const std::wstring& path)
{
    Effect* pEffect = nullptr;
    std::string errors;
    const HRESULT hr = Effect::CreateFromFile(path, m_pDevice, &pEffect, &errors);
    if (SUCCEEDED(hr))
    {
        // What compiled with warnings (an include found in other letter case,
        // a vector argument taken for a scalar).
        if (!errors.empty())
            Logger::LogWarning(WidenBytes(errors));
        return RefuseWithoutTechnique(pEffect, path);
    }
    if (!errors.empty())
    {
        // Compile errors go to standard error in full as well as to the log,
        // where a developer reading the console sees them; the names in
        // them, as in every log line, with their control characters escaped.
        const std::string shown = ToUtf8(VisibleText(WidenBytes(errors)));
        std::fwrite(shown.data(), 1, shown.size(), stderr);
        Logger::LogError(WidenBytes(errors));
        return nullptr;
    }
    Logger::LogHResult(hr, L"EffectLoader: Failed to CreateEffectFromFile!\nPath: " + path);
    return nullptr;
}

void EffectLoader::Destroy(Effect* pEffect) { delete pEffect; }
