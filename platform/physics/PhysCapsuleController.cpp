/*
 * Moves an upright capsule through the Bullet world by swept collide-and-slide and keeps a
 * kinematic capsule actor in step with it. Move copies the filters into the per-controller
 * PhysControllerWork, carries the capsule with the ground it stood on, optionally pushes it out of
 * overlaps, then runs the up, side and down passes, redoing them once without the step offset when
 * the down pass asks to restart. The passes share a PhysMoveFrame of fixed values and write a
 * PhysMoveResult. Hits are queued in the work object and reported only after the settled position
 * is stored and the actor given its kinematic target. Sweeps and overlap tests go through Accepts,
 * so they skip the controller's own actor, triggers and filtered shapes.
 */
#include "platform/physics/PhysCapsuleController.h"

#include "platform/physics/PhysControllerManager.h"
#include "platform/physics/PhysErrors.h"
#include "platform/physics/PhysFilter.h"
#include "platform/physics/PhysInternal.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"

#include <algorithm>
#include <cmath>

namespace
{
const btVector3 kUp(0.0f, 1.0f, 0.0f);
// Length below which motion counts as zero; Sweep and Record compare lengths against it,
// FaceNormal and MoveSide compare squared lengths.
constexpr float kTiny = 1e-6f;

// Result of one sweep; the defaults (no hit, fraction 1, child -1) are what Sweep returns when
// nothing blocks or the motion is too short.
struct Hit
{
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
    // Child index inside a compound shape, or -1; Record passes it to PhysShapeOfObject to find
    // the shape hit.
    int child = -1;
};

// A hit queued until ReportHits; other is the hit actor's controller when it has one, which sends
// the report to OnControllerHit instead of OnShapeHit.
struct PendingHit
{
    PhysControllerShapeHit shape;
    PhysCapsuleController* other = nullptr;
};
}

// Bullet objects and per-move state of a controller.
struct PhysControllerWork
{
    explicit PhysControllerWork(PhysCapsuleController& owner) : self(owner) {}

    PhysCapsuleController& self;
    // Grown by the contact offset and used for every sweep, so the capsule stops that distance
    // short of surfaces.
    std::unique_ptr<btCapsuleShape> sweepShape;
    // The capsule at its real size, used by Recover for overlap tests through probe.
    std::unique_ptr<btCapsuleShape> bodyShape;
    // Not added to the world; it only carries bodyShape and a pose into contactTest.
    btCollisionObject probe;
    // Copied from the filters given to each Move and read by Accepts during that move's queries.
    PhysFilterData filterData{};
    bool hasFilterData = false;
    uint32_t filterFlags = PhysQueryFlag::Static | PhysQueryFlag::Dynamic;
    // Cleared at the start of each attempt and handed to ReportHits after the move, so only the
    // final attempt's hits are reported.
    std::vector<PendingHit> hits;

    btCollisionWorld* World() const { return self.m_pActor->GetScene()->World(); }

    // What a move collides with: not itself, not triggers, only scene-query
    // shapes that pass the move's filter.
    bool Accepts(const btCollisionObject* pObject) const
    {
        // Objects without a tag are not layer objects and are never collided with.
        const PhysObjectTag* pTag = TagOf(pObject);
        if (!pTag || pTag->actor == self.m_pActor)
            return false;
        if (pTag->shape && pTag->shape->IsTrigger())
            return false;
        // A tag without a shape stands for the whole actor, so its body shape supplies the flags
        // and filter data.
        const PhysShape* pShape = pTag->shape ? pTag->shape : pTag->actor->BodyShape();
        if (!pShape || !(pShape->GetFlags() & PhysShapeFlag::SceneQueryShape))
            return false;
        const uint32_t kind = pTag->actor->IsStatic() ? PhysQueryFlag::Static : PhysQueryFlag::Dynamic;
        if (!(filterFlags & kind))
            return false;
        // With no filter data given, any shape that passed the checks above is accepted.
        return !hasFilterData || PhysQueryPasses(filterData, pShape->GetQueryFilterData());
    }

