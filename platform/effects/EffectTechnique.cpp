/*
 * Forwards to the technique's record; an invalid technique returns E_FAIL, an empty effect name or
 * the shared invalid pass, so pass lookups never give null.
 */
#include "platform/effects/EffectTechnique.h"

#include "platform/effects/EffectData.h"

namespace
{
// One default-constructed pass returned by every failed lookup.
EffectPass g_InvalidPass;
}

HRESULT EffectTechnique::GetDesc(EffectTechniqueDesc* pDesc) const
{
    if (!m_pRecord || !pDesc)
        return E_FAIL;
    pDesc->Name = m_pRecord->Name.c_str();
    pDesc->Passes = static_cast<std::uint32_t>(m_pRecord->Passes.size());
    return S_OK;
}

const char* EffectTechnique::GetEffectName() const
{
    return m_pRecord && m_pRecord->pOwner ? m_pRecord->pOwner->Name.c_str() : "";
}

EffectPass* EffectTechnique::GetPassByIndex(std::uint32_t index) const
{
    if (!m_pRecord || index >= m_pRecord->Passes.size())
        return &g_InvalidPass;
    return &m_pRecord->Passes[index]->View;
}

EffectPass* EffectTechnique::GetPassByName(const char* name) const
{
    // Linear search by name; with duplicate names the first pass wins.
    if (m_pRecord && name)
        for (const auto& p : m_pRecord->Passes)
            if (p->Name == name)
                return &p->View;
    return &g_InvalidPass;
}
