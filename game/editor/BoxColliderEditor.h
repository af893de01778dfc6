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

    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;

    const XMFLOAT3& GetBoxSize() const { return m_BoxSize; }

private:
    void ApplySize();

    std::shared_ptr<PhysGeometry> m_pBox;
    XMFLOAT3 m_BoxSize{1.0f, 1.0f, 1.0f};
};
