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

#include <optional>

class GpuAdapter;
class GpuDeviceContext;

// The device: creates resources, views and states on one GL 4.5 core context.
// The context lives on a hidden window of its own until a swap chain makes it
// current on the game window, so a device works without any visible window.
// Every Create* call returns an HRESULT and, on success, an object with one
// reference for the caller.
class GpuDevice final : public GpuObject
{
public:
    HRESULT CreateBuffer(const GpuBufferDesc* pDesc, const GpuSubresourceData* pInitialData, GpuBuffer** ppBuffer);
    // pInitialData: one entry per subresource (mip + slice * mipLevels), or null.
    HRESULT CreateTexture2D(const GpuTexture2DDesc* pDesc, const GpuSubresourceData* pInitialData, GpuTexture2D** ppTexture);
    // pDesc may be null: a view of the whole resource in its own format.
    HRESULT CreateShaderResourceView(GpuResource* pResource, const GpuShaderResourceViewDesc* pDesc, GpuShaderResourceView** ppView);
    HRESULT CreateRenderTargetView(GpuResource* pResource, const GpuRenderTargetViewDesc* pDesc, GpuRenderTargetView** ppView);
    HRESULT CreateDepthStencilView(GpuResource* pResource, const GpuDepthStencilViewDesc* pDesc, GpuDepthStencilView** ppView);
    // The signature stands where the original takes shader bytecode: every
    // input it lists must be fed by one of the elements.
    HRESULT CreateInputLayout(const GpuInputElementDesc* pElements, std::uint32_t numElements, const GpuInputSignature* pSignature, GpuInputLayout** ppLayout);
    HRESULT CreateRasterizerState(const GpuRasterizerDesc* pDesc, GpuRasterizerState** ppState);
    HRESULT CreateBlendState(const GpuBlendDesc* pDesc, GpuBlendState** ppState);
    HRESULT CreateDepthStencilState(const GpuDepthStencilDesc* pDesc, GpuDepthStencilState** ppState);
    HRESULT CreateSamplerState(const GpuSamplerDesc* pDesc, GpuSamplerState** ppState);

    GpuFeatureLevel GetFeatureLevel() const { return m_FeatureLevel; }
    // AddRefs the immediate context.
    void GetImmediateContext(GpuDeviceContext** ppContext);

    // Platform-internal.
    void* SdlGLContext() const { return m_pGLContext; }
    void* SdlHiddenWindow() const { return m_pHiddenWindow; }
    const std::shared_ptr<GpuContextToken>& Token() const { return m_Token; }
    // Makes the device's GL context current again (on whatever window it uses).
    void MakeCurrent();
    void SetCurrentWindow(void* pSdlWindow) { m_pCurrentWindow = pSdlWindow; }

private:
    friend HRESULT GpuCreateDevice(GpuAdapter*, GpuDevice**, GpuFeatureLevel*, GpuDeviceContext**);
    GpuDevice() = default;
    ~GpuDevice() override;
    HRESULT Initialize();

    void* m_pHiddenWindow = nullptr;  // SDL_Window*
    void* m_pCurrentWindow = nullptr; // SDL_Window* the context is current on
    void* m_pGLContext = nullptr;     // SDL_GLContext
    GpuDeviceContext* m_pImmediateContext = nullptr;
    GpuFeatureLevel m_FeatureLevel = GpuFeatureLevel::Level_11_0;
    std::uint64_t m_NextViewId = 1;
    bool m_VideoInitialized = false;
};

// Creates the device and its immediate context (both with one reference for
// the caller) and reports the feature level: a GL 4.5 context counts as 11.0.
// pAdapter may be null (display 0). Any out-pointer may be null.
HRESULT GpuCreateDevice(GpuAdapter* pAdapter, GpuDevice** ppDevice, GpuFeatureLevel* pFeatureLevel, GpuDeviceContext** ppContext);

// Tests: the feature level the next devices report, instead of the real one.
void GpuSetFeatureLevelOverride(std::optional<GpuFeatureLevel> level);
