#pragma once
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialVariables.h"

#include <string>

// A texture tinted by a colour, with one number more that the effect reads
// at every draw (a glow, a time): the bounce box's and the laser's surfaces.
class TintedTextureMaterial : public Material
{
public:
    // The content manager's texture of that path (it stays the manager's).
    void SetTexture(const std::wstring& path);
    TextureData* GetTexture() const { return m_pTexture; }

    struct Handles
    {
        EffectShaderResourceVariable* pTexture = nullptr;
        EffectVectorVariable* pColor = nullptr;
        EffectScalarVariable* pNumber = nullptr;
    };

protected:
    // The effect's "gTexture", "gColor" and numberName, looked up into
    // variables: the handles of the derived type, shared by its instances.
    TintedTextureMaterial(const std::wstring& effectFile, const wchar_t* pOrigin, const char* pNumberName,
                          SharedVariables<Handles>& variables);

    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

    // As many components as the effect's gColor has.
    virtual const float* GetColorComponents() const = 0;
    // The number of this draw, asked even when the effect lacks it.
    virtual float UpdateNumber(const SceneContext& sceneContext, ModelComponent* pModelComponent) = 0;

private:
    TextureData* m_pTexture = nullptr;
    const wchar_t* m_pOrigin;
    const char* m_pNumberName;
    SharedVariables<Handles>* m_pVariables;
};
