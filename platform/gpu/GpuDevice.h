#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuBlendState.h"
#include "platform/gpu/GpuBuffer.h"
#include "platform/gpu/GpuDepthStencilState.h"
#include "platform/gpu/GpuDepthStencilView.h"
#include "platform/gpu/GpuInputLayout.h"
#include "platform/gpu/GpuInputSignature.h"
#include "platform/gpu/GpuRasterizerState.h"
#include "platform/gpu/GpuRenderTargetView.h"
#include "platform/gpu/GpuSamplerState.h"
#include "platform/gpu/GpuShaderResourceView.h"
#include "platform/gpu/GpuTexture2D.h"
#include "platform/gpu/GpuTypes.h"

#include <memory>
#include <optional>

class GpuAdapter;
class GpuBackEnd;
class GpuDeviceContext;

// Which back end a device runs on: OpenGL 4.5, or the null back end, which
// accepts every valid call and draws nothing (no display, no GL).
enum class GpuDriverType
{
    Hardware,
    Null,
};

// The device: creates resources, views and states. On the GL back end its
// context lives on a hidden window of its own until a swap chain makes it
// current on the game window, so a device works without any visible window.
// Every Create* call returns an HRESULT and, on success, an object with one
// reference for the caller.
class GpuDevice final : public GpuObject
{
public:
    HRESULT CreateBuffer(const GpuBufferDesc* pDesc, const GpuSubresourceData* pInitialData, GpuBuffer** ppBuffer);
    // pInitialData: one entry per subresource (mip + slice * mipLevels), or null.
    HRESULT CreateTexture2D(const GpuTexture2DDesc* pDesc, const GpuSubresourceData* pInitialData,
                            GpuTexture2D** ppTexture);
    // pDesc may be null: a view of the whole resource in its own format.
    HRESULT CreateShaderResourceView(GpuResource* pResource, const GpuShaderResourceViewDesc* pDesc,
                                     GpuShaderResourceView** ppView);
    HRESULT CreateRenderTargetView(GpuResource* pResource, const GpuRenderTargetViewDesc* pDesc,
                                   GpuRenderTargetView** ppView);
    HRESULT CreateDepthStencilView(GpuResource* pResource, const GpuDepthStencilViewDesc* pDesc,
                                   GpuDepthStencilView** ppView);
    // The signature lists the vertex inputs of the shader the layout feeds:
    // every input it lists must be fed by one of the elements.
    HRESULT CreateInputLayout(const GpuInputElementDesc* pElements, std::uint32_t numElements,
                              const GpuInputSignature* pSignature, GpuInputLayout** ppLayout);
    HRESULT CreateRasterizerState(const GpuRasterizerDesc* pDesc, GpuRasterizerState** ppState);
    HRESULT CreateBlendState(const GpuBlendDesc* pDesc, GpuBlendState** ppState);
    HRESULT CreateDepthStencilState(const GpuDepthStencilDesc* pDesc, GpuDepthStencilState** ppState);
    HRESULT CreateSamplerState(const GpuSamplerDesc* pDesc, GpuSamplerState** ppState);

    GpuFeatureLevel GetFeatureLevel() const { return m_FeatureLevel; }
    GpuDriverType GetDriverType() const { return m_DriverType; }
    // AddRefs the immediate context.
    void GetImmediateContext(GpuDeviceContext** ppContext);

private:
    friend struct GpuInternal;
    friend HRESULT GpuCreateDevice(GpuAdapter*, GpuDriverType, GpuDevice**, GpuFeatureLevel*, GpuDeviceContext**);
    explicit GpuDevice(GpuDriverType driverType);
    ~GpuDevice() override;
    HRESULT Initialize();
    HRESULT UploadInitialData(GpuTexture2D* pTexture, const GpuSubresourceData* pInitialData);
    HRESULT CreateTexture2D(const GpuTexture2DDesc* pDesc, const GpuSubresourceData* pInitialData,
                            GpuTexture2D** ppTexture, bool presentBuffer);

    std::unique_ptr<GpuBackEnd> m_pBackEnd;
    GpuDeviceContext* m_pImmediateContext = nullptr;
    GpuDriverType m_DriverType;
    GpuFeatureLevel m_FeatureLevel = GpuFeatureLevel::Level_11_0;
    std::uint64_t m_NextViewId = 1;
};

// Creates the device and its immediate context (both with one reference for
// the caller) and reports the feature level: a GL 4.5 context counts as 11.0,
// and so does the null back end. pAdapter may be null (display 0). Any
// out-pointer may be null.
HRESULT GpuCreateDevice(GpuAdapter* pAdapter, GpuDriverType driverType, GpuDevice** ppDevice,
                        GpuFeatureLevel* pFeatureLevel, GpuDeviceContext** ppContext);
// The same on the hardware (GL) back end.
HRESULT GpuCreateDevice(GpuAdapter* pAdapter, GpuDevice** ppDevice, GpuFeatureLevel* pFeatureLevel,
                        GpuDeviceContext** ppContext);

// Tests: while one lives, new devices report this feature level instead of
// the real one; the override it replaced comes back when it goes.
class GpuFeatureLevelOverride
{
public:
    explicit GpuFeatureLevelOverride(GpuFeatureLevel level);
    ~GpuFeatureLevelOverride();
    GpuFeatureLevelOverride(const GpuFeatureLevelOverride&) = delete;
    GpuFeatureLevelOverride& operator=(const GpuFeatureLevelOverride&) = delete;

private:
    std::optional<GpuFeatureLevel> m_Previous;
};
