#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

#include <string>

class TextureData;

// A screen-space image at its object's world x and y, scaled by the world
// scale and turned by the world rotation about z. Higher layers are drawn
// over lower ones. The texture is borrowed from the content manager.
class SpriteComponent final : public BaseComponent
{
public:
    explicit SpriteComponent(std::wstring spriteAsset = L"", XMFLOAT2 pivot = {0.5f, 0.5f},
                             XMFLOAT4 color = {1.0f, 1.0f, 1.0f, 1.0f});
    ~SpriteComponent() override = default;

    void Initialize(const SceneContext& sceneContext) override;
    void Draw(const SceneContext& sceneContext) override;

    // The corners on screen: top-left, bottom-left, bottom-right, top-right
    // of the unrotated sprite. Without a texture the sprite has no size and
    // all four lie on its position.
    void GetScreenCorners(XMFLOAT2 corners[4]) const;
    // The layer's depth: 0 at the highest layer, 0.9999 at the lowest.
    float GetDepth() const;

    // Loads the texture at once (the inspector's drop).
    void SetTexture(const std::wstring& spriteAsset);
    TextureData* GetTexture() const { return m_pTexture; }
    const std::wstring& GetSpriteAsset() const { return m_SpriteAsset; }
    void SetSpriteAsset(const std::wstring& spriteAsset) { m_SpriteAsset = spriteAsset; }
    const XMFLOAT2& GetPivot() const { return m_Pivot; }
    void SetPivot(const XMFLOAT2& pivot) { m_Pivot = pivot; }
    const XMFLOAT4& GetColor() const { return m_Color; }
    void SetColor(const XMFLOAT4& color) { m_Color = color; }
    float GetLayer() const { return m_Layer; }
    void SetLayer(float layer) { m_Layer = layer; }
    float GetLowestLayer() const { return m_LowestLayer; }
    float GetHighestLayer() const { return m_HighestLayer; }

private:
    struct Placement
    {
        XMFLOAT2 Position;
        XMFLOAT2 Scale;
        float Rotation = 0.0f;
    };
    Placement GetPlacement() const;

    TextureData* m_pTexture = nullptr;
    std::wstring m_SpriteAsset;
    XMFLOAT2 m_Pivot;
    XMFLOAT4 m_Color;
    float m_Layer = 0.0f;
    float m_LowestLayer = -10000.0f;
    float m_HighestLayer = 10000.0f;
};