    Hit Sweep(const btVector3& from, const btVector3& to) const
    {
        struct Callback final : btCollisionWorld::ClosestConvexResultCallback
        {
            Callback(const PhysControllerWork& work, const btVector3& a, const btVector3& b)
                : ClosestConvexResultCallback(a, b), m_Work(work), m_Dir((b - a).normalized())
            {
            }
            // Applies Accepts in the broadphase, before any narrow-phase test runs.
            bool needsCollision(btBroadphaseProxy* pProxy) const override
            {
                return m_Work.Accepts(static_cast<btCollisionObject*>(pProxy->m_clientObject));
            }
            btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
            {
                // Bullet may report the normal in the hit object's local frame; rotating it by the
                // object's basis brings it to world space for the dot product with the sweep
                // direction.
                btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                                 : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                       result.m_hitNormalLocal;
                // Grazing or separating contacts do not block.
                if (n.dot(m_Dir) > -1e-3f)
                    return m_closestHitFraction;
                // When the hit part is -1 the triangle index carries the child index of a compound
                // shape; otherwise no child is recorded.
                m_Child = (result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart == -1)
                              ? result.m_localShapeInfo->m_triangleIndex
                              : -1;
                return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
            }
            const PhysControllerWork& m_Work;
            btVector3 m_Dir;
            int m_Child = -1;
        };
        Hit hit;
        // Motion shorter than kTiny returns the default no-hit result without querying the world.
        if ((to - from).length2() < kTiny * kTiny)
            return hit;
        Callback callback(*this, from, to);
        // Both ends use the identity rotation: a Bullet capsule runs along Y, as the upright
        // controller does.
        btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        // The last argument is Bullet's allowed penetration, zero here.
        World()->convexSweepTest(sweepShape.get(), a, b, callback, 0.0f);
        if (!callback.hasHit())
            return hit;
        hit.hit = true;
        hit.fraction = callback.m_closestHitFraction;
        // Renormalized because MoveSide and MoveDown compare its y with the slope limit.
        hit.normal = callback.m_hitNormalWorld.normalized();
        hit.point = callback.m_hitPointWorld;
        hit.object = callback.m_hitCollisionObject;
        hit.child = callback.m_Child;
        return hit;
    }

    // The sweep normal on an edge is the edge's, not the face's: two short
    // vertical rays beside the contact find the most walkable face of the
    // same object.
    btVector3 FaceNormal(const Hit& hit, const btVector3& centre) const
    {
        struct Ray final : btCollisionWorld::ClosestRayResultCallback
        {
            Ray(const btVector3& a, const btVector3& b, const btCollisionObject* pObject)
                : ClosestRayResultCallback(a, b), m_pObject(pObject)
            {
            }
            bool needsCollision(btBroadphaseProxy* pProxy) const override
            {
                return pProxy->m_clientObject == m_pObject;
            }
            const btCollisionObject* m_pObject;
        };
        btVector3 best = hit.normal;
        // Horizontal direction from the contact toward the capsule's centre; when its squared
        // length is at most kTiny it stays unnormalized, so both rays start right beside the
        // contact.
        btVector3 toCentre(centre.x() - hit.point.x(), 0.0f, centre.z() - hit.point.z());
        if (toCentre.length2() > kTiny)
            toCentre.normalize();
        // One ray starts 0.01 toward the centre and one 0.01 away, each running from 0.05 above to
        // 0.05 below the contact, so on an edge one can land on the top face and the other on the
        // side.
        const btVector3 offsets[2] = {toCentre * 0.01f, toCentre * -0.01f};
        for (const btVector3& offset : offsets)
        {
            const btVector3 a = hit.point + offset + kUp * 0.05f;
            const btVector3 b = hit.point + offset - kUp * 0.05f;
            // The ray tests only the object the sweep hit.
            Ray ray(a, b, hit.object);
            World()->rayTest(a, b, ray);
            if (ray.hasHit())
            {
                const btVector3 n = ray.m_hitNormalWorld.normalized();
                // Keeps the normal with the largest y, so the most walkable face found replaces
                // the sweep's edge normal.
                if (n.y() > best.y())
                    best = n;
            }
        }
        return best;
    }

