/*
 * Rebuilds the camera's matrices on each update. It makes a projection from the perspective or
 * orthographic settings and a look-at view from the owner's world position, forward and up
 * vectors. From those it derives the view-projection, both inverses and the frustum planes.
 */
#include "engine/scene/CameraComponent.h"

#include "engine/core/AppSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"

CameraComponent::CameraComponent()
{
    // Until the first update every matrix is identity, so the getters never return unset memory.
    const XMMATRIX identity = XMMatrixIdentity();
    XMStoreFloat4x4(&m_View, identity);
    XMStoreFloat4x4(&m_Projection, identity);
    XMStoreFloat4x4(&m_ViewInverse, identity);
    XMStoreFloat4x4(&m_ViewProjection, identity);
    XMStoreFloat4x4(&m_ViewProjectionInverse, identity);
}

void CameraComponent::Update(const SceneContext& context)
{
    XMMATRIX projection;
    if (m_UsePerspective)
    {
        projection = XMMatrixPerspectiveFovLH(m_FieldOfView, AppSettings::AspectRatio, m_NearPlane, m_FarPlane);
    }
    else
    {
        // With a size of 25 and an aspect ratio of 16/9 the box is about 44.4 wide by 25 high; a
        // size of 0 or less uses the window's width and height in pixels.
        const float width = m_Size > 0.0f ? m_Size * AppSettings::AspectRatio : static_cast<float>(AppSettings::Width);
        const float height = m_Size > 0.0f ? m_Size : static_cast<float>(AppSettings::Height);
        projection = XMMatrixOrthographicLH(width, height, m_NearPlane, m_FarPlane);
    }

    XMMATRIX view = XMMatrixIdentity();
    // Without an owner the view stays identity, so the camera looks from the origin.
    if (m_pGameObject)
    {
        const TransformComponent* pTransform = m_pGameObject->GetTransform();
        const XMVECTOR eye = XMLoadFloat3(&pTransform->GetWorldPosition());
        const XMVECTOR focus = eye + XMLoadFloat3(&pTransform->GetForward());
        view = XMMatrixLookAtLH(eye, focus, XMLoadFloat3(&pTransform->GetUp()));
    }

    // With row vectors the view is applied first, then the projection.
    const XMMATRIX viewProjection = view * projection;
    XMStoreFloat4x4(&m_Projection, projection);
    XMStoreFloat4x4(&m_View, view);
    XMStoreFloat4x4(&m_ViewInverse, XMMatrixInverse(nullptr, view));
    XMStoreFloat4x4(&m_ViewProjection, viewProjection);
    XMStoreFloat4x4(&m_ViewProjectionInverse, XMMatrixInverse(nullptr, viewProjection));
    m_Frustum.Set(m_ViewProjection);
}
