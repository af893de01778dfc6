// Physics layer against raw Bullet on the same bodies, and the cost of one
// controller move. Goal: the layer's step costs under 1.15x raw Bullet's.
#include "platform/physics/PhysCapsuleController.h"
#include "platform/physics/PhysControllerManager.h"
#include "platform/physics/PhysRigidActor.h"
#include "platform/physics/PhysScene.h"
#include "platform/physics/PhysShape.h"
#include "platform/physics/PhysSimulationEventCallback.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr float kDt = 1.0f / 60.0f;
constexpr int kSteps = 120; // falling, landing and settling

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
            Add(PhysRigidActor::CreateDynamic(PhysTransform{PhysQuat{}, BoxPosition(i, n)}), PhysVec3{0.5f, 0.5f, 0.5f});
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

class RawWorld
{
public:
    explicit RawWorld(int n)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration), ground(btVector3(200, 0.5f, 200)),
          box(btVector3(0.5f, 0.5f, 0.5f))
    {
        Add(&ground, 0.0f, btVector3(0, -0.5f, 0));
        for (int i = 0; i < n; ++i)
        {
            const PhysVec3 p = BoxPosition(i, n);
            Add(&box, 1.0f, btVector3(p.x, p.y, p.z));
        }
    }
    ~RawWorld()
    {
        for (auto& pBody : bodies)
            world.removeRigidBody(pBody.get());
    }
    void Add(btCollisionShape* pShape, float mass, const btVector3& position)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            pShape->calculateLocalInertia(mass, inertia);
        states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), position)));
        btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), pShape, inertia);
        info.m_friction = 0.5f;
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
    btBoxShape ground;
    btBoxShape box;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

// The layer installs global contact hooks; raw Bullet runs without them.
struct WithoutHooks
{
    WithoutHooks() : started(gContactStartedCallback), ended(gContactEndedCallback)
    {
        gContactStartedCallback = nullptr;
        gContactEndedCallback = nullptr;
    }
    ~WithoutHooks()
    {
        gContactStartedCallback = started;
        gContactEndedCallback = ended;
    }
    ContactStartedCallback started;
    ContactEndedCallback ended;
};

template <typename World>
double TimeSteps(World& world)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i)
        world.Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LayerStep(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<LayerWorld>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->Step();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_RawBulletStep(benchmark::State& state)
{
    { LayerWorld warm(1); } // the same global state as the layer leaves behind
    WithoutHooks hooks;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<RawWorld>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            world->Step();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}

// Both in one run, alternating, so machine noise hits both alike.
void BM_StepRatioLayerOverRaw(benchmark::State& state)
{
    double layer = 0.0, raw = 0.0;
    for (auto _ : state)
    {
        {
            LayerWorld world(static_cast<int>(state.range(0)));
            layer += TimeSteps(world);
        }
        {
            WithoutHooks hooks;
            RawWorld world(static_cast<int>(state.range(0)));
            raw += TimeSteps(world);
        }
    }
    state.counters["ratio"] = layer / raw;
    state.counters["layer_ms_per_step"] = 1000.0 * layer / (state.iterations() * kSteps);
    state.counters["raw_ms_per_step"] = 1000.0 * raw / (state.iterations() * kSteps);
}

void BM_ControllerMove(benchmark::State& state)
{
    LayerWorld world(0);
    const int boxes = static_cast<int>(state.range(0));
    for (int i = 0; i < boxes; ++i)
        world.Add(PhysRigidActor::CreateStatic(PhysTransform{PhysQuat{}, PhysVec3{(i % 40) * 2.0f - 40.0f, 0.5f, 3.0f + (i / 40) * 2.0f}}),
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
        state.SkipWithError("the controller is not standing on the ground");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(pController->Move(PhysVec3{4.0f * kDt, -0.001f, 0}, 0.0f, kDt, filters));
        if (pController->GetPosition().x > 40.0)
            pController->SetPosition(PhysExtendedVec3{-40, pController->GetPosition().y, 1.5});
    }
}
}

BENCHMARK(BM_LayerStep)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBulletStep)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepRatioLayerOverRaw)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControllerMove)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
