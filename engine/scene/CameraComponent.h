#pragma once
#include "engine/scene/BaseComponent.h"
#include "engine/scene/ViewFrustum.h"
#include "platform/math/XMath.h"

// Turns its object's world transform into view and projection matrices,
// rebuilt every update whether or not it is the active camera. Row-major,
// left-handed, depth 0..1.
class CameraComponent final : public BaseComponent
{
public:
    CameraComponent();

    void Update(const SceneContext& context) override;

    const XMFLOAT4X4& GetView() const { return m_View; }
    const XMFLOAT4X4& GetProjection() const { return m_Projection; }
    const XMFLOAT4X4& GetViewInverse() const { return m_ViewInverse; }
    const XMFLOAT4X4& GetViewProjection() const { return m_ViewProjection; }
    const XMFLOAT4X4& GetViewProjectionInverse() const { return m_ViewProjectionInverse; }
    // The planes of the view-projection, rebuilt with it; before the first
    // update it holds everything.
    const ViewFrustum& GetFrustum() const { return m_Frustum; }

    float GetFarPlane() const { return m_FarPlane; }
    void SetFarPlane(float farPlane) { m_FarPlane = farPlane; }
    float GetNearPlane() const { return m_NearPlane; }
    void SetNearPlane(float nearPlane) { m_NearPlane = nearPlane; }
    // Vertical, in radians.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float fieldOfView) { m_FieldOfView = fieldOfView; }
    // Orthographic height; 0 or less projects the window's pixel size.
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    bool GetUsePerspective() const { return m_UsePerspective; }
    void SetUsePerspective(bool usePerspective) { m_UsePerspective = usePerspective; }
    // Set and cleared by GameScene::SetActiveCamera.
    bool IsActive() const { return m_IsActive; }
    void SetActive(bool active) { m_IsActive = active; }

private:
    XMFLOAT4X4 m_View;
    XMFLOAT4X4 m_Projection;
    XMFLOAT4X4 m_ViewInverse;
    XMFLOAT4X4 m_ViewProjection;
    XMFLOAT4X4 m_ViewProjectionInverse;
    ViewFrustum m_Frustum;
    float m_FarPlane = 2500.0f;
    float m_NearPlane = 0.1f;
    float m_FieldOfView = XM_PIDIV4;
    float m_Size = 25.0f;
    bool m_IsActive = true;
    bool m_UsePerspective = true;
};
