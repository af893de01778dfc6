// Particles on their own: seeded births on the emitter's shell, ageing with
// exact time steps, the colour and size rules of their life.
#include "engine/core/GameRandom.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/ParticleSettings.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

// The one generator behind every 0..32767 draw of the game.
TEST(GameRandom, KeepsTheRuntimeRangeAndReplaysASeed)
{
    // Each expectation below depends on reseeding first, since the static GameRandom calls share
    // one state across the program.
    GameRandom::Seed(1);
    // The runtime's first draws after a seed of 1.
    EXPECT_EQ(GameRandom::Next(), 41);
    EXPECT_EQ(GameRandom::Next(), 18467);
    EXPECT_EQ(GameRandom::Next(), 6334);
    // Reseeding with the same value must replay the sequence: eight draws after a seed of 12345
    // are stored and must repeat draw for draw after the second seed.
    GameRandom::Seed(12345);
    int first[8];
    for (int& value : first)
        value = GameRandom::Next();
    GameRandom::Seed(12345);
    for (int value : first)
        EXPECT_EQ(GameRandom::Next(), value);
    // Across 100000 draws every value must stay in 0..GameRandom::Max, and the largest seen must
    // pass 32000, so the generator does reach the top of its range.
    int highest = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const int value = GameRandom::Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, GameRandom::Max);
        highest = std::max(highest, value);
    }
    EXPECT_GT(highest, 32000);
    // NextUnit is expected to be the next draw divided by 32767, so after a seed of 1 it gives 41
    // / 32767, about 0.00125.
    GameRandom::Seed(1);
    EXPECT_FLOAT_EQ(GameRandom::NextUnit(), 41.0f / 32767.0f);
}

TEST(Particle, BornOnTheShellWithinTheSettingsRanges)
{
    ParticleSettings settings;
    // Only the X and Y velocity ranges are set; Z keeps the settings' default, which the check
    // below expects to give exactly 0.
    settings.MinVelocity[0] = -1.0f;
    settings.MaxVelocity[0] = 1.0f;
    settings.MinVelocity[1] = 2.0f;
    settings.MaxVelocity[1] = 3.0f;
    GameRandom::Seed(7);
    const XMFLOAT3 emitter(3.0f, 4.0f, 5.0f);
    for (int i = 0; i < 500; ++i)
    {
        Particle particle(&settings);
        EXPECT_FALSE(particle.IsActive());
        particle.Init(emitter);
        ASSERT_TRUE(particle.IsActive());
        const XMFLOAT3& p = particle.GetVertexInfo().Position;
        // With these settings every birth point must lie 9 to 10 units from the emitter, with 1e-4
        // of slack for float rounding, so particles start on a shell rather than at its centre.
        const float distance = std::sqrt((p.x - 3) * (p.x - 3) + (p.y - 4) * (p.y - 4) + (p.z - 5) * (p.z - 5));
        EXPECT_GE(distance, 9.0f - 1e-4f);
        EXPECT_LE(distance, 10.0f + 1e-4f);
        // The energy and size checks rely on the ParticleSettings defaults, which must keep total
        // energy in 1..2 and size in 0.1..2.
        EXPECT_GE(particle.GetTotalEnergy(), 1.0f);
        EXPECT_LE(particle.GetTotalEnergy(), 2.0f);
        EXPECT_GE(particle.GetCurrentEnergy(), 1.0f);
        EXPECT_LE(particle.GetCurrentEnergy(), particle.GetTotalEnergy());
        EXPECT_GE(particle.GetVelocity().x, -1.0f);
        EXPECT_LE(particle.GetVelocity().x, 1.0f);
        EXPECT_GE(particle.GetVelocity().y, 2.0f);
        EXPECT_LE(particle.GetVelocity().y, 3.0f);
        EXPECT_EQ(particle.GetVelocity().z, 0.0f);
        EXPECT_GE(particle.GetVertexInfo().Size, 0.1f);
        EXPECT_LE(particle.GetVertexInfo().Size, 2.0f);
        // Rotation may be negative; only its magnitude is bounded, by pi plus float slack.
        EXPECT_GE(std::fabs(particle.GetVertexInfo().Rotation), 0.0f);
        EXPECT_LE(std::fabs(particle.GetVertexInfo().Rotation), XM_PI + 1e-5f);
    }
}

