#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/errors/HResult.h"

class EffectPass;
class EffectTechniqueRecord;

// Never null: an absent technique is an invalid one, whose passes are invalid.
class EffectTechnique
{
public:
    explicit EffectTechnique(EffectTechniqueRecord* pRecord = nullptr) : m_pRecord(pRecord) {}

    bool IsValid() const { return m_pRecord != nullptr; }
    HRESULT GetDesc(EffectTechniqueDesc* pDesc) const;
    EffectPass* GetPassByIndex(std::uint32_t index) const;
    EffectPass* GetPassByName(const char* name) const;
    // The name the effect was made under (its file's path); "" when invalid.
    const char* GetEffectName() const;

private:
    EffectTechniqueRecord* m_pRecord;
};
