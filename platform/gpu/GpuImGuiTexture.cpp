/*
 * Turns a view's back-end name into the pointer-sized id ImGui carries, widening it through
 * uintptr_t.
 */
#include "platform/gpu/GpuImGuiTexture.h"

#include "platform/gpu/GpuInternal.h"

#include <cstdint>

void* GpuImGuiTextureId(const GpuShaderResourceView* pView)
{
    return pView ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(GpuInternal::NativeOf(pView))) : nullptr;
}
