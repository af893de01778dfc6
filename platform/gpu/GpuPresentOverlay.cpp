/*
 * Holds one process-wide overlay callback. Setting a new one replaces the old, and null clears it.
 */
#include "platform/gpu/GpuPresentOverlay.h"

namespace
{
GpuPresentOverlayFunction g_pOverlay = nullptr;
}

void GpuSetPresentOverlay(GpuPresentOverlayFunction overlay) { g_pOverlay = overlay; }

GpuPresentOverlayFunction GpuGetPresentOverlay() { return g_pOverlay; }
