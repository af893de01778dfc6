/*
 * Emits and ages one particle. Init draws a random lifetime, start energy, position around the
 * emitter, velocity, size, growth and rotation. Age counts the energy down by the elapsed seconds
 * and moves the particle. It also turns the fraction of life left into colour, alpha and size.
 * Update feeds Age the timer's elapsed time, or 0 without a timer.
 */
#include "engine/graphics/Particle.h"

#include "engine/core/GameRandom.h"
#include "engine/core/GameTimer.h"
#include "engine/graphics/ParticleSettings.h"
#include "engine/scene/SceneContext.h"

namespace
{
// A value between min and max; the draw order of these calls is the data's.
float Between(float min, float max) { return GameRandom::NextUnit() * (max - min) + min; }
}

void Particle::Init(XMFLOAT3 emitterPosition)
{
    // Read through the pointer on every call, so the values in force at the time of the call are
    // the ones used.
    const ParticleSettings& settings = *m_pSettings;
    m_IsActive = true;
    // The lifetime lies between MinEnergy and MaxEnergy.
    m_TotalEnergy = Between(settings.MinEnergy, settings.MaxEnergy);
    // Born at a random point of its life, so a burst does not die at once.
    m_CurrentEnergy = Between(settings.MinEnergy, m_TotalEnergy);

    // Each angle is spread over -pi to pi.
    const float roll = GameRandom::NextUnit() * XM_2PI - XM_PI;
    const float yaw = GameRandom::NextUnit() * XM_2PI - XM_PI;
    const float pitch = GameRandom::NextUnit() * XM_2PI - XM_PI;
    // The x axis is turned by a random rotation to give a unit direction. The particle starts that
    // far out from the emitter: a direction of (0,1,0) at distance 2 puts it at the emitter plus
    // (0,2,0).
    const XMVECTOR direction =
        XMVector3Rotate(XMVectorSet(1.0f, 0.0f, 0.0f, 0.0f), XMQuaternionRotationRollPitchYaw(pitch, yaw, roll));
    const float distance = Between(settings.MinEmitterRange, settings.MaxEmitterRange);
    XMStoreFloat3(&m_VertexInfo.Position,
                  XMVectorAdd(XMLoadFloat3(&emitterPosition), XMVectorScale(direction, distance)));

    // Indices 0, 1 and 2 of the min and max arrays are the x, y and z components.
    m_Velocity.z = Between(settings.MinVelocity[2], settings.MaxVelocity[2]);
    m_Velocity.y = Between(settings.MinVelocity[1], settings.MaxVelocity[1]);
    m_Velocity.x = Between(settings.MinVelocity[0], settings.MaxVelocity[0]);

    m_InitSize = Between(settings.MinSize, settings.MaxSize);
    m_VertexInfo.Size = m_InitSize;
    // Used by Age as the size factor at full life.
    m_SizeGrow = Between(settings.MinGrow, settings.MaxGrow);
    m_VertexInfo.Rotation = GameRandom::NextUnit() * XM_2PI - XM_PI;
}

void Particle::Update(const SceneContext& sceneContext)
{
    Age(sceneContext.pGameTime ? sceneContext.pGameTime->GetElapsed() : 0.0f);
}

void Particle::Age(float elapsed)
{
    if (!m_IsActive)
        return;
    // Energy of exactly 0 still counts as alive. Once it falls below 0, the particle stops, and
    // its position, colour and size keep their last values.
    m_CurrentEnergy -= elapsed;
    if (m_CurrentEnergy < 0.0f)
    {
        m_IsActive = false;
        return;
    }
    m_VertexInfo.Position.x += m_Velocity.x * elapsed;
    m_VertexInfo.Position.y += m_Velocity.y * elapsed;
    m_VertexInfo.Position.z += m_Velocity.z * elapsed;

    // 1 at birth, 0 at death.
    const float life = m_CurrentEnergy / m_TotalEnergy;
    const ParticleSettings& settings = *m_pSettings;
    const float* start = settings.StartColor;
    const float* end = settings.EndColor;
    // Each channel moves from the end colour toward the start colour as life rises. With start 1,
    // end 0 and life 0.25, the channel is 0.25.
    m_VertexInfo.Color = XMFLOAT4((start[0] - end[0]) * life + end[0], (start[1] - end[1]) * life + end[1],
                                  (start[2] - end[2]) * life + end[2], (start[3] - end[3]) * life + end[3]);
    // Fully opaque through the first half of the life, then fading out.
    m_VertexInfo.Color.w = 2.0f * life;
    // Moves from m_InitSize x m_SizeGrow at life 1 to m_InitSize at life 0. With size 2, grow 3
    // and life 0.5: 2 x 0.5 x 3 + 0.5 x 2 = 4.
    m_VertexInfo.Size = m_InitSize * life * m_SizeGrow + (1.0f - life) * m_InitSize;
}
