#pragma once
#include "platform/effects/EffectVariable.h"

// A texture variable. The effect borrows the view: it must stay alive while
// it is set and a pass using it is applied. Null unbinds.
class EffectShaderResourceVariable : public EffectVariable
{
public:
    using EffectVariable::EffectVariable;

    HRESULT SetResource(GpuShaderResourceView* pResource);
    HRESULT GetResource(GpuShaderResourceView** ppResource) const;
};
