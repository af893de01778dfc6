#pragma once
#include "engine/content/ContentLoader.h"
#include "engine/content/TextureData.h"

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
};
