// The physics layer against raw Bullet on the same world: a ground box and N
// dynamic unit boxes dropped onto it, every body with a box shape of its own
// on both sides (as colliders read from a level have), the same friction,
// damping and pair rules. Each run builds a world (not timed), steps it 120
// times at 1/60 s (timed: falling, landing, settling), and destroys it. The
// sides take turns. Goal: the layer within 1.10x raw Bullet at 100, 1,000 and
// 10,000 bodies. Also the cost of one controller move.
//
//   build/tests/bench/bench_physics [--rounds N] [--sizes 100,1000,10000] [--quick]
#include "bench/BenchSides.h"
#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysControllerManager.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"
#include "platform/physics/PhysSimulationEventCallback.h"

#include <btBulletDynamicsCommon.h>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSteps = 120;

// Boxes in a square grid, a little apart, dropped 1 m onto the ground.
PhysVec3 BoxPosition(int i, int n)
{
    int side = 1;
    while (side * side < n)
        ++side;
    return PhysVec3{(i % side) * 1.5f - side * 0.75f, 1.5f + (i % 3) * 0.2f, (i / side) * 1.5f - side * 0.75f};
}

struct NullCallback final : PhysSimulationEventCallback
{
    void OnContact(const PhysContactPair*, uint32_t) override {}
    void OnTrigger(const PhysTriggerPair*, uint32_t) override {}
};

class LayerWorld
{
public:
    explicit LayerWorld(int n)
    {
        PhysSceneDesc desc;
        desc.simulationEventCallback = &callback;
        scene.reset(PhysScene::Create(desc));
        Add(PhysRigidActor::CreateStatic(PhysTransform{PhysQuat{}, PhysVec3{0, -0.5f, 0}}), PhysVec3{200, 0.5f, 200});
        for (int i = 0; i < n; ++i)
            Add(PhysRigidActor::CreateDynamic(PhysTransform{PhysQuat{}, BoxPosition(i, n)}),
                PhysVec3{0.5f, 0.5f, 0.5f});
    }
    ~LayerWorld()
    {
        for (PhysRigidActor* pActor : actors)
            pActor->Release();
    }
    void Add(PhysRigidActor* pActor, const PhysVec3& half)
    {
        PhysShape* pShape = pActor->CreateShape(PhysGeometry::Box(half), material);
        pShape->SetSimulationFilterData(PhysFilterData{1, 0, 0, 0});
        pShape->SetQueryFilterData(PhysFilterData{1, 0, 0, 0});
        scene->AddActor(*pActor);
        actors.push_back(pActor);
    }
    void Step()
    {
        scene->Simulate(kDt);
        scene->FetchResults(true);
    }

    NullCallback callback;
    PhysMaterial material{0.5f, 0.5f, 0.0f};
    std::unique_ptr<PhysScene> scene;
    std::vector<PhysRigidActor*> actors;
};