    // Pushes the capsule out of what it overlaps, by the largest depth per
    // axis, a few rounds at most.
    void Recover(btVector3& position)
    {
        struct Contacts final : btCollisionWorld::ContactResultCallback
        {
            Contacts(const PhysControllerWork& work, const btCollisionObject* pProbe) : m_Work(work), m_pProbe(pProbe)
            {
            }
            bool needsCollision(btBroadphaseProxy* pProxy) const override
            {
                return m_Work.Accepts(static_cast<btCollisionObject*>(pProxy->m_clientObject));
            }
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* pA, int, int,
                                     const btCollisionObjectWrapper*, int, int) override
            {
                // Positive depth means penetration; separated or touching points add nothing.
                const btScalar depth = -point.getDistance();
                if (depth <= 0.0f)
                    return 0.0f;
                // Orients the normal so the push moves the probe away from the other object,
                // whichever side of the pair the probe is on.
                const btVector3 n =
                    pA->getCollisionObject() == m_pProbe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
                const btVector3 push = n * depth;
                // Keeping the largest positive and most negative push per axis counts same-way
                // pushes once and lets opposite ones offset: x pushes of 0.2 and -0.05 give 0.15,
                // pushes of 0.2 and 0.1 give 0.2.
                for (int i = 0; i < 3; ++i)
                {
                    m_Max[i] = std::max(m_Max[i], push[i]);
                    m_Min[i] = std::min(m_Min[i], push[i]);
                }
                return 0.0f;
            }
            const PhysControllerWork& m_Work;
            const btCollisionObject* m_pProbe;
            btVector3 m_Max{0, 0, 0}, m_Min{0, 0, 0};
        };
        // The probe uses the real capsule, not the grown sweep capsule, so being within the
        // contact offset is not an overlap.
        probe.setCollisionShape(bodyShape.get());
        // Each round re-tests at the moved position, since one push can cause a new overlap; four
        // rounds bound the cost.
        for (int round = 0; round < 4; ++round)
        {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
            Contacts contacts(*this, &probe);
            World()->contactTest(&probe, contacts);
            const btVector3 push = contacts.m_Max + contacts.m_Min;
            if (push.length2() < 1e-10f)
                break;
            position += push;
        }
    }

    void Record(const Hit& hit, const btVector3& normal, const btVector3& motion)
    {
        const PhysObjectTag* pTag = TagOf(hit.object);
        // Untagged objects produce no report.
        if (!pTag)
            return;
        PendingHit pending;
        PhysControllerShapeHit& out = pending.shape;
        out.controller = &self;
        out.worldPos = PhysExtendedVec3{hit.point.x(), hit.point.y(), hit.point.z()};
        out.worldNormal = FromBt(normal);
        const btScalar length = motion.length();
        // dir is the unit direction of the motion, or zero when the motion is shorter than kTiny;
        // length keeps the motion's full length.
        out.dir = length > kTiny ? FromBt(motion / length) : PhysVec3{};
        out.length = length;
        out.actor = pTag->actor;
        out.shape = const_cast<PhysShape*>(PhysShapeOfObject(hit.object, hit.child));
        // Non-null when the hit actor belongs to another controller.
        pending.other = pTag->actor->controller;
        hits.push_back(pending);
    }
};

// Stores the description, then builds a kinematic dynamic actor at the centre with one capsule
// shape; returns false when the shape cannot be created, and CreateController then releases the
// controller. The actor joins the scene only after the sweep shapes exist.
bool PhysCapsuleController::Initialize(PhysControllerManager* pManager, const PhysCapsuleControllerDesc& desc)
{
    m_pManager = pManager;
    m_Radius = desc.radius;
    m_Height = desc.height;
    m_StepOffset = desc.stepOffset;
    m_SlopeLimit = desc.slopeLimit;
    m_ContactOffset = desc.contactOffset;
    m_pReport = desc.reportCallback;
    m_pBehavior = desc.behaviorCallback;
    m_pUserData = desc.userData;
    m_Position[0] = desc.position.x;
    m_Position[1] = desc.position.y;
    m_Position[2] = desc.position.z;
    m_pWork = std::make_unique<PhysControllerWork>(*this);

    PhysTransform pose;
    pose.p = PhysVec3{static_cast<float>(m_Position[0]), static_cast<float>(m_Position[1]),
                      static_cast<float>(m_Position[2])};
    m_pActor = PhysRigidActor::CreateDynamic(pose);
    m_pActor->SetKinematic(true);
    // Back-pointer read by Record, so other controllers hitting this actor report a controller
    // hit.
    m_pActor->controller = this;
    // Used when the description gives no material.
    const PhysMaterial fallback(0.5f, 0.5f, 0.0f);
    const float s = std::sqrt(0.5f);
    // PhysGeometry::Capsule is given half of m_Height, the distance between cap centres.
    PhysShape* pShape = m_pActor->CreateShape(PhysGeometry::Capsule(m_Radius, 0.5f * m_Height),
                                              desc.material ? *desc.material : fallback);
    if (!pShape)
        return false;
    // Capsule geometry runs along X; stand it up.
    pShape->SetLocalPose(PhysTransform{PhysQuat{0.0f, 0.0f, s, s}, PhysVec3{}});
    RebuildShapes();
    pManager->GetScene()->AddActor(*m_pActor);
    return true;
}

