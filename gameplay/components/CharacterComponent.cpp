#include "gameplay/components/CharacterComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "gameplay/components/CharacterAnimation.h"
#include "gameplay/components/GameState.h"
#include "platform/input/Gamepad.h"
#include "platform/input/VirtualKeys.h"
#include "platform/physics/PhysControllerTypes.h"

#include <cmath>

namespace
{
float Length(const XMFLOAT2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}

void CharacterComponent::Initialize(const SceneContext& context)
{
    if (!context.pInput)
        return;
    // Registered in this order: forward, back, left, right, jump, switch.
    context.pInput->AddInputAction(
        InputAction(CharacterForward, InputTriggerState::Down, 'W', -1, XINPUT_GAMEPAD_DPAD_UP));
    context.pInput->AddInputAction(
        InputAction(CharacterBack, InputTriggerState::Down, 'S', -1, XINPUT_GAMEPAD_DPAD_DOWN));
    context.pInput->AddInputAction(
        InputAction(CharacterLeft, InputTriggerState::Down, 'A', -1, XINPUT_GAMEPAD_DPAD_LEFT));
    context.pInput->AddInputAction(
        InputAction(CharacterRight, InputTriggerState::Down, 'D', -1, XINPUT_GAMEPAD_DPAD_RIGHT));
    context.pInput->AddInputAction(InputAction(CharacterJump, InputTriggerState::Down, VK_SPACE, -1, XINPUT_GAMEPAD_A));
    context.pInput->AddInputAction(
        InputAction(CharacterSwitchColor, InputTriggerState::Pressed, 'E', -1, XINPUT_GAMEPAD_B));
}

void CharacterComponent::PostInitialize(const SceneContext& context)
{
    if (Model.IsValid())
        CharacterAnimation::Start(Model->GetAnimator());
}

void CharacterComponent::Update(const SceneContext& context)
{
    if (!Controller.IsValid())
        return;
    GameState* pState = GameState::GetCurrent();
    if (pState && pState->IsPaused)
        return;
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // A stopped player reads no input: it falls and brakes as with none.
    const InputManager* pInput = pState && pState->IsPlayerStopped ? nullptr : context.pInput;
    auto triggered = [pInput](int action) { return pInput && pInput->IsActionTriggered(action); };

    VerticalVelocity += PendingImpulse;
    PendingImpulse = 0.0f;

    const std::uint8_t flags = Controller->GetCollisionFlags();
    if (flags & PhysControllerCollisionFlag::Up)
        VerticalVelocity = 0.0f;
    IsGrounded = (flags & PhysControllerCollisionFlag::Down) != 0;
    if (IsGrounded)
    {
        MoveState &= ~static_cast<std::uint32_t>(MoveJumping);
        // Replaces the value, a pending impulse included. A jump starts in
        // the update its press is first seen in (held, it jumps again on
        // landing): a tap shorter than a frame jumps at any frame rate.
        if (triggered(CharacterJump) || (pInput && pInput->IsActionHeld(CharacterJump)))
            VerticalVelocity = JumpForce;
    }
    // In the air, and from the frame it leaves the ground (a jump, a bounce),
    // gravity acts through the whole frame and the move takes the frame's
    // mean speed: every frame rate follows the same curve, as high and as
    // long. Standing, nothing pulls.
    const bool rising = VerticalVelocity > 0.0f;
    float verticalMove = VerticalVelocity;
    if (!IsGrounded || rising)
    {
        VerticalVelocity -= dt * Gravity;
        verticalMove = VerticalVelocity + 0.5f * dt * Gravity;
    }

    const XMFLOAT2 input = pInput ? ReadInput(context) : XMFLOAT2(0.0f, 0.0f);
    const XMFLOAT2 before = Velocity;
    UpdateVelocity(input, dt);
    FaceMotion();

    if (pState && triggered(CharacterSwitchColor))
        pState->IsRed = !pState->IsRed;

    if (Velocity.x * Velocity.x + Velocity.y * Velocity.y > 0.0f)
        MoveState |= MoveRunning;
    else
        MoveState &= ~static_cast<std::uint32_t>(MoveRunning);
    // Cleared only on the ground, so it lasts through the fall after a jump.
    if (rising)
        MoveState |= MoveJumping;

    // The frame's mean speeds, as for the fall: speeding up and braking
    // cover the same ground at every frame rate.
    const XMFLOAT3 displacement(0.5f * (before.x + Velocity.x) * dt, verticalMove * dt,
                                0.5f * (before.y + Velocity.y) * dt);
    // A bad tuning value must not reach the physics world as a NaN pose.
    if (std::isfinite(displacement.x) && std::isfinite(displacement.y) && std::isfinite(displacement.z))
        Controller->Move(displacement, 0.0f);

    UpdateAnimation();
}

void CharacterComponent::OnCollisionEnter(GameObject* pOther, const PhysContactPairPoint* pContacts, unsigned int count)
{
    // The flags are those of the move that raised this call: a landing stops
    // the fall within the same update.
    if (Controller.IsValid() && (Controller->GetCollisionFlags() & PhysControllerCollisionFlag::Down))
        VerticalVelocity = 0.0f;
}

XMFLOAT2 CharacterComponent::ReadInput(const SceneContext& context) const
{
    const InputManager* pInput = context.pInput;
    if (!pInput)
        return XMFLOAT2(0.0f, 0.0f);
    XMFLOAT2 input = pInput->GetThumbstickPosition(true, 0);
    if (input.x == 0.0f && input.y == 0.0f)
    {
        // From the update a key's press is first seen in, as the jump: a
        // Down action alone waits for the second, a frame's time later.
        auto value = [pInput](int action)
        { return pInput->IsActionTriggered(action) || pInput->IsActionHeld(action) ? 1.0f : 0.0f; };
        input.x = value(CharacterRight) - value(CharacterLeft);
        input.y = value(CharacterForward) - value(CharacterBack);
    }
    const float length = Length(input);
    if (length > 1.0f)
    {
        input.x /= length;
        input.y /= length;
    }
    return input;
}

void CharacterComponent::UpdateVelocity(const XMFLOAT2& input, float dt)
{
    const float control = IsGrounded ? 1.0f : AirControl;
    if (std::fabs(input.x) <= 0.01f && std::fabs(input.y) <= 0.01f)
    {
        const float speed = Length(Velocity);
        if (speed == 0.0f)
            return;
        // A non-positive braking time stops at once rather than dividing by it.
        if (!(SlowDownTime > 0.0f))
        {
            if (dt > 0.0f)
                Velocity = XMFLOAT2(0.0f, 0.0f);
            return;
        }
        const XMFLOAT2 direction(Velocity.x / speed, Velocity.y / speed);
        const float step = (Speed / SlowDownTime) * dt * control;
        Velocity.x -= direction.x * step;
        Velocity.y -= direction.y * step;
        // Braking overshot: stop instead of reversing.
        if (direction.x * Velocity.x + direction.y * Velocity.y < 0.0f)
            Velocity = XMFLOAT2(0.0f, 0.0f);
        return;
    }

    const float inputLength = Length(input);
    const float cap = MaxVelocity * inputLength;
    // A non-positive speed-up time reaches the capped velocity at once.
    if (!(SpeedUpTime > 0.0f))
    {
        if (dt > 0.0f)
            Velocity = XMFLOAT2(input.x * MaxVelocity, input.y * MaxVelocity);
        return;
    }
    const float step = dt * Speed / SpeedUpTime * control;
    Velocity.x += input.x * step;
    Velocity.y += input.y * step;
    const float speed = Length(Velocity);
    if (speed > cap && speed > 0.0f)
    {
        Velocity.x *= cap / speed;
        Velocity.y *= cap / speed;
    }
}

void CharacterComponent::FaceMotion()
{
    if (Velocity.x == 0.0f && Velocity.y == 0.0f)
        return;
    const float angle = RotationOffsetDeg * XM_PI / 180.0f - std::atan2(Velocity.y, Velocity.x);
    const XMVECTOR rotation = XMQuaternionRotationAxis(XMVectorSet(0.0f, 1.0f, 0.0f, 0.0f), angle);
    for (GameObject* pChild : m_pGameObject->GetChildren())
        if (pChild && pChild->GetTransform())
            pChild->GetTransform()->Rotate(rotation);
}

void CharacterComponent::UpdateAnimation()
{
    if (!Model.IsValid())
        return;
    ModelAnimator* pAnimator = Model->GetAnimator();
    if (!pAnimator)
        return;
    if (MoveState & MoveJumping)
    {
        if (AnimationState != MoveJumping)
        {
            CharacterAnimation::Select(pAnimator, AnimationJumping, true);
            AnimationState = MoveJumping;
        }
    }
    else if (MoveState & MoveRunning)
    {
        if (AnimationState != MoveRunning)
        {
            CharacterAnimation::Select(pAnimator, AnimationRunning, false);
            AnimationState = MoveRunning;
        }
    }
    else if (AnimationState != MoveState)
    {
        CharacterAnimation::Select(pAnimator, AnimationIdle, false);
        AnimationState = MoveIdle;
    }
}
