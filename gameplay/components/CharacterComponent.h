#pragma once
#include "engine/graphics/ModelComponent.h"
#include "engine/physics/ControllerComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "platform/math/XMath.h"

#include <cstdint>
#include <string>

// The player's input actions, registered in the scene's input manager.
enum CharacterAction : int
{
    CharacterLeft = 0,
    CharacterRight = 1,
    CharacterForward = 2,
    CharacterBack = 3,
    CharacterJump = 4,
    CharacterSwitchColor = 5,
};

// Runs the player: keyboard or pad input becomes a horizontal velocity on
// the world x and z axes, gravity and jumps a vertical one, and the
// controller is moved by both. The object's direct children turn to face the
// motion; the colour switch toggles the current game state's IsRed.
class CharacterComponent final : public BaseComponent
{
public:
    enum MoveFlag : std::uint32_t
    {
        MoveIdle = 1,
        MoveRunning = 2,
        MoveJumping = 4,
    };

    CharacterComponent() = default;

    void Initialize(const SceneContext& context) override;
    void PostInitialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;
    void OnCollisionEnter(GameObject* pOther, const PhysContactPairPoint* pContacts, unsigned int count) override;

    PointerReference<ControllerComponent> Controller;
    PointerReference<ModelComponent> Model;
    float Gravity = 10.0f;
    float JumpForce = 15.0f;
    float MaxVelocity = 5.0f;
    float Speed = 5.0f;
    float SpeedUpTime = 0.1f;
    float SlowDownTime = 0.2f;
    float AirControl = 0.5f;
    float RotationOffsetDeg = 0.0f;
    std::wstring AnimationIdle;
    std::wstring AnimationRunning;
    std::wstring AnimationJumping;
    std::uint32_t MoveState = MoveIdle;
    std::uint32_t AnimationState = 0;
    XMFLOAT2 Velocity{0.0f, 0.0f}; // x, z
    float VerticalVelocity = 0.0f;
    // Upward speed added at the next update (bounce boxes add to it).
    float PendingImpulse = 0.0f;
    bool IsGrounded = true;

private:
    XMFLOAT2 ReadInput(const SceneContext& context) const;
    void UpdateVelocity(const XMFLOAT2& input, float dt);
    void FaceMotion();
    void UpdateAnimation();
};
