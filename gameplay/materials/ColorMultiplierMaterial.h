#pragma once
#include "engine/graphics/Material.h"
#include "platform/math/XMath.h"

#include <string>

class EffectScalarVariable;
class EffectShaderResourceVariable;
class EffectVectorVariable;

// A texture tinted by a colour: the current colour of the ColorChangeComponent
// that the drawn model's material parameter names, else the material's own
// Color. OnUI draws the model fixed to the screen; CurveWorld bends distant
// geometry down. Its handles are its own: each instance looks them up.
class ColorMultiplierMaterial : public Material
{
public:
    ColorMultiplierMaterial();

    // The content manager's texture of that path (it stays the manager's).
    void SetDiffuseTexture(const std::wstring& path);
    void SetCubeTexture(const std::wstring& path);
    TextureData* GetDiffuseTexture() const { return m_pDiffuseTexture; }
    TextureData* GetCubeTexture() const { return m_pCubeTexture; }

    XMFLOAT4 Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool OnUI = false;
    bool CurveWorld = true;

    // The screen placement and the bend move vertices off the world matrix.
    bool IsPlacedByWorld() const override { return !OnUI && !CurveWorld; }

protected:
    explicit ColorMultiplierMaterial(std::wstring effectFile);

    void LoadEffectVariables() override;
    void UpdateEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent) override;

private:
    TextureData* m_pDiffuseTexture = nullptr;
    EffectShaderResourceVariable* m_pTextureVariable = nullptr;
    TextureData* m_pCubeTexture = nullptr;
    EffectShaderResourceVariable* m_pCubeEnvVariable = nullptr;
    EffectVectorVariable* m_pColorVariable = nullptr;
    EffectScalarVariable* m_pRenderInUIVariable = nullptr;
    EffectScalarVariable* m_pCurveWorldVariable = nullptr;
    EffectVectorVariable* m_pScreenSizeVariable = nullptr;
};
