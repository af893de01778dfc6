#include "engine/content/TextureDataLoader.h"

#include "engine/core/LevelBudget.h"
#include "engine/core/Logger.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/image/DdsImage.h"
#include "platform/image/StbImage.h"
#include "platform/strings/WideString.h"

#include <algorithm>
#include <cwctype>

namespace
{
std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}
}

TextureData* TextureDataLoader::LoadContent(const std::wstring& path)
{
    const std::size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos)
    {
        Logger::LogFormat(LogLevel::Error, L"TextureDataLoader::LoadContent() > Invalid File Extensions!\nPath: %ls",
                          path.c_str());
        return nullptr;
    }
    const std::wstring extension = Lower(path.substr(dot + 1));
    const std::string file = ToFileSystemPath(path);
    ImageData image;
    HRESULT hr;
    const wchar_t* origin;
    std::string reason;
    if (extension == L"dds")
    {
        hr = LoadDdsFromFile(file, image, &reason);
        origin = L"TextureDataLoader::LoadContent() > LoadFromDDsFile Failed!";
    }
    else
    {
        const bool tga = extension == L"tga";
        origin = tga ? L"TextureDataLoader::LoadContent() > LoadFromTGAFile Failed!"
                     : L"TextureDataLoader::LoadContent() > LoadFromWICFile Failed!";
        std::vector<std::uint8_t> bytes;
        if (!ReadImageFile(file, bytes, &reason))
            hr = HResultFromWin32(ERROR_FILE_NOT_FOUND);
        // A large picture takes seconds to decode: one that cannot fit the
        // level's budget is refused by its header (one past the limit for a
        // picture is left to the decoder, which names that limit).
        else if (const std::uint64_t claimed = PictureBytesClaimed(bytes.data(), bytes.size());
                 claimed <= ImageLimits::MaxPictureBytes && !Fits(claimed, path))
            return nullptr;
        else
            hr = tga ? LoadTgaFromMemory(bytes.data(), bytes.size(), image, &reason)
                     : LoadPictureFromMemory(bytes.data(), bytes.size(), image, &reason);
    }
    // The origin names the file and the decoder's reason: the code alone
    // does not say which file failed, nor why.
    std::wstring named = std::wstring(origin) + L"\nPath: " + path;
    if (!reason.empty())
        named += L"\n" + WidenBytes(reason);
    if (Logger::LogHResult(hr, named))
        return nullptr;
    // What it holds decoded, mips and slices counted (a DDS decodes by a copy).
    LevelBudget::Grant share =
        LevelBudget::Take(LevelBudget::Kind::PictureBytes, image.Pixels.size(), [&path] { return L"picture " + path; });
    if (!share && !image.Pixels.empty())
        return nullptr;
    TextureData* pTexture = CreateTextureData(m_pDevice, image);
    if (pTexture)
        UsedThisLoad()[path] = std::move(share);
    return pTexture;
}

bool TextureDataLoader::Fits(std::uint64_t bytes, const std::wstring& path)
{
    const std::uint64_t left = LevelBudget::GetLeft(LevelBudget::Kind::PictureBytes);
    if (bytes <= left)
        return true;
    LevelBudget::Refuse(LevelBudget::Kind::PictureBytes, bytes, left, L"picture " + path);
    return false;
}

std::unordered_map<std::wstring, LevelBudget::Grant>& TextureDataLoader::UsedThisLoad()
{
    // The shares of an earlier load belong to a budget that is gone.
    if (m_UsedLoad != LevelBudget::GetLoad())
    {
        m_UsedThisLoad.clear();
        m_UsedLoad = LevelBudget::GetLoad();
    }
    return m_UsedThisLoad;
}

bool TextureDataLoader::AdmitCached(const std::wstring& path, TextureData& texture)
{
    auto& used = UsedThisLoad();
    if (used.contains(path))
        return true;
    // Each load counts every picture it uses, also those an earlier level
    // decoded: a level gets the same pictures whichever level came before,
    // and reloading it never holds more.
    LevelBudget::Grant share = LevelBudget::Take(LevelBudget::Kind::PictureBytes, texture.GetByteSize(),
                                                 [&path] { return L"picture " + path; });
    if (!share && texture.GetByteSize() > 0)
        return false;
    used[path] = std::move(share);
    return true;
}

TextureData* TextureDataLoader::CreateTextureData(GpuDevice* pDevice, const ImageData& image)
{
    GpuTexture2DDesc desc;
    desc.Width = image.Width;
    desc.Height = image.Height;
    desc.MipLevels = image.MipLevels;
    desc.ArraySize = image.ArraySize;
    desc.Format = static_cast<GpuFormat>(image.Format);
    desc.Usage = GpuUsage::Default;
    desc.BindFlags = GPU_BIND_SHADER_RESOURCE;
    desc.MiscFlags = image.IsCube ? GPU_RESOURCE_MISC_TEXTURECUBE : 0;
    std::vector<GpuSubresourceData> initialData(image.Subresources.size());
    for (std::size_t i = 0; i < initialData.size(); ++i)
    {
        const ImageSubresource& sub = image.Subresources[i];
        initialData[i].pSysMem = image.Pixels.data() + sub.Offset;
        initialData[i].SysMemPitch = sub.RowPitch;
        initialData[i].SysMemSlicePitch = sub.SlicePitch;
    }
    GpuTexture2D* pTexture = nullptr;
    HRESULT hr = pDevice ? pDevice->CreateTexture2D(&desc, initialData.data(), &pTexture) : E_POINTER;
    if (Logger::LogHResult(hr, L"TextureDataLoader::LoadContent() > CreateTexture Failed!"))
        return nullptr;

    GpuShaderResourceViewDesc viewDesc;
    viewDesc.Format = GpuFormat::UNKNOWN; // the texture's own
    if (image.IsCube)
    {
        viewDesc.ViewDimension =
            image.ArraySize > 6 ? GpuViewDimension::TextureCubeArray : GpuViewDimension::TextureCube;
        viewDesc.ArraySize = image.ArraySize / 6;
    }
    else
    {
        viewDesc.ViewDimension = image.ArraySize > 1 ? GpuViewDimension::Texture2DArray : GpuViewDimension::Texture2D;
        viewDesc.ArraySize = image.ArraySize;
    }
    viewDesc.MipLevels = image.MipLevels;
    GpuShaderResourceView* pView = nullptr;
    hr = pDevice->CreateShaderResourceView(pTexture, &viewDesc, &pView);
    if (Logger::LogHResult(hr, L"TextureDataLoader::LoadContent() > CreateShaderResourceView Failed!"))
    {
        pTexture->Release();
        return nullptr;
    }
    return new TextureData(pTexture, pView, image.Pixels.size());
}
