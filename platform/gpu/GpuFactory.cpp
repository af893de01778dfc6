/*
 * Creates the factory, the single adapter and swap chains, and starts or waits on GL driver
 * preloading. Null out-pointers go through the deviceless refusal log, but CreateSwapChain returns
 * DXGI_ERROR_INVALID_CALL for any null argument.
 */
#include "platform/gpu/GpuFactory.h"

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuRefusal.h"
#include "platform/gpu/gl/GlDriverPreload.h"

HRESULT GpuCreateFactory(GpuFactory** ppFactory)
{
    if (!ppFactory)
        return GpuRefusalLog::Deviceless().Refuse(GpuRefusal::NullOutPointer);
    *ppFactory = new GpuFactory;
    return S_OK;
}

void GpuPrepareDriver() { GlDriverPreload::Start(); }
void GpuFinishDriverPreparation() { GlDriverPreload::Wait(); }

HRESULT GpuFactory::EnumAdapters(std::uint32_t index, GpuAdapter** ppAdapter)
{
    if (!ppAdapter)
        return GpuRefusalLog::Deviceless().Refuse(GpuRefusal::NullOutPointer);
    *ppAdapter = nullptr;
    // Only index 0 exists; other indices report not found, with the out-pointer already nulled.
    if (index != 0)
        return DXGI_ERROR_NOT_FOUND;
    *ppAdapter = new GpuAdapter;
    return S_OK;
}

HRESULT GpuFactory::CreateSwapChain(GpuDevice* pDevice, const GpuSwapChainDesc* pDesc, GpuSwapChain** ppSwapChain)
{
    if (!pDevice || !pDesc || !ppSwapChain)
        return DXGI_ERROR_INVALID_CALL;
    *ppSwapChain = nullptr;
    auto* pSwapChain = new GpuSwapChain(pDevice, *pDesc);
    const HRESULT hr = pSwapChain->Initialize();
    // On failure the swap chain is released, and the caller's pointer stays null.
    if (FAILED(hr))
    {
        pSwapChain->Release();
        return hr;
    }
    *ppSwapChain = pSwapChain;
    return S_OK;
}
