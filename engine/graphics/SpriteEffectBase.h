#pragma once
#include "platform/math/XMath.h"

#include <cstdint>

class Effect;
class EffectTechnique;
class EffectMatrixVariable;
class EffectShaderResourceVariable;
class EffectVectorVariable;
class GpuDevice;
class GpuInputLayout;

// What the sprite and the text renderer start from: an effect with the
// variables both use (gTransform, gTextureSize, gSpriteTexture), the input
// layout of its first technique and the pixel-to-clip-space transform.
class SpriteEffectBase
{
protected:
    SpriteEffectBase() = default;
    ~SpriteEffectBase();
    SpriteEffectBase(const SpriteEffectBase&) = delete;
    SpriteEffectBase& operator=(const SpriteEffectBase&) = delete;

    // Loads the effect at path (a second call, for a new device, begins from
    // nothing). A missing effect or variable logs and leaves no technique, so
    // the renderer stays silent; false then.
    bool LoadSpriteEffect(GpuDevice* pDevice, const wchar_t* path);

    std::uint32_t m_InputLayoutSize = 0;
    XMFLOAT4X4 m_Transform{};
    Effect* m_pEffect = nullptr; // the content manager's
    EffectTechnique* m_pTechnique = nullptr;
    EffectMatrixVariable* m_pTransformMatrixVariable = nullptr;
    EffectVectorVariable* m_pTextureSizeVariable = nullptr;
    EffectShaderResourceVariable* m_pTextureVariable = nullptr;
    GpuInputLayout* m_pInputLayout = nullptr;
    GpuDevice* m_pDevice = nullptr; // not referenced: the application owns it
};
