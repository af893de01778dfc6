#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuFormat.h"

class GpuDepthStencilView;
class GpuDevice;
class GpuDeviceContext;
class GpuRenderTargetView;
class GpuShaderResourceView;
class GpuTexture2D;

struct RenderTargetDesc
{
    int Width = -1;
    int Height = -1;
    bool EnableDepthBuffer = true;
    bool EnableDepthSRV = false;
    bool EnableColorBuffer = true;
    bool EnableColorSRV = false;
    bool GenerateMipMaps = false;
    GpuFormat DepthFormat = GpuFormat::D32_FLOAT;
    GpuFormat ColorFormat = GpuFormat::R8G8B8A8_UNORM;
    // Textures supplied by the caller (the swap chain's buffer). The target
    // takes its own reference; the caller keeps and releases its own.
    GpuTexture2D* ColorBuffer = nullptr;
    GpuTexture2D* DepthBuffer = nullptr;
};

// A colour target and/or a depth-stencil target with optional shader views.
class RenderTarget final
{
public:
    explicit RenderTarget(GpuDevice* pDevice);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Releases what exists, checks and corrects the description (logging,
    // never stopping), then creates the colour and the depth part. Returns
    // the first failing result; what was made before a failure is kept.
    HRESULT Create(RenderTargetDesc desc);
    void CleanUp();

    GpuRenderTargetView* GetRenderTargetView() const { return m_pRenderTargetView; }
    GpuDepthStencilView* GetDepthStencilView() const { return m_pDepthStencilView; }
    // The colour view; logs an ERROR and gives null when none was asked for.
    GpuShaderResourceView* GetShaderResourceView() const;
    GpuShaderResourceView* GetDepthShaderResourceView() const { return m_pDepthShaderResourceView; }
    GpuTexture2D* GetColorTexture() const { return m_pColor; }
    GpuTexture2D* GetDepthTexture() const { return m_pDepth; }
    const RenderTargetDesc& GetDesc() const { return m_Desc; }

    // Colour to the given value (when there is a colour buffer), depth to 1
    // and stencil to 0 (when there is a depth buffer).
    void Clear(GpuDeviceContext* pDeviceContext, const float colorRGBA[4]) const;

    static GpuFormat GetDepthResourceFormat(GpuFormat depthFormat);
    static GpuFormat GetDepthSRVFormat(GpuFormat depthFormat);

private:
    void IsValid(RenderTargetDesc& desc) const;
    HRESULT CreateColor(GpuTexture2D* pSupplied);
    HRESULT CreateDepth(GpuTexture2D* pSupplied);

    RenderTargetDesc m_Desc;
    GpuDevice* m_pDevice;
    GpuRenderTargetView* m_pRenderTargetView = nullptr;
    GpuShaderResourceView* m_pColorShaderResourceView = nullptr;
    GpuShaderResourceView* m_pDepthShaderResourceView = nullptr;
    GpuTexture2D* m_pColor = nullptr;
    GpuDepthStencilView* m_pDepthStencilView = nullptr;
    GpuTexture2D* m_pDepth = nullptr;
};
