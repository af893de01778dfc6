#pragma once
#include "engine/graphics/Material.h"

#include <string>

class Effect;
class EffectShaderResourceVariable;
class TextureData;

// The plain textured material: PosNormTex3D.fx, technique "Default", one
// texture gDiffuseMap. Every file scene's material 0 is one of these.
class DiffuseMaterial final : public Material
{
public:
    DiffuseMaterial();

    // The content manager's texture for path (it stays the manager's).
    void SetDiffuseTexture(const std::wstring& path);
    TextureData* GetDiffuseTexture() const { return m_pDiffuseTexture; }
    bool IsPlacedByWorld() const override { return true; }

protected:
    void LoadEffectVariables() override;
    // Without a texture the model is drawn plain white.
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    TextureData* m_pDiffuseTexture = nullptr;

    bool OwnsSharedVariable() const;

    // Looked up once for all diffuse materials, which share one effect. The
    // effect it came from is kept too, with the content manager's generation:
    // a reloaded effect is looked up anew instead of reusing a variable of a
    // released one, even one at the same address.
    static inline EffectShaderResourceVariable* s_pDiffuseMapVariable = nullptr;
    static inline const Effect* s_pDiffuseMapEffect = nullptr;
    static inline std::uint32_t s_DiffuseMapGeneration = 0;
};
