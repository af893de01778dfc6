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

    // What this camera keeps in sight (the player): a box in world space,
    // and the object it belongs to. Models standing between the eye and the
    // box draw see-through (ModelComponent); the subject's own models, its
    // children's included, never do. The object is only compared, never
    // used, so a subject that died with its object does no harm.
    void SetSubject(const GameObject* pObject, const XMFLOAT3& centre, const XMFLOAT3& extents)
    {
        m_pSubject = pObject;
        m_SubjectCentre = centre;
        m_SubjectExtents = extents;
    }
    void ClearSubject() { m_pSubject = nullptr; }
    const GameObject* GetSubject() const { return m_pSubject; }
    const XMFLOAT3& GetSubjectCentre() const { return m_SubjectCentre; }
    const XMFLOAT3& GetSubjectExtents() const { return m_SubjectExtents; }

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
    const GameObject* m_pSubject = nullptr;
    XMFLOAT3 m_SubjectCentre{};
    XMFLOAT3 m_SubjectExtents{};
};
