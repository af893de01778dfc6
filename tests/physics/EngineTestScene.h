/*
 * Builds a game scene whose timer reads the hand-advanced counter g_Counter, so each Frame call
 * adds one frame's worth of ticks and then runs one scene update. MakeBox assembles an object with
 * a rigid body, a box collider using the scene's material, and a Recorder. Add attaches such an
 * object and post-initialises it. Every Recorder appends its collision and trigger callbacks to
 * the one shared Events list, which Count filters by kind and by receiving object. The list is
 * cleared when a scene is built and when it is destroyed, so tests should use one scene at a time.
 */
#pragma once
// A game scene with physics and a hand-stepped timer, and a component that
// records the physics calls it receives.
#include "engine/app/GameScene.h"
#include "engine/core/GameTimer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysxManager.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/physics/RigidBodyComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/physics/PhysGeometry.h"
#include "platform/physics/PhysMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace physicstest
{
// Ticks for the scene timer: the constructor installs Counter at 1000000 ticks per second, and
// only Frame advances it.
inline std::int64_t g_Counter = 0;
inline std::int64_t Counter() { return g_Counter; }

struct Event
{
    std::string what;
    const GameObject* self;
    const GameObject* other;
    unsigned int count;
    PhysVec3 normal;
};

// A function-local static, so every Recorder and every caller shares one list for the life of the
// program.
inline std::vector<Event>& Events()
{
    static std::vector<Event> events;
    return events;
}

class Recorder : public BaseComponent
{
public:
    void OnCollisionEnter(GameObject* pOther, const PhysContactPairPoint* pContacts, unsigned int count) override
    {
        // A receiver reads a point only when there is one.
        Events().push_back(Event{"enter", m_pGameObject, pOther, count, count > 0 ? pContacts[0].normal : PhysVec3{}});
    }
    void OnCollisionExit(GameObject* pOther) override
    {
        Events().push_back(Event{"exit", m_pGameObject, pOther, 0, {}});
    }
    void OnTriggerEnter(GameObject* pOther) override
    {
        Events().push_back(Event{"tenter", m_pGameObject, pOther, 0, {}});
    }
    void OnTriggerExit(GameObject* pOther) override
    {
        Events().push_back(Event{"texit", m_pGameObject, pOther, 0, {}});
    }
};

// Counts the events of one kind received by one object, in any order.
inline int Count(const std::string& what, const GameObject* pSelf)
{
    int n = 0;
    for (const Event& e : Events())
        n += (e.what == what && e.self == pSelf) ? 1 : 0;
    return n;
}

class PhysicsScene final : public GameScene
{
public:
    PhysicsScene() : GameScene(L"Physics")
    {
        PhysxManager::GetInstance()->Init();
        const TimerSourceOverride timer(&Counter, 1000000); // read as the scene initialises
        RootInitialize(nullptr, nullptr);
        // The clock starts only after initialisation, and Events is then cleared so nothing
        // recorded while the scene was built is counted.
        GetSceneContext().pGameTime->Start();
        Events().clear();
    }
    ~PhysicsScene() override { Events().clear(); }

    // One frame of 1/60 s.
    void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            // Integer division makes each frame 16666 ticks, a little under 1/60 s.
            g_Counter += 1000000 / 60;
            RootUpdate();
        }
    }

    // Attached and post-initialised, as the file scene does after a load.
    GameObject* Add(GameObject* pObject)
    {
        AddChild(pObject);
        pObject->RootPostInitialize(GetSceneContext());
        return pObject;
    }

    // An object with a body and one box collider (not yet attached).
    GameObject* MakeBox(bool isStatic, const XMFLOAT3& position, const PhysVec3& half, uint32_t group = 1,
                        uint32_t ignore = 0, bool trigger = false, bool kinematic = false)
    {
        auto* pObject = new GameObject();
        pObject->GetTransform()->Translate(position);
        auto* pBody = new RigidBodyComponent(isStatic);
        pBody->SetKinematic(kinematic);
        pBody->SetCollisionGroups(group, ignore);
        pObject->AddComponent(pBody);
        auto* pCollider = new BoxCollider();
        pCollider->SetGeometry(std::make_shared<PhysGeometry>(PhysGeometry::Box(half)));
        pCollider->SetMaterial(&material);
        pCollider->SetTrigger(trigger);
        pObject->AddComponent(pCollider);
        pObject->AddComponent(new Recorder());
        return pObject;
    }

    // Colliders from MakeBox are given this member's address, so it lives as long as the scene.
    PhysMaterial material{0.4f, 0.2f, 0.03f};

protected:
    void Initialize() override {}
    void Update() override {}
    void Draw() override {}
};
}
