/*
 * Builds the Bullet collision shape behind one actor shape and tracks who must free it.
 * BuildBulletShape picks the Bullet shape for the geometry and records its ownership, so
 * FreeBulletShape (also run by the destructor) deletes it, returns it to the box cache, or leaves
 * it alone. Each setter tells the owning actor through OnShapeChanged, OnShapeFilterChanged or
 * ApplyMaterials, and most of them do so only when the value actually differs.
 */
#include "platform/physics/PhysShape.h"

#include "platform/physics/PhysBoxShapeCache.h"
#include "platform/physics/PhysConvexMesh.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysInternal.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysTriangleMesh.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

namespace
{
// Hulls grow outward by their margin; keep it thin so they rest where drawn.
constexpr float kHullMargin = 0.005f;
}

// The tag is built from the actor and this shape at construction.
PhysShape::PhysShape(PhysRigidActor* pActor, const PhysMaterial& material, uint32_t flags)
    : m_pActor(pActor), m_Material(material), m_Flags(flags), m_Tag{pActor, this}
{
}

PhysShape::~PhysShape() { FreeBulletShape(); }

bool PhysShape::BuildBulletShape(const PhysGeometry& g)
{
    // Both checks come before anything is built, so a refused geometry leaves the previous Bullet
    // shape and m_Geometry untouched.
    if (!g.IsValid())
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter, "shape: invalid geometry");
        return false;
    }
    if (g.type == PhysGeometryType::TriangleMesh && m_pActor->IsDynamic() && !m_pActor->IsKinematic())
    {
        PHYS_REPORT(PhysErrorCode::InvalidParameter,
                    "shape: triangle meshes are only supported on static or kinematic actors");
        return false;
    }
    btCollisionShape* pShape = nullptr;
    Ownership owned = Ownership::Owned;
    switch (g.type)
    {
    case PhysGeometryType::Box:
        // Boxes come from PhysBoxShapeCache by half extents and must be handed back with Release,
        // never deleted.
        pShape = PhysBoxShapeCache::Acquire(g.halfExtents);
        owned = Ownership::SharedBox;
        break;
    case PhysGeometryType::Sphere: pShape = new btSphereShape(g.radius); break;
    // Bullet's X-axis capsule takes the full length of its straight part, so a halfHeight of 0.5
    // becomes 1.0.
    case PhysGeometryType::Capsule: pShape = new btCapsuleShapeX(g.radius, 2.0f * g.halfHeight); break;
    case PhysGeometryType::ConvexMesh:
    {
        const auto& points = g.convexMesh->GetPoints();
        // Points are packed xyz floats, so 12 floats give 4 points at a 12-byte stride; scale is
        // applied as local scaling, not baked into the points.
        auto* pHull = new btConvexHullShape(points.data(), static_cast<int>(points.size() / 3), 3 * sizeof(float));
        pHull->setLocalScaling(ToBt(g.scale));
        pHull->setMargin(kHullMargin);
        pShape = pHull;
        break;
    }
    case PhysGeometryType::TriangleMesh:
        // Exact unit scale uses the mesh's prebuilt shape directly, which the mesh itself frees;
        // any other scale wraps it in a scaled shape that this shape owns, leaving the mesh's
        // shape as it is.
        if (g.scale.x == 1.0f && g.scale.y == 1.0f && g.scale.z == 1.0f)
        {
            pShape = g.triangleMesh->GetBulletShape();
            owned = Ownership::Borrowed;
        }
        else
        {
            pShape = new btScaledBvhTriangleMeshShape(g.triangleMesh->GetBulletShape(), ToBt(g.scale));
        }
        break;
    default: return false;
    }
    // The old shape is freed only after the new one exists, so every early return above keeps the
    // current one working.
    FreeBulletShape();
    m_pBtShape = pShape;
    m_Ownership = owned;
    m_Geometry = g;
    return true;
}

void PhysShape::FreeBulletShape()
{
    if (m_Ownership == Ownership::Owned)
        delete m_pBtShape;
    else if (m_Ownership == Ownership::SharedBox)
        PhysBoxShapeCache::Release(m_pBtShape);
    m_pBtShape = nullptr;
    // Null plus Borrowed makes a second call, such as from the destructor after a rebuild, free
    // nothing.
    m_Ownership = Ownership::Borrowed;
}

bool PhysShape::SetGeometry(const PhysGeometry& geometry)
{
    if (!BuildBulletShape(geometry))
        return false;
    m_pActor->OnShapeChanged();
    return true;
}

void PhysShape::SetLocalPose(const PhysTransform& pose)
{
    const PhysTransform& old = m_LocalPose;
    // Exact component comparison: any difference, however small, makes the actor rebuild.
    if (old.p.x == pose.p.x && old.p.y == pose.p.y && old.p.z == pose.p.z && old.q.x == pose.q.x &&
        old.q.y == pose.q.y && old.q.z == pose.q.z && old.q.w == pose.q.w)
        return; // the actor's body stays as it is
    m_LocalPose = pose;
    m_pActor->OnShapeChanged();
}

bool PhysShape::SetFlag(uint32_t flag, bool value)
{
    const uint32_t flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    // The check uses the would-be flags, so turning a simulation shape into a trigger needs
    // simulation cleared first; setting trigger first is refused.
    if ((flags & PhysShapeFlag::SimulationShape) && (flags & PhysShapeFlag::TriggerShape))
    {
        PHYS_REPORT(PhysErrorCode::InvalidOperation,
                    "shape: a shape cannot be a simulation shape and a trigger shape at once");
        return false;
    }
    if (flags == m_Flags)
        return true;
    // Only the kind bits matter to the actor; toggling Visualization just stores the new flags
    // without notifying it.
    const uint32_t kinds =
        PhysShapeFlag::SimulationShape | PhysShapeFlag::TriggerShape | PhysShapeFlag::SceneQueryShape;
    const bool rebuild = (flags & kinds) != (m_Flags & kinds);
    m_Flags = flags;
    if (rebuild)
        m_pActor->OnShapeChanged();
    return true;
}

bool PhysShape::IsTrigger() const { return (m_Flags & PhysShapeFlag::TriggerShape) != 0; }

void PhysShape::SetSimulationFilterData(const PhysFilterData& data)
{
    if (data == m_SimulationFilter)
        return;
    m_SimulationFilter = data;
    // Filter changes use a separate actor hook that is given this shape.
    m_pActor->OnShapeFilterChanged(this);
}

void PhysShape::SetMaterial(const PhysMaterial& material)
{
    m_Material = material;
    // The material is stored without comparison, so the actor re-applies materials on every call,
    // even when nothing changed.
    m_pActor->ApplyMaterials();
}
