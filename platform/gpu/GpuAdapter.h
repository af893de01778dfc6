#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuOutput.h"

// The one adapter: the GL driver behind SDL's video subsystem.
class GpuAdapter final : public GpuObject
{
public:
    // Output 0 is SDL display 0; other indices give DXGI_ERROR_NOT_FOUND.
    HRESULT EnumOutputs(std::uint32_t index, GpuOutput** ppOutput);

private:
    friend class GpuFactory;
    GpuAdapter() = default;
    ~GpuAdapter() override = default;
};
