/*
 * An object with no token, or whose device has marked its token dead, reports its back end as
 * gone.
 */
#include "platform/gpu/GpuObject.h"

#include "platform/gpu/GpuInternal.h"

bool GpuObject::BackEndAlive() const { return m_Token && m_Token->Alive; }
