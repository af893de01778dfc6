/*
 * Binds the scanline effect's three scalars and writes the public settings into them before each
 * draw. A variable the effect lacks keeps a null handle, logs a warning on each lookup and is not
 * written.
 */
#include "gameplay/posteffects/PostScanline.h"

#include "engine/core/Logger.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectVariable.h"

PostScanline::PostScanline() : PostProcessingMaterial(L"./Resources/Effects/Post/Scanline.fx", 50) {}

void PostScanline::LoadEffectVariables()
{
    // Looks up a handle only while it is still null, so a handle already found is kept when
    // variables are loaded again.
    const auto find = [this](EffectScalarVariable*& pHandle, const char* name, const wchar_t* wideName)
    {
        if (pHandle)
            return;
        EffectScalarVariable* pVariable = m_pEffect->GetVariableByName(name)->AsScalar();
        if (pVariable && pVariable->IsValid())
            pHandle = pVariable;
        else
            Logger::LogWarning(std::wstring(L"PostScanline::LoadEffectVariables() > '") + wideName +
                               L"' variable not found!");
    };
    find(m_pNumScanlinesVariable, "gNumScanlines", L"gNumScanlines");
    find(m_pIntensityVariable, "gIntensity", L"gIntensity");
    find(m_pSmoothnessVariable, "gSmoothness", L"gSmoothness");
}

void PostScanline::UpdateEffectVariables(RenderTarget*)
{
    if (m_pNumScanlinesVariable)
        m_pNumScanlinesVariable->SetFloat(m_Scanlines);
    if (m_pIntensityVariable)
        m_pIntensityVariable->SetFloat(m_Intensity);
    if (m_pSmoothnessVariable)
        m_pSmoothnessVariable->SetFloat(m_Smoothnes);
}
