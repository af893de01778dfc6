#pragma once
#include "engine/graphics/ParticleVertex.h"

struct ParticleSettings;
struct SceneContext;

// One pooled particle of an emitter. It reads the emitter's settings live,
// so edited settings reach the next emissions and the colour of living ones.
class Particle final
{
public:
    explicit Particle(const ParticleSettings* pSettings) : m_pSettings(pSettings) {}

    // Emits it around the emitter's position with fresh random values.
    void Init(XMFLOAT3 emitterPosition);
    // Ages, moves, fades and resizes it by the frame's elapsed seconds.
    void Update(const SceneContext& sceneContext);

    const ParticleVertex& GetVertexInfo() const { return m_VertexInfo; }
    bool IsActive() const { return m_IsActive; }
    float GetTotalEnergy() const { return m_TotalEnergy; }
    float GetCurrentEnergy() const { return m_CurrentEnergy; }
    float GetSizeGrow() const { return m_SizeGrow; }
    float GetInitialSize() const { return m_InitSize; }
    const XMFLOAT3& GetVelocity() const { return m_Velocity; }
    // Ages it by a given time (the same step Update takes from the timer).
    void Age(float elapsed);

private:
    ParticleVertex m_VertexInfo;
    const ParticleSettings* m_pSettings;
    bool m_IsActive = false;
    float m_TotalEnergy = 0.0f;
    float m_CurrentEnergy = 0.0f;
    float m_SizeGrow = 0.0f;
    float m_InitSize = 0.0f;
    XMFLOAT3 m_Velocity{0.0f, 0.0f, 0.0f};
};
