#pragma once
#include "engine/content/ContentManager.h"

#include <cstdint>

class Effect;
class EffectMatrixVariable;
class EffectScalarVariable;
class EffectShaderResourceVariable;
class EffectVectorVariable;

// Looking effect variables up by name, for materials and the other users of
// effects (particles, the shadow pass).
namespace MaterialVariables
{
// A handle already set is kept. Otherwise the handle becomes the variable of
// that name and kind, or null when the effect has none: then, unless quiet,
// the WARNING "<origin> > '<name>' variable not found!" (origin names the
// class and method, "JumpBoxMaterial::LoadEffectVariables()").
void Find(EffectShaderResourceVariable*& handle, const Effect* pEffect, const wchar_t* origin, const char* name,
          bool quiet = false);
void Find(EffectVectorVariable*& handle, const Effect* pEffect, const wchar_t* origin, const char* name,
          bool quiet = false);
void Find(EffectScalarVariable*& handle, const Effect* pEffect, const wchar_t* origin, const char* name,
          bool quiet = false);
void Find(EffectMatrixVariable*& handle, const Effect* pEffect, const wchar_t* origin, const char* name,
          bool quiet = false);
}

// Handles shared by every instance of one material type, which all draw with
// the one effect the content manager keeps for their path: the first
// instance looks them up, later ones only those still missing. The effect
// they came from is kept with the content manager's generation, so an effect
// loaded anew (after the content was released) starts them afresh instead of
// reusing handles into a freed one, even at the same address.
template <typename THandles>
class SharedVariables
{
public:
    // The handles for pEffect, emptied first when they belong to another.
    THandles& For(const Effect* pEffect)
    {
        if (!Belongs(pEffect))
        {
            m_Handles = THandles{};
            m_pEffect = pEffect;
            m_Generation = ContentManager::GetGeneration();
        }
        return m_Handles;
    }
    // The handles when they belong to pEffect, else null.
    const THandles* Of(const Effect* pEffect) const { return pEffect && Belongs(pEffect) ? &m_Handles : nullptr; }

private:
    bool Belongs(const Effect* pEffect) const
    {
        return pEffect == m_pEffect && m_Generation == ContentManager::GetGeneration();
    }

    const Effect* m_pEffect = nullptr;
    std::uint32_t m_Generation = 0;
    THandles m_Handles{};
};
