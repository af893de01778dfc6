#include "engine/content/EffectLoader.h"

#include "engine/app/Logger.h"
#include "platform/effects/Effect.h"
#include "platform/strings/WideString.h"

#include <cstdio>

Effect* EffectLoader::LoadContent(const std::wstring& path)
{
    Effect* pEffect = nullptr;
    std::string errors;
    const HRESULT hr = Effect::CreateFromFile(path, m_pDevice, &pEffect, &errors);
    if (SUCCEEDED(hr))
        return pEffect;
    if (!errors.empty())
    {
        // The debugger channel of the original platform is standard error here.
        std::fwrite(errors.data(), 1, errors.size(), stderr);
        Logger::LogError(WidenBytes(errors));
        return nullptr;
    }
    Logger::LogHResult(hr, L"EffectLoader: Failed to CreateEffectFromFile!\nPath: " + path);
    return nullptr;
}

void EffectLoader::Destroy(Effect* pEffect) { delete pEffect; }
