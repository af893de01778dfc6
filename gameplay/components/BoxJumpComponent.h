#pragma once
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/BaseComponent.h"
#include "game/references/PointerReference.h"
#include "gameplay/components/EventComponent.h"

// A bounce box: a character that lands on it (or bumps its underside) is
// launched upward by JumpForce, Event fires and the box glows for
// AnimationTime seconds (its model's material reads GetIntensity through the
// model's material parameter). After NumBoxJumps bounces the box removes
// its object once the glow has ended.
class BoxJumpComponent final : public BaseComponent
{
public:
    // Contacts whose normal is further from vertical are side contacts.
    static constexpr float MinVerticalNormal = 0.98f;

    BoxJumpComponent() = default;
    ~BoxJumpComponent() override;

    void PostInitialize(const SceneContext& context) override;
    void Update(const SceneContext& context) override;
    void OnCollisionEnter(GameObject* pOther, const PhysContactPairPoint* pContacts, unsigned int count) override;

    float GetIntensity() const { return m_Intensity; }

    // The live box a model's material parameter names, or null: other
    // components (a colour changer) name themselves there too.
    static const BoxJumpComponent* FromMaterialParameter(const BaseComponent* pParameter);
    float GetPhase() const { return m_Phase; }

    PointerReference<EventComponent> Event;
    PointerReference<ModelComponent> Model;
    float JumpForce = 10.0f;
    float MinIntensity = 0.0f;
    float MaxIntensity = 0.5f;
    float AnimationTime = 0.15f;
    int NumBoxJumps = 5;

private:
    float m_Intensity = 0.0f;
    // 0 at a bounce, 1 at rest.
    float m_Phase = 1.0f;
};
