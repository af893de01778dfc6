#pragma once
// The inside of the GPU layer, for its back ends and for the platform layers
// that work beside it: the effects layer binds programs, uniforms and
// texture+sampler pairs itself (and leaves states, targets and vertex input
// to the context). Engine and game code never include this.
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuRefusal.h"

class GpuBackEnd;

// A back end's own name for one of its objects (a GL name on the GL back
// end); 0: none.
using GpuNative = std::uint32_t;

// Liveness of a device's back end, shared by every object the device makes:
// an object released after its device only forgets its native names.
struct GpuContextToken
{
    bool Alive = true;
    GpuDeviceContext* pContext = nullptr; // valid while Alive
    GpuBackEnd* pBackEnd = nullptr;       // valid while Alive
    GpuRefusalLog Refusals;               // the device's, outliving it
};

struct GpuInternal
{
    // The names behind the objects; 0 for null.
    static GpuNative NativeOf(const GpuResource* pResource) { return pResource ? pResource->m_Native : 0; }
    static GpuNative NativeOf(const GpuShaderResourceView* pView) { return pView ? pView->m_Native : 0; }
    static GpuNative NativeOf(const GpuSamplerState* pSampler) { return pSampler ? pSampler->m_Native : 0; }
    static GpuNative NativeOf(const GpuInputLayout* pLayout) { return pLayout ? pLayout->m_Native : 0; }
    static GpuNative NativeOf(const GpuRenderTargetView* pView) { return pView ? pView->m_Native : 0; }
    static GpuNative NativeOf(const GpuDepthStencilView* pView) { return pView ? pView->m_Native : 0; }

    static const std::shared_ptr<GpuContextToken>& Token(const GpuObject& object) { return object.m_Token; }
    // The back end of a live device's object; null once the device is gone.
    static GpuBackEnd* BackEndOf(const GpuObject& object)
    {
        return object.BackEndAlive() ? object.m_Token->pBackEnd : nullptr;
    }
    // Where the object's device records its refusals.
    static GpuRefusalLog& Refusals(const GpuObject& object)
    {
        return object.m_Token ? object.m_Token->Refusals : GpuRefusalLog::Deviceless();
    }
    static GpuBackEnd& BackEnd(const GpuDevice& device) { return *device.m_pBackEnd; }
    // False on the null back end: nothing is drawn, so nothing needs linking.
    static bool DrawsPixels(const GpuDevice& device);
    // A swap chain's buffer (see GpuBackEnd::CreatePresentBuffer).
    static HRESULT CreatePresentBuffer(GpuDevice& device, const GpuTexture2DDesc& desc, GpuTexture2D** ppTexture);

    // Pushes the context's pending framebuffer, viewport, rasterizer, blend,
    // depth-stencil and vertex-input state to the back end before the caller
    // draws itself.
    static void ApplyPipelineState(GpuDeviceContext* pContext);
    // The back end's state was changed behind the context's back (and the
    // contents of targets too, as by a caller drawing itself).
    static void InvalidateState(GpuDeviceContext* pContext);
    // Only GL's bindings and switches were changed (the swap chain's blit).
    static void InvalidateBindings(GpuDeviceContext* pContext);
    // Bindings made through the context, skipped when the back end already
    // has them.
    static void UseProgram(GpuDeviceContext* pContext, GpuNative program);
    static void BindTextureUnit(GpuDeviceContext* pContext, std::uint32_t unit, GpuNative texture, GpuNative sampler);
    // Something wrote the texture (a clear of it can no longer be skipped).
    static void NoteWrite(GpuTexture2D* pTexture)
    {
        if (pTexture)
            ++pTexture->m_Writes;
    }
    // A program is being deleted, so a new one given the same name is bound again.
    static void ForgetProgram(GpuDeviceContext* pContext, GpuNative program);
};