PhysCapsuleController::PhysCapsuleController() = default;

// The owned actor is released together with the controller.
PhysCapsuleController::~PhysCapsuleController()
{
    if (m_pActor)
        m_pActor->Release();
}

// Removes itself from the manager's list before deleting, so the manager never holds a deleted
// controller.
void PhysCapsuleController::Release()
{
    if (m_pManager)
        m_pManager->Forget(this);
    delete this;
}

// btCapsuleShape takes the full distance between cap centres; the sweep shape is grown by the
// contact offset. Runs again whenever the radius or height changes.
void PhysCapsuleController::RebuildShapes()
{
    m_pWork->sweepShape = std::make_unique<btCapsuleShape>(m_Radius + m_ContactOffset, m_Height);
    m_pWork->bodyShape = std::make_unique<btCapsuleShape>(m_Radius, m_Height);
}

// !(radius > 0) also rejects NaN. The sweep shape, the probe shape and the actor's first shape all
// take the new radius.
bool PhysCapsuleController::SetRadius(float radius)
{
    if (!(radius > 0.0f))
        return false;
    m_Radius = radius;
    RebuildShapes();
    if (!m_pActor->GetShapes().empty())
        m_pActor->GetShapes()[0]->SetGeometry(PhysGeometry::Capsule(m_Radius, 0.5f * m_Height));
    return true;
}

// Same checks and updates as SetRadius, for the distance between cap centres.
bool PhysCapsuleController::SetHeight(float height)
{
    if (!(height > 0.0f))
        return false;
    m_Height = height;
    RebuildShapes();
    if (!m_pActor->GetShapes().empty())
        m_pActor->GetShapes()[0]->SetGeometry(PhysGeometry::Capsule(m_Radius, 0.5f * m_Height));
    return true;
}

PhysExtendedVec3 PhysCapsuleController::GetPosition() const
{
    return PhysExtendedVec3{m_Position[0], m_Position[1], m_Position[2]};
}

// Bottom of the grown capsule: with height 1, radius 0.5, contact offset 0.1 and centre y 2, the
// foot is at 2 - 0.5 - 0.5 - 0.1 = 0.9.
PhysExtendedVec3 PhysCapsuleController::GetFootPosition() const
{
    return PhysExtendedVec3{m_Position[0], m_Position[1] - 0.5 * m_Height - m_Radius - m_ContactOffset, m_Position[2]};
}

// Rejects any non-finite coordinate, leaving the position unchanged, and teleports the actor
// instead of giving it a kinematic target.
bool PhysCapsuleController::SetPosition(const PhysExtendedVec3& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    m_Position[0] = position.x;
    m_Position[1] = position.y;
    m_Position[2] = position.z;
    SyncActor(true);
    return true;
}

// A teleport sets the actor's pose at once; otherwise a kinematic target moves it during the next
// scene step, where it pushes bodies along its path.
void PhysCapsuleController::SyncActor(bool teleport)
{
    PhysTransform pose;
    pose.p = PhysVec3{static_cast<float>(m_Position[0]), static_cast<float>(m_Position[1]),
                      static_cast<float>(m_Position[2])};
    if (teleport)
        m_pActor->SetGlobalPose(pose, true);
    else
        m_pActor->SetKinematicTarget(pose);
}

// What one attempt of a move leaves: where the capsule ends, the flags of
// what it hit and what it stands on.
struct PhysMoveResult
{
    btVector3 position{0, 0, 0};
    uint8_t flags = 0;
    bool grounded = false;
    const PhysRigidActor* pGround = nullptr;
    bool restart = false; // stepped onto something it may not stand on
};

