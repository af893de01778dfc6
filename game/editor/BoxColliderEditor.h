#pragma once
#include "game/editor/ColliderComponentEditor.h"
#include "platform/math/XMath.h"

#include <memory>

struct PhysGeometry;

// "boxSize": the full size of the box; the collider shares the geometry and
// keeps it after the inspector goes.
class BoxColliderEditor final : public ColliderComponentEditor
{
public:
    BoxColliderEditor(const std::string& name, ColliderComponent* pTarget);

    const XMFLOAT3& GetBoxSize() const { return m_BoxSize; }

private:
    static const Table Fields;

    void ApplySize();
    // An edit keeps every side at least 0.01.
    void ApplyEditedSize();

    std::shared_ptr<PhysGeometry> m_pBox;
    XMFLOAT3 m_BoxSize{1.0f, 1.0f, 1.0f};
};
