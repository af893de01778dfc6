/*
 * Unwraps GPU-layer objects into their GL names and forwards state calls to the context. A null
 * argument maps to GL's 0 or to no call.
 */
#include "platform/gpu/GpuGLAccess.h"

#include <epoxy/gl.h>

unsigned int GpuGLTexture(const GpuShaderResourceView* pView) { return pView ? pView->GLTexture() : 0; }
unsigned int GpuGLTextureTarget(const GpuShaderResourceView* pView) { return pView ? pView->GLTarget() : 0; }
unsigned int GpuGLSampler(const GpuSamplerState* pSampler) { return pSampler ? pSampler->GLName() : 0; }
unsigned int GpuGLBuffer(const GpuBuffer* pBuffer) { return pBuffer ? pBuffer->GLName() : 0; }
unsigned int GpuGLTextureOf(const GpuTexture2D* pTexture) { return pTexture ? pTexture->GLName() : 0; }

// Both binds use the same unit index. A null view or sampler binds name 0, which clears that
// unit's texture or sampler.
void GpuGLBindTextureUnit(unsigned int unit, const GpuShaderResourceView* pView, const GpuSamplerState* pSampler)
{
    glBindTextureUnit(unit, GpuGLTexture(pView));
    glBindSampler(unit, GpuGLSampler(pSampler));
}

void GpuApplyPipelineState(GpuDeviceContext* pContext)
{
    if (pContext)
        pContext->ApplyPipelineState();
}

// Does nothing for a null context, like GpuApplyPipelineState.
void GpuInvalidateGLState(GpuDeviceContext* pContext)
{
    if (pContext)
        pContext->InvalidateGLState();
}
