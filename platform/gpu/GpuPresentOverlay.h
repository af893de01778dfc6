#pragma once

// Something drawn over the picture each time a swap chain presents: after
// the back buffer reaches the window, before it is shown (an editing host's
// panels). The window's own framebuffer is bound and the clip origin is GL's
// usual lower left while it runs. Null removes it.
using GpuPresentOverlayFunction = void (*)();
void GpuSetPresentOverlay(GpuPresentOverlayFunction overlay);
GpuPresentOverlayFunction GpuGetPresentOverlay();
