#include "gameplay/components/BoxJumpComponent.h"

#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "gameplay/components/CharacterComponent.h"
#include "platform/physics/PhysTypes.h"

#include <cmath>

BoxJumpComponent::~BoxJumpComponent()
{
    // Only a parameter that still names this box: the model may have been
    // given to another since.
    if (Model.IsValid() && Model->GetMaterialParameter() == this)
        Model->SetMaterialParameter(nullptr);
}

const BoxJumpComponent* BoxJumpComponent::FromMaterialParameter(const BaseComponent* pParameter)
{
    // Only a live component is ever read through.
    if (!pParameter || !ReferenceType<BaseComponent>::IsRegistered(pParameter))
        return nullptr;
    return dynamic_cast<const BoxJumpComponent*>(pParameter);
}

void BoxJumpComponent::PostInitialize(const SceneContext&)
{
    if (Model.IsValid())
        Model->SetMaterialParameter(this);
}

void BoxJumpComponent::Update(const SceneContext& context)
{
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // A length of 0 or below would give a phase that is not a number: no
    // cooldown, no removal, and a glow the shader cannot use. It ends the
    // animation at once instead.
    if (AnimationTime > 0.0f)
        m_Phase += dt / AnimationTime;
    else
        m_Phase = 2.0f;
    if (m_Phase > 1.0f)
    {
        m_Phase = 1.0f;
        if (NumBoxJumps <= 0 && m_pGameObject)
            if (GameScene* pScene = SceneManager::GetInstance()->GetActiveScene())
                pScene->RemoveChild(m_pGameObject);
    }
    m_Intensity = MinIntensity + (MaxIntensity - MinIntensity) *
                                     static_cast<float>(std::sin(static_cast<double>(m_Phase * 3.1415927f)));
}

void BoxJumpComponent::OnCollisionEnter(GameObject* pOther, const PhysContactPairPoint* pContacts, unsigned int count)
{
    if (m_Phase < 1.0f || !pOther)
        return;
    // A contact reported without points has no normal to judge.
    if (!pContacts || count == 0 || std::fabs(pContacts[0].normal.y) < MinVerticalNormal)
        return;
    CharacterComponent* pCharacter = pOther->GetComponent<CharacterComponent>();
    if (!pCharacter)
        return;
    --NumBoxJumps;
    pCharacter->PendingImpulse += JumpForce;
    m_Phase = 0.0f;
    if (Event.IsValid())
        Event->Activate();
}
