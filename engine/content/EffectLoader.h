#pragma once
#include "engine/content/ContentLoader.h"

class Effect;

// Compiles effect files on first request. A file that fails to compile shows
// the compiler's messages in the error box and is tried again next time.
class EffectLoader final : public ContentLoader<Effect>
{
public:
    EffectLoader() : ContentLoader<Effect>("effect") {}

protected:
    Effect* LoadContent(const std::wstring& path) override;
    void Destroy(Effect* pEffect) override;
};
