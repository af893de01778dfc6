/*
 * Binds three inspector buffers to a transform. Reading fills the buffers, then applies position,
 * rotation and scale to the target in that order and computes the world values, while each edit
 * applies its own buffer. Update forces change flags for the first three frames.
 */
#include "game/editor/TransformComponentEditor.h"

// Position and scale are written as the transform has them now; the
// rotation as the degrees last read or edited (a quaternion has no unique
// angles).
const TransformComponentEditor::Table TransformComponentEditor::Fields{{
    Field::Of<&TransformComponentEditor::m_PositionBuffer>("position")
        .Labelled("Position")
        .WrittenFrom<&TransformComponent::GetPosition>()
        .Changed<&TransformComponentEditor::ApplyPosition>(),
    Field::Of<&TransformComponentEditor::m_RotationDegrees>("rotation")
        .Labelled("Rotation")
        .Changed<&TransformComponentEditor::ApplyRotation>(),
    Field::Of<&TransformComponentEditor::m_ScaleBuffer>("scale")
        .Labelled("Scale")
        .WrittenFrom<&TransformComponent::GetScale>()
        .Changed<&TransformComponentEditor::ApplyScale>(),
}};

TransformComponentEditor::~TransformComponentEditor()
{
    // The target is not owned and may be gone when the inspector is destroyed; it is touched only
    // while ComponentEditing says it lives.
    if (ComponentEditing::IsAlive(GetTarget()))
        GetTarget()->UpdateTransforms(false);
}

XMFLOAT4 TransformComponentEditor::QuaternionFromDegrees(const XMFLOAT3& degrees)
{
    const XMVECTOR qx = XMQuaternionRotationNormal(XMVectorSet(1, 0, 0, 0), XMConvertToRadians(degrees.x));
    const XMVECTOR qy = XMQuaternionRotationNormal(XMVectorSet(0, 1, 0, 0), XMConvertToRadians(degrees.y));
    const XMVECTOR qz = XMQuaternionRotationNormal(XMVectorSet(0, 0, 1, 0), XMConvertToRadians(degrees.z));
    XMFLOAT4 rotation;
    // DirectXMath's XMQuaternionMultiply applies its first argument first, so the product rotates
    // about x, then z, then y.
    XMStoreFloat4(&rotation, XMQuaternionMultiply(XMQuaternionMultiply(qx, qz), qy));
    return rotation;
}

void TransformComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    EditorBase::DeserializeFields(object);
    ApplyPosition();
    ApplyRotation();
    ApplyScale();
    GetTarget()->UpdateTransforms(true);
}

void TransformComponentEditor::Update(const SceneContext&)
{
    TransformComponent* pTransform = GetTarget();
    if (m_ForcedUpdates > 0)
    {
        // m_ForcedUpdates starts at 3: calls one to three set both change flags (3, 2, 1 becoming
        // 2, 1, 0), and later calls only update.
        --m_ForcedUpdates;
        pTransform->SetChangeFlags(TransformComponent::PositionChanged | TransformComponent::RotationChanged);
    }
    pTransform->UpdateTransforms(true);
}