// The fixed values of one move.
struct PhysMoveFrame
{
    btVector3 start;
    // Horizontal part of the displacement, followed by the side pass.
    btVector3 side;
    // Vertical part: a positive value is the rise for MoveUp, a negative one the descent for
    // MoveDown.
    btScalar dy;
    // Y of the body capsule's lowest point at the move's start; contact heights above it decide
    // whether a face is a step or a wall.
    btScalar footStart;
    // Height above the lowest point where the bottom hemisphere's normal has y equal to the slope
    // limit: radius 0.5 and slope limit 0.707 give about 0.146.
    btScalar roundRise;
    // Move clamps it to at least kTiny.
    btScalar minDistance;
    // Grounded state left by the previous move, which enables the step offset and the downward
    // snap.
    bool wasGrounded;
};

// elapsedTime and pObstacles are unused. Returns 0 and changes no state when the actor has no
// scene or the displacement is not finite.
uint8_t PhysCapsuleController::Move(const PhysVec3& displacement, float minDistance, float,
                                    const PhysControllerFilters& filters, const void*)
{
    PhysControllerWork& w = *m_pWork;
    PhysScene* pScene = m_pActor->GetScene();
    const btVector3 d = ToBt(displacement);
    if (!pScene || !std::isfinite(d.length2()))
        return 0;
    pScene->FlushPendingActors(); // the sweeps see every actor
    w.hasFilterData = filters.filterData != nullptr;
    // The filter data is copied, so the caller's pointer need only live through this call.
    if (w.hasFilterData)
        w.filterData = *filters.filterData;
    w.filterFlags = filters.filterFlags;

    // The double position is narrowed to btScalar for the passes and written back as double at the
    // end.
    btVector3 position(static_cast<btScalar>(m_Position[0]), static_cast<btScalar>(m_Position[1]),
                       static_cast<btScalar>(m_Position[2]));
    // Riding and overlap recovery move the start before the frame is fixed, so every pass works
    // from the carried position.
    RideGround(position);
    if (m_pManager->GetOverlapRecoveryModule())
        w.Recover(position);

    const PhysMoveFrame frame{position,
                              btVector3(d.x(), 0.0f, d.z()),
                              d.y(),
                              position.y() - (0.5f * m_Height + m_Radius),
                              m_Radius * (1.0f - m_SlopeLimit),
                              std::max(minDistance, kTiny),
                              m_Grounded};
    // The step offset applies only when the capsule was grounded and moves sideways more than
    // minDistance; a standing jump or an airborne move gets none.
    btScalar step = (frame.wasGrounded && frame.side.length() > frame.minDistance) ? m_StepOffset : 0.0f;
    PhysMoveResult result;
    // At most two attempts: when the down pass finds it stepped onto something it may not stand
    // on, the move is redone from the start without the step offset.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        result = PhysMoveResult{frame.start};
        w.hits.clear();
        const btScalar raised = MoveUp(frame, step, result);
        MoveSide(frame, step, result);
        MoveDown(frame, step, raised, result);
        if (!result.restart)
            break;
        step = 0.0f;
    }

    m_Position[0] = result.position.x();
    m_Position[1] = result.position.y();
    m_Position[2] = result.position.z();
    m_Flags = result.flags;
    m_Grounded = result.grounded;
    // A new ground, including none, resets m_LastRideStep to the current scene step, so RideGround
    // applies only the motion of later steps.
    if (result.pGround != m_pGround)
    {
        m_pGround = const_cast<PhysRigidActor*>(result.pGround);
        m_LastRideStep = pScene->StepIndex();
    }
    // A kinematic target rather than a teleport, so the actor moves through the scene's next step.
    SyncActor(false);
    // Runs after the new position and flags are stored, so a receiver reading the controller sees
    // the finished move.
    ReportHits();
    return result.flags;
}

