#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/errors/HResult.h"

class GpuDeviceContext;
class EffectPassRecord;

// One pass of a technique: a linked GPU program plus the states it sets.
// Never null; an invalid pass does nothing and returns E_FAIL.
class EffectPass
{
public:
    explicit EffectPass(EffectPassRecord* pRecord = nullptr) : m_pRecord(pRecord) {}

    bool IsValid() const { return m_pRecord != nullptr; }
    HRESULT GetDesc(EffectPassDesc* pDesc) const;

    // The vertex shader's input signature, element by element in declaration
    // order. E_FAIL when the pass is invalid or has no vertex shader.
    HRESULT GetVertexShaderDesc(EffectShaderDesc* pDesc) const;
    HRESULT GetInputSignatureElementDesc(std::uint32_t index, EffectSignatureElement* pDesc) const;

    // Makes this pass current: program, the effect's variable values,
    // textures and samplers, and rasterizer, blend and depth-stencil state.
    // A state the pass does not name is reset to the default, so state from
    // an earlier pass never leaks into this one. flags is unused (0).
    HRESULT Apply(std::uint32_t flags, GpuDeviceContext* pContext);

    // Whether draws of this pass give the same picture in any order (but for
    // exact depth ties): no blending, every colour channel and sample
    // written, the depth tested (less or less-equal) and written, no stencil.
    bool IsOrderFree() const;

private:
    EffectPassRecord* m_pRecord;
};
