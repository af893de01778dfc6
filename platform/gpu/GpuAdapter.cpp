/*
 * EnumOutputs refuses a null out-pointer through the deviceless refusal log. It returns only
 * output 0, as a new object each call that the caller must release.
 */
#include "platform/gpu/GpuAdapter.h"

#include "platform/gpu/GpuRefusal.h"

HRESULT GpuAdapter::EnumOutputs(std::uint32_t index, GpuOutput** ppOutput)
{
    if (!ppOutput)
        return GpuRefusalLog::Deviceless().Refuse(GpuRefusal::NullOutPointer);
    *ppOutput = nullptr;
    if (index != 0)
        return DXGI_ERROR_NOT_FOUND;
    *ppOutput = new GpuOutput(0, nullptr);
    return S_OK;
}