void PhysCapsuleController::RideGround(btVector3& position)
{
    // Follow the kinematic actor we stood on through its last step.
    PhysScene* pScene = m_pActor->GetScene();
    // Forgets the ground once it has left the scene.
    if (!m_pGround || !pScene->HasActor(m_pGround))
    {
        m_pGround = nullptr;
        return;
    }
    unsigned long long step = 0;
    PhysTransform delta;
    // With no behavior callback the controller rides; otherwise the callback's flags for the
    // ground's first shape decide.
    const bool ride = !m_pBehavior || (m_pBehavior->GetBehaviorFlags(*m_pGround->GetShapes().front(), *m_pGround) &
                                       PhysControllerBehaviorFlag::CanRideOnObject);
    // step > m_LastRideStep applies each scene step's motion once, even when Move runs several
    // times in one step.
    if (ride && !m_pGround->GetShapes().empty() && m_pGround->LastStepMotion(step, delta) && step > m_LastRideStep)
    {
        // The foot point is carried by the ground's motion and the centre follows it: a ground
        // translated by 1 along z moves the capsule 1 along z.
        const btVector3 foot = position - kUp * (0.5f * m_Height + m_Radius);
        position += ToBt(delta) * foot - foot;
        m_LastRideStep = step;
    }
}

btScalar PhysCapsuleController::MoveUp(const PhysMoveFrame& frame, btScalar step, PhysMoveResult& result)
{
    // The wished rise plus the step offset. Only a block within the wished
    // rise is a ceiling. Returns how far above the wished rise it went.
    PhysControllerWork& w = *m_pWork;
    // Only upward displacement is a wished rise; otherwise the capsule rises by the step alone.
    const btScalar rise = std::max(frame.dy, btScalar(0));
    if (rise + step <= 0.0f)
        return 0.0f;
    const btVector3 motion = kUp * (rise + step);
    const Hit hit = w.Sweep(result.position, result.position + motion);
    // Example: no wished rise, step 0.5 and a hit at fraction 0.4 give travelled 0.2, no Up flag,
    // and 0.2 returned for MoveDown to undo.
    const btScalar travelled = (rise + step) * (hit.hit ? hit.fraction : 1.0f);
    result.position += kUp * travelled;
    // Up is set only when the block stops the wished rise itself: dy 1, step 0.5 and fraction 0.5
    // give travelled 0.75, short of 1.
    if (hit.hit && travelled < rise - 1e-5f)
    {
        result.flags |= PhysControllerCollisionFlag::Up;
        w.Record(hit, hit.normal, motion);
    }
    // Rise beyond the wished one, never negative; MoveDown lowers the capsule by it again.
    return std::max(btScalar(0), travelled - rise);
}

void PhysCapsuleController::MoveSide(const PhysMoveFrame& frame, btScalar step, PhysMoveResult& result)
{
    // Slide along what is hit. Steep faces, and faces touched above the step
    // height, are walls.
    PhysControllerWork& w = *m_pWork;
    btVector3& position = result.position;
    btVector3 remaining = frame.side;
    // At most four sweeps, and only while the remaining motion exceeds minDistance.
    for (int i = 0; i < 4 && remaining.length() > frame.minDistance; ++i)
    {
        const Hit hit = w.Sweep(position, position + remaining);
        if (!hit.hit)
        {
            position += remaining;
            break;
        }
        position += remaining * hit.fraction;
        w.Record(hit, hit.normal, remaining);
        // Height of the contact above the start foot; a contact higher than the larger of the step
        // and the rounded-foot height, plus the contact offset, makes a wall even on a gentle
        // face.
        const btScalar contactHeight = hit.point.y() - frame.footStart;
        const bool walkable =
            hit.normal.y() >= m_SlopeLimit && contactHeight <= std::max(step, frame.roundRise) + m_ContactOffset;
        // A walkable face keeps its full normal, so the slide follows it up the slope; a wall's
        // normal is flattened so sliding along it does not lift the capsule.
        btVector3 plane = walkable ? hit.normal : btVector3(hit.normal.x(), 0.0f, hit.normal.z());
        if (!walkable)
            result.flags |= PhysControllerCollisionFlag::Sides;
        // A flattened normal near zero, from a face met as a wall whose normal is nearly vertical,
        // ends the slide.
        if (plane.length2() < kTiny)
            break;
        plane.normalize();
        // The unused part of the motion loses its component along the plane normal.
        btVector3 rest = remaining * (1.0f - hit.fraction);
        rest -= plane * rest.dot(plane);
        // Stops when the slide would run against the wished horizontal direction, which keeps the
        // capsule from bouncing back out of corners.
        if (rest.dot(frame.side) <= 0.0f)
            break;
        remaining = rest;
    }
}

