/*
 * Finds the effect's variables by name once, storing them in this instance's own handle pointers,
 * then on each draw pushes current values through whichever handles were found, so a variable the
 * effect lacks is simply skipped. LoadEffectVariables must run before UpdateEffectVariables, or
 * every handle is still null and nothing is set. The colour is chosen per drawn model, while the
 * textures and flags come from the material and the screen size from the app settings. The
 * protected constructor lets a derived material bring its own effect file with the same variables.
 */
#include "gameplay/materials/ColorMultiplierMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/MaterialVariables.h"
#include "engine/graphics/ModelComponent.h"
#include "gameplay/components/ColorChangeComponent.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"

namespace
{
// Passed to every lookup below as its origin label.
constexpr const wchar_t* Origin = L"ColorMultiplierMaterial::LoadEffectVariables()";
}

// The public constructor delegates to the protected one with this material's default effect.
ColorMultiplierMaterial::ColorMultiplierMaterial() : ColorMultiplierMaterial(L"./Resources/Effects/ColorMultiplier.fx")
{
}

ColorMultiplierMaterial::ColorMultiplierMaterial(std::wstring effectFile) : Material(std::move(effectFile)) {}

void ColorMultiplierMaterial::SetDiffuseTexture(const std::wstring& path)
{
    m_pDiffuseTexture = ContentManager::Load<TextureData>(path);
}

void ColorMultiplierMaterial::SetCubeTexture(const std::wstring& path)
{
    m_pCubeTexture = ContentManager::Load<TextureData>(path);
}

void ColorMultiplierMaterial::LoadEffectVariables()
{
    // These five are looked up without the optional flag that the curve lookup passes.
    MaterialVariables::Find(m_pTextureVariable, m_pEffect, Origin, "gTexture");
    MaterialVariables::Find(m_pCubeEnvVariable, m_pEffect, Origin, "gCubeEnv");
    MaterialVariables::Find(m_pColorVariable, m_pEffect, Origin, "gColor");
    MaterialVariables::Find(m_pRenderInUIVariable, m_pEffect, Origin, "gRenderInUI");
    MaterialVariables::Find(m_pScreenSizeVariable, m_pEffect, Origin, "gScreenSize");
    // Optional: an effect without the curve simply draws straight.
    MaterialVariables::Find(m_pCurveWorldVariable, m_pEffect, Origin, "gCurveWorld", true);
}

void ColorMultiplierMaterial::UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent)
{
    if (m_pTextureVariable)
        m_pTextureVariable->SetResource(TextureView(m_pDiffuseTexture));
    // Without a cube texture the unit is left empty: it samples black and
    // reflects nothing.
    if (m_pCubeEnvVariable)
        m_pCubeEnvVariable->SetResource(m_pCubeTexture ? m_pCubeTexture->GetShaderResourceView() : nullptr);
    if (m_pColorVariable)
    {
        // A null model component, or a material parameter that names no ColorChangeComponent,
        // falls back to the material's own Color.
        const ColorChangeComponent* pTint =
            pModelComponent ? ColorChangeComponent::FromMaterialParameter(pModelComponent->GetMaterialParameter())
                            : nullptr;
        const XMFLOAT4& color = pTint ? pTint->GetCurrentColor() : Color;
        m_pColorVariable->SetFloatVector(&color.x);
    }
    if (m_pRenderInUIVariable)
        m_pRenderInUIVariable->SetBool(OnUI);
    if (m_pScreenSizeVariable)
    {
        // Read from AppSettings on every draw; at 1280 by 720 this sends {1280.0f, 720.0f}.
        const float size[2] = {static_cast<float>(AppSettings::Width), static_cast<float>(AppSettings::Height)};
        m_pScreenSizeVariable->SetFloatVector(size);
    }
    // CurveWorld defaults to true, so the bend is on unless turned off; an effect without
    // gCurveWorld leaves this handle null and the flag is never sent.
    if (m_pCurveWorldVariable)
        m_pCurveWorldVariable->SetBool(CurveWorld);
}