// Bullet on its own, set up as the layer sets up its bodies.
class RawWorld
{
public:
    explicit RawWorld(int n) : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        Add(btVector3(200, 0.5f, 200), 0.0f, btVector3(0, -0.5f, 0));
        for (int i = 0; i < n; ++i)
        {
            const PhysVec3 p = BoxPosition(i, n);
            Add(btVector3(0.5f, 0.5f, 0.5f), 1.0f, btVector3(p.x, p.y, p.z));
        }
    }
    ~RawWorld()
    {
        for (auto& pBody : bodies)
            world.removeRigidBody(pBody.get());
    }
    void Add(const btVector3& half, float mass, const btVector3& position)
    {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shapes.back()->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shapes.back().get(), inertia);
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    void Step() { world.stepSimulation(kDt, 0); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// The layer installs Bullet's global contact hooks (its touch reports);
// raw Bullet runs without them. The friction and restitution combiners the
// layer installs stay on both sides, so both simulate the same contacts.
class WithoutHooks
{
public:
    WithoutHooks() : m_Started(gContactStartedCallback), m_Ended(gContactEndedCallback)
    {
        gContactStartedCallback = nullptr;
        gContactEndedCallback = nullptr;
    }
    ~WithoutHooks()
    {
        gContactStartedCallback = m_Started;
        gContactEndedCallback = m_Ended;
    }
    WithoutHooks(const WithoutHooks&) = delete;
    WithoutHooks& operator=(const WithoutHooks&) = delete;

private:
    ContactStartedCallback m_Started;
    ContactEndedCallback m_Ended;
};

void CompareSteps(int bodies, int rounds)
{
    bench::Comparison comparison("physics step, " + std::to_string(bodies) + " boxes, " + std::to_string(kSteps) +
                                     " steps per run",
                                 rounds, kSteps, "step");
    comparison.Side("layer",
                    [bodies](bench::Stopwatch& watch)
                    {
                        auto world = std::make_unique<LayerWorld>(bodies);
                        watch.Start();
                        for (int i = 0; i < kSteps; ++i)
                            world->Step();
                        watch.Stop();
                    });
    comparison.Side("raw Bullet",
                    [bodies](bench::Stopwatch& watch)
                    {
                        WithoutHooks hooks;
                        auto world = std::make_unique<RawWorld>(bodies);
                        watch.Start();
                        for (int i = 0; i < kSteps; ++i)
                            world->Step();
                        watch.Stop();
                    });
    comparison.Run();
    comparison.Print();
}

void ControllerMove(int boxes, int rounds)
{
    LayerWorld world(0);
    for (int i = 0; i < boxes; ++i)
        world.Add(PhysRigidActor::CreateStatic(
                      PhysTransform{PhysQuat{}, PhysVec3{(i % 40) * 2.0f - 40.0f, 0.5f, 3.0f + (i / 40) * 2.0f}}),
                  PhysVec3{0.5f, 0.5f, 0.5f});
    std::unique_ptr<PhysControllerManager> manager(PhysControllerManager::Create(world.scene.get()));
    PhysCapsuleControllerDesc desc;
    desc.position = PhysExtendedVec3{-40, 1.0, 1.5};
    desc.radius = 0.3f;
    desc.height = 1.0f;
    desc.stepOffset = 0.3f;
    desc.contactOffset = 0.001f;
    desc.slopeLimit = 0.94f;
    PhysCapsuleController* pController = manager->CreateController(desc);
    pController->GetActor()->GetShapes()[0]->SetSimulationFilterData(PhysFilterData{1, 0, 0, 0});
    const PhysFilterData query{~0u, 0, 0, 0};
    PhysControllerFilters filters;
    filters.filterData = &query;
    for (int i = 0; i < 10; ++i)
        pController->Move(PhysVec3{0, -0.1f, 0}, 0.0f, kDt, filters);
    if (!(pController->Move(PhysVec3{0, -0.001f, 0}, 0.0f, kDt, filters) & PhysControllerCollisionFlag::Down))
    {
        std::printf("controller move: the controller is not standing on the ground\n");
        return;
    }
    constexpr int kMoves = 2000;
    std::vector<double> perMove;
    for (int r = 0; r < rounds; ++r)
    {
        bench::Stopwatch watch;
        watch.Start();
        for (int i = 0; i < kMoves; ++i)
        {
            pController->Move(PhysVec3{4.0f * kDt, -0.001f, 0}, 0.0f, kDt, filters);
            if (pController->GetPosition().x > 40.0)
                pController->SetPosition(PhysExtendedVec3{-40, pController->GetPosition().y, 1.5});
        }
        watch.Stop();
        perMove.push_back(watch.Total().Thread / kMoves * 1e6);
    }
    std::printf("\n== controller move beside %d static boxes: cpu min %.2f us, med %.2f us per move\n", boxes,
                bench::Min(perMove), bench::Median(perMove));
}
}

int main(int argc, char** argv)
{
    const bool quick = bench::Quick(argc, argv);
    const int rounds = bench::Rounds(argc, argv, quick ? 2 : 7);
    // The layer leaves its global combiners installed: raw Bullet gets them too.
    {
        LayerWorld warm(1);
    }
    for (int bodies : bench::Sizes(argc, argv, {100, 1000, 10000}, 1000))
    {
        CompareSteps(bodies, bodies >= 10000 ? std::max(2, rounds / 2) : rounds);
    }
    ControllerMove(0, rounds);
    ControllerMove(1000, rounds);
    return 0;
}
