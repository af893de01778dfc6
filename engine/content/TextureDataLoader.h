#pragma once
#include "engine/content/ContentLoader.h"
#include "engine/content/TextureData.h"
#include "engine/core/LevelBudget.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct ImageData;

// DDS, TGA and the common picture formats (PNG, JPEG, BMP, GIF), chosen by
// the extension after the last '.', in any letter case.
class TextureDataLoader final : public ContentLoader<TextureData>
{
public:
    TextureDataLoader() : ContentLoader<TextureData>("texture") {}

    // Creates the texture and its view from a decoded image; null (and the
    // HRESULT report) when the device refuses either.
    static TextureData* CreateTextureData(GpuDevice* pDevice, const ImageData& image);

protected:
    TextureData* LoadContent(const std::wstring& path) override;
    void Destroy(TextureData* pTexture) override { delete pTexture; }
    bool AdmitCached(const std::wstring& path, TextureData& texture) override;

private:
    // Whether a picture of bytes fits what is left of the level's budget;
    // the refusal told when it does not.
    static bool Fits(std::uint64_t bytes, const std::wstring& path);
    // The pictures the current level load has used, each with its share of
    // the load's picture budget (never given back: the cache keeps them).
    std::unordered_map<std::wstring, LevelBudget::Grant>& UsedThisLoad();

    std::unordered_map<std::wstring, LevelBudget::Grant> m_UsedThisLoad;
    std::uint32_t m_UsedLoad = 0;
};
