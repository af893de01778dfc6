#pragma once
#include "platform/errors/HResult.h"
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

struct GpuOutputDesc
{
    wchar_t DeviceName[32] = {};
    GpuRect DesktopCoordinates; // left, top, right, bottom in desktop pixels
    bool AttachedToDesktop = true;
};

// A display: SDL's display 0 unless a test made it with its own rectangle.
class GpuOutput final : public GpuObject
{
public:
    HRESULT GetDesc(GpuOutputDesc* pDesc) const;

private:
    friend class GpuAdapter;
    friend HRESULT GpuCreateOutput(const GpuRect& desktop, GpuOutput** ppOutput);
    GpuOutput(int displayIndex, const GpuRect* pFixedDesktop);
    ~GpuOutput() override;

    int m_DisplayIndex;
    bool m_HasFixedDesktop;
    GpuRect m_FixedDesktop;
};

// Tests and settings hooks: an output with a given desktop rectangle.
HRESULT GpuCreateOutput(const GpuRect& desktop, GpuOutput** ppOutput);
