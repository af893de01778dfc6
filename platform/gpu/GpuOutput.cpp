/*
 * Describes a display by index. The rectangle is either fixed when the output is made or asked of
 * the window layer each time GetDesc runs.
 */
#include "platform/gpu/GpuOutput.h"

#include "platform/gpu/GpuRefusal.h"
#include "platform/window/Window.h"

#include <cwchar>

GpuOutput::GpuOutput(int displayIndex, const GpuRect* pFixedDesktop)
    : m_DisplayIndex(displayIndex),
      m_HasFixedDesktop(pFixedDesktop != nullptr),
      m_FixedDesktop(pFixedDesktop ? *pFixedDesktop : GpuRect{})
{
}

GpuOutput::~GpuOutput() = default;

HRESULT GpuOutput::GetDesc(GpuOutputDesc* pDesc) const
{
    if (!pDesc)
        return GpuRefusalLog::Deviceless().Refuse(GpuRefusal::NullOutPointer);
    *pDesc = {};
    // Display index 0 is named DISPLAY1. swprintf keeps the name within the 32-character array.
    std::swprintf(pDesc->DeviceName, 32, L"\\\\.\\DISPLAY%d", m_DisplayIndex + 1);
    if (m_HasFixedDesktop)
    {
        pDesc->DesktopCoordinates = m_FixedDesktop;
        return S_OK;
    }
    RECT rect;
    // If the window layer cannot measure the display, this returns DXGI_ERROR_NOT_FOUND without a
    // refusal message. The description keeps only the name written above.
    if (!GetDisplayBounds(m_DisplayIndex, &rect))
        return DXGI_ERROR_NOT_FOUND;
    pDesc->DesktopCoordinates = {rect.left, rect.top, rect.right, rect.bottom};
    return S_OK;
}

HRESULT GpuCreateOutput(const GpuRect& desktop, GpuOutput** ppOutput)
{
    if (!ppOutput)
        return GpuRefusalLog::Deviceless().Refuse(GpuRefusal::NullOutPointer);
    *ppOutput = new GpuOutput(0, &desktop);
    return S_OK;
}
