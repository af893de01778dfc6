#pragma once

// The particle emitter's record: 22 floats in this order. Note that the
// maximum emitter range comes before the minimum one.
struct ParticleSettings
{
    float MinSize = 0.1f;
    float MaxSize = 2.0f;
    float MinEnergy = 1.0f;
    float MaxEnergy = 2.0f;
    float MinVelocity[3] = {0.0f, 0.0f, 0.0f};
    float MaxVelocity[3] = {0.0f, 0.0f, 0.0f};
    float MaxEmitterRange = 10.0f;
    float MinEmitterRange = 9.0f;
    float MinGrow = 1.0f;
    float MaxGrow = 1.0f;
    float StartColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float EndColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

static_assert(sizeof(ParticleSettings) == 22 * sizeof(float), "the record is 22 packed floats");
