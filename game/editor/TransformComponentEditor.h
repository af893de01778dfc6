#pragma once
#include "engine/scene/TransformComponent.h"
#include "game/editor/EditorBase.h"

// Reads, writes and edits an object's position, rotation (as Euler degrees,
// kept by the inspector) and scale.
class TransformComponentEditor final : public EditorBase<TransformComponent>
{
public:
    TransformComponentEditor(const std::string& name, TransformComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }
    // The world values are computed once more as the inspector goes.
    ~TransformComponentEditor() override;

    // The three members, then all three applied in order and the world
    // values computed.
    void DeserializeFields(const rapidjson::Value& object) override;
    void Update(const SceneContext& context) override;

    // Rotation about x, then about z, then about y, by degrees: the order
    // scene files store, which is not the pitch-yaw-roll order.
    static XMFLOAT4 QuaternionFromDegrees(const XMFLOAT3& degrees);

    const XMFLOAT3& GetRotationDegrees() const { return m_RotationDegrees; }

private:
    static const Table Fields;

    void ApplyPosition() { GetTarget()->Translate(m_PositionBuffer); }
    void ApplyRotation() { GetTarget()->Rotate(QuaternionFromDegrees(m_RotationDegrees)); }
    void ApplyScale() { GetTarget()->Scale(m_ScaleBuffer); }

    XMFLOAT3 m_PositionBuffer{0.0f, 0.0f, 0.0f};
    XMFLOAT3 m_RotationDegrees{0.0f, 0.0f, 0.0f};
    XMFLOAT3 m_ScaleBuffer{1.0f, 1.0f, 1.0f};
    int m_ForcedUpdates = 3;
};
