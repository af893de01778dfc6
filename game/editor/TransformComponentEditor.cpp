#include "game/editor/TransformComponentEditor.h"

#include <imgui.h>

TransformComponentEditor::~TransformComponentEditor()
{
    if (ComponentEditing::IsAlive(GetTarget()))
        GetTarget()->UpdateTransforms(false);
}

XMFLOAT4 TransformComponentEditor::QuaternionFromDegrees(const XMFLOAT3& degrees)
{
    const XMVECTOR qx = XMQuaternionRotationNormal(XMVectorSet(1, 0, 0, 0), XMConvertToRadians(degrees.x));
    const XMVECTOR qy = XMQuaternionRotationNormal(XMVectorSet(0, 1, 0, 0), XMConvertToRadians(degrees.y));
    const XMVECTOR qz = XMQuaternionRotationNormal(XMVectorSet(0, 0, 1, 0), XMConvertToRadians(degrees.z));
    XMFLOAT4 rotation;
    XMStoreFloat4(&rotation, XMQuaternionMultiply(XMQuaternionMultiply(qx, qz), qy));
    return rotation;
}

void TransformComponentEditor::ApplyRotation() { GetTarget()->Rotate(QuaternionFromDegrees(m_RotationDegrees)); }

void TransformComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    JsonReadFloat3(m_PositionBuffer, "position", object);
    JsonReadFloat3(m_RotationDegrees, "rotation", object);
    JsonReadFloat3(m_ScaleBuffer, "scale", object);
    TransformComponent* pTransform = GetTarget();
    pTransform->Translate(m_PositionBuffer);
    ApplyRotation();
    pTransform->Scale(m_ScaleBuffer);
    pTransform->UpdateTransforms(true);
}

void TransformComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const TransformComponent* pTransform = GetTarget();
    JsonWriteFloat3(pTransform->GetPosition(), "position", object, allocator);
    // The degrees as last read or edited: a quaternion has no unique angles.
    JsonWriteFloat3(m_RotationDegrees, "rotation", object, allocator);
    JsonWriteFloat3(pTransform->GetScale(), "scale", object, allocator);
}

void TransformComponentEditor::DrawContents()
{
    TransformComponent* pTransform = GetTarget();
    if (ImGui::DragFloat3("Position", &m_PositionBuffer.x, 1.0f))
        pTransform->Translate(m_PositionBuffer);
    if (ImGui::DragFloat3("Rotation", &m_RotationDegrees.x, 1.0f))
        ApplyRotation();
    if (ImGui::DragFloat3("Scale", &m_ScaleBuffer.x, 1.0f))
        pTransform->Scale(m_ScaleBuffer);
}

void TransformComponentEditor::Update(const SceneContext&)
{
    TransformComponent* pTransform = GetTarget();
    if (m_ForcedUpdates > 0)
    {
        --m_ForcedUpdates;
        pTransform->SetChangeFlags(TransformComponent::PositionChanged | TransformComponent::RotationChanged);
    }
    pTransform->UpdateTransforms(true);
}
