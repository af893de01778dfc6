// The cost of a scene frame's update pass over a tree of objects, against
// the same transform arithmetic done in a plain loop over flat arrays: the
// ratio is what the object model (virtual slots, component lists, parent
// terms) adds on top of the math.
#include "engine/app/GameScene.h"
#include "engine/core/InputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "platform/math/XMath.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
constexpr int Roots = 100;
constexpr int ChildrenPerRoot = 9; // 1000 objects

// A scene whose own Initialize, Update and Draw do nothing, so the timed RootUpdate measures only
// the engine's walk over its objects.
class BenchScene : public GameScene
{
public:
    BenchScene() : GameScene(L"Bench") {}

protected:
    void Initialize() override {}
    void Update() override {}
    void Draw() override {}
};

void SceneUpdate(benchmark::State& state)
{
    BenchScene scene;
    scene.RootInitialize(nullptr, nullptr);
    for (int r = 0; r < Roots; ++r)
    {
        auto* pRoot = new GameObject();
        pRoot->GetTransform()->Translate(static_cast<float>(r), 0, 0);
        // The plain version builds the same yaw from r converted from degrees.
        pRoot->GetTransform()->Rotate(0, static_cast<float>(r), 0);
        for (int c = 0; c < ChildrenPerRoot; ++c)
        {
            auto* pChild = new GameObject();
            pChild->GetTransform()->Translate(1, static_cast<float>(c), 0);
            pChild->GetTransform()->Scale(1, 2, 1);
            // Each root gets nine children, each offset 1 along x, lifted by its index c and
            // scaled 2 in y.
            pRoot->AddChild(pChild);
        }
        scene.AddChild(pRoot);
    }
    for (auto _ : state)
        scene.RootUpdate();
    // Items are objects updated: 100 × (9 + 1) = 1000 per iteration.
    state.SetItemsProcessed(state.iterations() * Roots * (ChildrenPerRoot + 1));
}

void PlainTransforms(benchmark::State& state)
{
    // Local scale, rotation and position, the parent's index (-1 for a root), and the results the
    // pass writes back.
    struct Node
    {
        XMFLOAT3 position, scale;
        XMFLOAT4 rotation;
        int parent;
        XMFLOAT4X4 world;
        XMFLOAT3 worldPosition, forward;
    };
    std::vector<Node> nodes;
    for (int r = 0; r < Roots; ++r)
    {
        const int root = static_cast<int>(nodes.size());
        Node node{};
        node.position = XMFLOAT3(static_cast<float>(r), 0, 0);
        node.scale = XMFLOAT3(1, 1, 1);
        XMStoreFloat4(&node.rotation,
                      XMQuaternionRotationRollPitchYaw(0, XMConvertToRadians(static_cast<float>(r)), 0));
        node.parent = -1;
        // Each root is pushed before its children, so a parent's index is always lower and its
        // world matrix is already written when a child reads it in the same pass.
        nodes.push_back(node);
        for (int c = 0; c < ChildrenPerRoot; ++c)
        {
            Node child{};
            child.position = XMFLOAT3(1, static_cast<float>(c), 0);
            child.scale = XMFLOAT3(1, 2, 1);
            child.rotation = XMFLOAT4(0, 0, 0, 1);
            child.parent = root;
            nodes.push_back(child);
        }
    }
    for (auto _ : state)
    {
        for (Node& node : nodes)
        {
            // Scale, then rotation, then translation, in row-vector order; a child then multiplies
            // by its parent's world, which places it in the parent's frame.
            XMMATRIX world = XMMatrixScaling(node.scale.x, node.scale.y, node.scale.z) *
                             XMMatrixRotationQuaternion(XMLoadFloat4(&node.rotation)) *
                             XMMatrixTranslation(node.position.x, node.position.y, node.position.z);
            if (node.parent >= 0)
                world = world * XMLoadFloat4x4(&nodes[node.parent].world);
            XMStoreFloat4x4(&node.world, world);
            XMVECTOR s, q, t;
            // If decomposition fails, worldPosition and forward keep their values from the
            // previous iteration.
            if (XMMatrixDecompose(&s, &q, &t, world))
            {
                XMStoreFloat3(&node.worldPosition, t);
                // forward is the local +z axis turned by the world rotation.
                XMStoreFloat3(&node.forward,
                              XMVector3TransformCoord(XMVectorSet(0, 0, 1, 0), XMMatrixRotationQuaternion(q)));
            }
        }
        // Keeps the written nodes observed so the pass is not optimised away.
        benchmark::DoNotOptimize(nodes.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(nodes.size()));
}
}

BENCHMARK(SceneUpdate);
BENCHMARK(PlainTransforms);

// A hand-written main instead of BENCHMARK_MAIN so the SoundManager instance can be destroyed
// after every benchmark has run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SoundManager::DestroyInstance();
    return 0;
}
