/*
 * Places a sprite from its object's world transform and hands it to the sprite renderer on each
 * Draw. GetPlacement reduces the transform to a screen position, an x and y scale and the angle
 * about z. GetDepth maps the layer onto the renderer's depth, which the renderer sorts by.
 * GetScreenCorners applies the same placement to the texture's rectangle around the pivot.
 */
#include "engine/graphics/SpriteComponent.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"

#include <algorithm>
#include <cmath>

SpriteComponent::SpriteComponent(std::wstring spriteAsset, XMFLOAT2 pivot, XMFLOAT4 color)
    : m_SpriteAsset(std::move(spriteAsset)), m_Pivot(pivot), m_Color(color)
{
}

void SpriteComponent::Initialize(const SceneContext&)
{
    // Also with an empty path: the content manager reports it.
    m_pTexture = ContentManager::Load<TextureData>(m_SpriteAsset);
}

void SpriteComponent::SetTexture(const std::wstring& spriteAsset)
{
    m_SpriteAsset = spriteAsset;
    m_pTexture = ContentManager::Load<TextureData>(m_SpriteAsset);
}

SpriteComponent::Placement SpriteComponent::GetPlacement() const
{
    Placement placement;
    placement.Scale = {1.0f, 1.0f};
    const TransformComponent* pTransform = m_pGameObject ? m_pGameObject->GetTransform() : nullptr;
    // Without an object or a transform, the sprite sits at the origin, unscaled and unturned.
    if (!pTransform)
        return placement;
    const XMFLOAT3& position = pTransform->GetWorldPosition();
    const XMFLOAT3& scale = pTransform->GetWorldScale();
    const XMFLOAT4& q = pTransform->GetWorldRotation();
    placement.Position = {position.x, position.y};
    placement.Scale = {scale.x, scale.y};
    // The angle about z of the world rotation.
    placement.Rotation = std::atan2(2.0f * (q.x * q.y + q.z * q.w), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    return placement;
}

float SpriteComponent::GetDepth() const
{
    // The highest layer maps to 0 and the lowest to 1. With the defaults, layer 0 gives (0 -
    // 10000) / (-20000) = 0.5 and layer 5000 gives 0.25. A higher layer therefore has less depth,
    // and since the renderer draws the greatest depth first, it lands on top.
    const float depth = (m_Layer - m_HighestLayer) / (m_LowestLayer - m_HighestLayer);
    // Written so that a NaN layer lands on 0 rather than passing through.
    return std::clamp(depth >= 0.0f ? depth : 0.0f, 0.0f, 0.9999f);
}

void SpriteComponent::Draw(const SceneContext&)
{
    if (!m_pTexture)
        return;
    const Placement placement = GetPlacement();
    SpriteRenderer::GetInstance()->DrawSprite(m_pTexture, placement.Position, m_Color, m_Pivot, placement.Scale,
                                              placement.Rotation, GetDepth());
}

void SpriteComponent::GetScreenCorners(XMFLOAT2 corners[4]) const
{
    const Placement placement = GetPlacement();
    XMFLOAT2 size;
    if (m_pTexture)
        size = m_pTexture->GetDimension();
    const XMMATRIX transform = XMMatrixTransformation2D(
        XMVectorZero(), 0.0f, XMVectorSet(placement.Scale.x, placement.Scale.y, 1.0f, 1.0f), XMVectorZero(),
        placement.Rotation, XMVectorSet(placement.Position.x, placement.Position.y, 0.0f, 0.0f));
    const float left = -m_Pivot.x * size.x, right = (1.0f - m_Pivot.x) * size.x;
    const float top = -m_Pivot.y * size.y, bottom = (1.0f - m_Pivot.y) * size.y;
    const XMFLOAT2 local[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    for (int i = 0; i < 4; ++i)
        XMStoreFloat2(&corners[i], XMVector2TransformCoord(XMLoadFloat2(&local[i]), transform));
}
