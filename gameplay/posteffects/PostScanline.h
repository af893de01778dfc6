/*
 * Declares the scanline post effect. Its inspector reads and writes the three public settings, and
 * UpdateEffectVariables copies them into the effect on each draw.
 */
#pragma once
#include "engine/graphics/PostProcessingMaterial.h"

class EffectScalarVariable;

// CRT-style scanlines over the whole image.
class PostScanline final : public PostProcessingMaterial
{
public:
    PostScanline();

    float m_Scanlines = 80.0f;
    float m_Intensity = 0.1f;
    float m_Smoothnes = 0.2f;

protected:
    void LoadEffectVariables() override;
    void UpdateEffectVariables(RenderTarget* pPreviousTarget) override;

private:
    // These stay null while not found, and UpdateEffectVariables then skips that setting.
    EffectScalarVariable* m_pNumScanlinesVariable = nullptr;
    EffectScalarVariable* m_pIntensityVariable = nullptr;
    EffectScalarVariable* m_pSmoothnessVariable = nullptr;
};