void PhysCapsuleController::MoveDown(const PhysMoveFrame& frame, btScalar step, btScalar raised, PhysMoveResult& result)
{
    // Undo the step, make the wished descent, and snap to the ground while
    // walking on it.
    PhysControllerWork& w = *m_pWork;
    btVector3& position = result.position;
    const btScalar descent = std::max(-frame.dy, btScalar(0));
    // Snapping is added only when the capsule was grounded and not moving up, so walking down a
    // slope or off a small step keeps contact.
    const btScalar snap = (frame.wasGrounded && frame.dy <= 0.0f) ? m_StepOffset : 0.0f;
    // Example: raised 0.3, no descent and snap 0.5 give a sweep of 0.8.
    const btScalar down = raised + descent + snap;
    if (down <= 0.0f)
        return;
    const btVector3 before = position;
    const btVector3 motion = -kUp * down;
    const Hit hit = w.Sweep(position, position + motion);
    // With nothing in reach, only the undone step and wished descent are applied, not the snap
    // distance.
    if (!hit.hit)
    {
        position = before - kUp * (raised + descent);
        return;
    }
    const btScalar travelled = down * hit.fraction;
    // The face normal, not the edge normal, decides walkability; it is found from the position
    // before the descent.
    const btVector3 n = w.FaceNormal(hit, before);
    const bool walkable =
        n.y() >= m_SlopeLimit && hit.point.y() <= frame.footStart + std::max(step, frame.roundRise) + m_ContactOffset;
    // True when the hit lies only within the snap range: in the example, fraction 0.5 travels 0.4,
    // past 0.3.
    const bool inSnap = travelled > raised + descent + 1e-5f;
    // An unwalkable hit found only by snapping is ignored, as if nothing were below.
    if (!walkable && inSnap)
    {
        position = before - kUp * (raised + descent);
        return;
    }
    // The step lifted the capsule onto something it may not stand on; Move retries without the
    // step.
    if (!walkable && step > 0.0f)
    {
        result.restart = true;
        return;
    }
    position = before - kUp * travelled;
    if (walkable)
    {
        result.flags |= PhysControllerCollisionFlag::Down;
        w.Record(hit, n, motion);
        result.grounded = true;
        // The tag exists here, since Accepts rejects untagged objects during the sweep.
        result.pGround = TagOf(hit.object)->actor;
        return;
    }
    // Too steep, or an edge met above the rounded foot: nothing to stand on.
    // The rest of the descent slides along the contact, whose normal leans
    // off an edge where the face beside it may be flat, so the capsule
    // falls past the edge instead of resting on it.
    w.Record(hit, hit.normal, motion);
    // Only the wished descent left after the contact slides, not the snap, projected onto the
    // contact plane.
    btVector3 slide = -kUp * (raised + descent - travelled);
    slide -= hit.normal * slide.dot(hit.normal);
    if (slide.length() > kTiny)
    {
        const Hit along = w.Sweep(position, position + slide);
        // The slide stops at a further hit, which is neither recorded nor flagged.
        position += slide * (along.hit ? along.fraction : 1.0f);
    }
}

void PhysCapsuleController::ReportHits()
{
    // Hits are reported once the move is settled, so a restarted attempt
    // reports nothing twice. A receiver may release actors: skip those.
    std::vector<PendingHit> hits;
    // Swapped out before checking for a receiver, so the queue is emptied even when nobody
    // listens.
    hits.swap(m_pWork->hits);
    if (!m_pReport)
        return;
    PhysScene* pScene = m_pActor->GetScene();
    for (const PendingHit& hit : hits)
    {
        if (!pScene->HasActor(hit.shape.actor))
            continue;
        // Hits on another controller's actor become controller hits carrying the same position,
        // normal, direction and length.
        if (hit.other)
        {
            PhysControllersHit out;
            out.controller = this;
            out.worldPos = hit.shape.worldPos;
            out.worldNormal = hit.shape.worldNormal;
            out.dir = hit.shape.dir;
            out.length = hit.shape.length;
            out.other = hit.other;
            m_pReport->OnControllerHit(out);
        }
        else
        {
            m_pReport->OnShapeHit(hit.shape);
        }
    }
}
