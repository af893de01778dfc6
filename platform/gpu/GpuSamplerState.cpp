/*
 * Keeps a sampler's description; destruction deletes the back end's sampler only when one exists
 * and the back end is still alive.
 */
#include "platform/gpu/GpuSamplerState.h"

#include "platform/gpu/GpuBackEnd.h"

GpuSamplerState::GpuSamplerState(std::shared_ptr<GpuContextToken> token, const GpuSamplerDesc& desc) : m_Desc(desc)
{
    m_Token = std::move(token);
}

GpuSamplerState::~GpuSamplerState()
{
    if (m_Native && BackEndAlive())
        m_Token->pBackEnd->DestroySampler(*this);
}
