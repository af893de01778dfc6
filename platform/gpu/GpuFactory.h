#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuAdapter.h"
#include "platform/gpu/GpuSwapChain.h"

// Enumerates the adapter and makes swap chains.
class GpuFactory final : public GpuObject
{
public:
    // Adapter 0 only; other indices give DXGI_ERROR_NOT_FOUND.
    HRESULT EnumAdapters(std::uint32_t index, GpuAdapter** ppAdapter);
    HRESULT CreateSwapChain(GpuDevice* pDevice, const GpuSwapChainDesc* pDesc, GpuSwapChain** ppSwapChain);

private:
    friend HRESULT GpuCreateFactory(GpuFactory** ppFactory);
    GpuFactory() = default;
    ~GpuFactory() override = default;
};

HRESULT GpuCreateFactory(GpuFactory** ppFactory);

// Starts loading the graphics driver in the background, so the window and
// the device made next find it loaded. Optional; once per process.
void GpuPrepareDriver();
// Waits until that loading is over. A program that prepared the driver calls
// this before it exits: libraries still loading while the exit handlers run
// can see their own statics torn down under them.
void GpuFinishDriverPreparation();
