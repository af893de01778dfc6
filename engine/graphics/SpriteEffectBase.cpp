/*
 * Loads the effect shared by the sprite and text renderers, checks its three variables, builds the
 * input layout of its first technique and sets up the pixel-to-clip-space transform. The technique
 * is reset at the start and stored only near the end, so every failing return leaves m_pTechnique
 * null.
 */
#include "engine/graphics/SpriteEffectBase.h"

#include "engine/content/ContentManager.h"
#include "engine/core/AppSettings.h"
#include "engine/core/Logger.h"
#include "engine/graphics/EffectHelper.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/gpu/GpuDevice.h"

SpriteEffectBase::~SpriteEffectBase()
{
    // The effect belongs to the content manager, which may already be gone.
    GpuSafeRelease(m_pInputLayout);
}

bool SpriteEffectBase::LoadSpriteEffect(GpuDevice* pDevice, const wchar_t* path)
{
    // The layout and technique are reset first, so a failed reload cannot leave the old device's
    // layout or technique in use.
    GpuSafeRelease(m_pInputLayout);
    m_pTechnique = nullptr;
    m_pDevice = pDevice;
    m_pEffect = ContentManager::Load<Effect>(path);
    if (!m_pEffect)
        return false;
    EffectTechnique* pTechnique = m_pEffect->GetTechniqueByIndex(0);

    // Both renderers report under the sprite renderer's name.
    m_pTransformMatrixVariable = m_pEffect->GetVariableByName("gTransform")->AsMatrix();
    if (!m_pTransformMatrixVariable->IsValid())
    {
        Logger::LogError(L"SpriteRenderer::Initialize() > Shader variable 'gTransform' not valid!");
        return false;
    }
    m_pTextureSizeVariable = m_pEffect->GetVariableByName("gTextureSize")->AsVector();
    if (!m_pTextureSizeVariable->IsValid())
    {
        Logger::LogError(L"SpriteRenderer::Initialize() > Shader variable 'gTextureSize' not valid!");
        return false;
    }
    m_pTextureVariable = m_pEffect->GetVariableByName("gSpriteTexture")->AsShaderResource();
    if (!m_pTextureVariable->IsValid())
    {
        Logger::LogError(L"SpriteRenderer::Initialize() > Shader variable 'gSpriteTexture' not valid!");
        return false;
    }

    EffectHelper::BuildInputLayout(pDevice, pTechnique, &m_pInputLayout, m_InputLayoutSize);
    // Drawing needs the technique and the layout; either missing keeps the
    // renderer silent.
    if (pTechnique->IsValid())
        m_pTechnique = pTechnique;

    const float width = AppSettings::Width > 0 ? static_cast<float>(AppSettings::Width) : 0.0f;
    const float height = AppSettings::Height > 0 ? static_cast<float>(AppSettings::Height) : 0.0f;
    // For a point as a row vector (x, y, z, 1), x maps to 2x/width - 1 and y to 1 - 2y/height.
    // With a width of 1280, pixel 0 goes to -1 and pixel 1280 to 1, and y = 0, the top, goes to
    // +1. A width or height of 0 gives a scale of 0 instead of dividing by zero.
    m_Transform = XMFLOAT4X4(width > 0 ? 2.0f / width : 0.0f, 0, 0, 0, 0, height > 0 ? -2.0f / height : 0.0f, 0, 0, 0,
                             0, 1, 0, -1, 1, 0, 1);
    return true;
}