TEST(Particle, ColourAndSizeFollowItsLife)
{
    ParticleSettings settings;
    // Equal minimum and maximum values remove the randomness from energy, size, grow and Y
    // velocity, so the checks below can use exact numbers.
    settings.MinEnergy = settings.MaxEnergy = 2.0f;
    settings.MinSize = settings.MaxSize = 1.0f;
    settings.MinGrow = settings.MaxGrow = 3.0f;
    settings.MinVelocity[1] = settings.MaxVelocity[1] = 4.0f;
    const float start[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float end[4] = {0.0f, 0.0f, 1.0f, 0.2f};
    std::copy(start, start + 4, settings.StartColor);
    std::copy(end, end + 4, settings.EndColor);
    GameRandom::Seed(3);
    Particle particle(&settings);
    particle.Init(XMFLOAT3(0, 0, 0));
    EXPECT_EQ(particle.GetTotalEnergy(), 2.0f);
    EXPECT_EQ(particle.GetCurrentEnergy(), 2.0f);
    // The birth height still depends on the seed, so movement is measured from it.
    const float y0 = particle.GetVertexInfo().Position.y;

    // 1.5 s of 2: life 0.25, a quarter start colour, three quarters end colour.
    particle.Age(1.5f);
    ASSERT_TRUE(particle.IsActive());
    const ParticleVertex& v = particle.GetVertexInfo();
    // Worked values: life = 0.5 / 2 = 0.25, so red = 0.25 * 1 + 0.75 * 0 = 0.25 and blue = 0.25 *
    // 0 + 0.75 * 1 = 0.75.
    EXPECT_FLOAT_EQ(v.Color.x, 0.25f);
    EXPECT_FLOAT_EQ(v.Color.y, 0.0f);
    EXPECT_FLOAT_EQ(v.Color.z, 0.75f);
    EXPECT_FLOAT_EQ(v.Color.w, 0.5f) << "alpha is twice the life";
    // Y velocity 4 over 1.5 s gives the 6-unit rise; the size below works out to 0.75 + 0.75 =
    // 1.5.
    EXPECT_FLOAT_EQ(v.Position.y, y0 + 6.0f);
    // From initial size x grow at birth toward the initial size at death.
    EXPECT_FLOAT_EQ(v.Size, 1.0f * 0.25f * 3.0f + 0.75f * 1.0f);

    // 2 - 1.5 - 0.5 leaves the energy at exactly 0, which must still count as active.
    particle.Age(0.5f);
    EXPECT_TRUE(particle.IsActive()) << "energy exactly 0 is still alive";
    // 0.0625 is a power of two, so the energy lands exactly on -0.0625 with no rounding, and the
    // particle must now be dead.
    particle.Age(0.0625f);
    EXPECT_FALSE(particle.IsActive());
    const XMFLOAT3 frozen = particle.GetVertexInfo().Position;
    // A full second of further ageing must not move a dead particle.
    particle.Age(1.0f);
    EXPECT_EQ(particle.GetVertexInfo().Position.y, frozen.y) << "a dead particle does not move";
}

TEST(Particle, DefaultGrowKeepsTheSize)
{
    // Default settings are used so that the default grow factor must leave the size at its initial
    // value for every frame the particle lives.
    ParticleSettings settings;
    GameRandom::Seed(11);
    Particle particle(&settings);
    particle.Init(XMFLOAT3(0, 0, 0));
    const float size = particle.GetInitialSize();
    // The loop stops once the particle dies, and a dead particle's size is never checked.
    for (int i = 0; i < 10 && particle.IsActive(); ++i)
    {
        particle.Age(0.1f);
        if (particle.IsActive())
        {
            EXPECT_FLOAT_EQ(particle.GetVertexInfo().Size, size);
        }
    }
}
