#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuTexture2D.h"
#include "platform/window/WindowTypes.h"

class GpuDevice;

constexpr std::uint32_t GPU_USAGE_SHADER_INPUT = 0x10;
constexpr std::uint32_t GPU_USAGE_RENDER_TARGET_OUTPUT = 0x20;

enum class GpuSwapEffect : std::uint32_t
{
    Discard = 0,
    Sequential = 1
};

struct GpuRational
{
    std::uint32_t Numerator = 0;
    std::uint32_t Denominator = 0;
};

struct GpuModeDesc
{
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    GpuRational RefreshRate;
    GpuFormat Format = GpuFormat::UNKNOWN;
    std::uint32_t ScanlineOrdering = 0;
    std::uint32_t Scaling = 0;
};

struct GpuSwapChainDesc
{
    GpuModeDesc BufferDesc;
    GpuSampleDesc SampleDesc;
    std::uint32_t BufferUsage = GPU_USAGE_RENDER_TARGET_OUTPUT;
    std::uint32_t BufferCount = 1;
    HWND OutputWindow = nullptr;
    bool Windowed = true;
    GpuSwapEffect SwapEffect = GpuSwapEffect::Discard;
    std::uint32_t Flags = 0;
};

// Buffer 0 is an offscreen RGBA8 texture (sampleable when the usage asks for
// shader input); Present shows it on the window (row 0 at the top) and
// swaps without waiting for vsync.
class GpuSwapChain final : public GpuObject
{
public:
    // AddRefs the buffer; only index 0 exists.
    HRESULT GetBuffer(std::uint32_t index, GpuTexture2D** ppTexture);
    HRESULT Present(std::uint32_t syncInterval, std::uint32_t flags);
    void GetDesc(GpuSwapChainDesc* pDesc) const { *pDesc = m_Desc; }
    // How many times Present ran.
    std::uint64_t PresentCount() const { return m_PresentCount; }

private:
    friend class GpuFactory;
    GpuSwapChain(GpuDevice* pDevice, const GpuSwapChainDesc& desc);
    ~GpuSwapChain() override;
    HRESULT Initialize();

    GpuDevice* m_pDevice; // referenced
    GpuSwapChainDesc m_Desc;
    GpuTexture2D* m_pBuffer = nullptr;
    std::uint32_t m_PresentSource = 0; // the back end's name for what Present shows
    std::uint64_t m_PresentCount = 0;
};
