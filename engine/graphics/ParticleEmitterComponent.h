#pragma once
#include "engine/core/LevelBudget.h"
#include "engine/graphics/ParticleSettings.h"
#include "engine/scene/BaseComponent.h"

#include <cstdint>
#include <string>
#include <vector>

class Effect;
class EffectMatrixVariable;
class EffectShaderResourceVariable;
class EffectTechnique;
class GpuBuffer;
class GpuInputLayout;
class Particle;
class TextureData;

// A fixed pool of CPU-simulated point particles around its object, drawn as
// camera-facing textured quads in the post-draw pass. Dead particles are
// re-emitted from the object's current position at a steady rate unless
// re-emission is switched off. Without a texture it neither simulates nor
// draws.
class ParticleEmitterComponent final : public BaseComponent
{
public:
    // The most particles one emitter simulates (and emits at start): every
    // one costs memory and work each frame, and a file may ask for billions.
    // Larger counts read from a file are refused with a warning. The pool
    // holds what it gets of the level's particle budget, fewer particles when
    // the level's other emitters hold the rest.
    static constexpr std::uint32_t MaxParticles = 1000000;

    ParticleEmitterComponent() = default;
    ~ParticleEmitterComponent() override;

    void Initialize(const SceneContext& sceneContext) override;
    void Update(const SceneContext& sceneContext) override;
    void PostDraw(const SceneContext& sceneContext) override;

    void LoadEffect(const SceneContext& sceneContext);
    void CreateVertexBuffer(const SceneContext& sceneContext);
    // Update with a given frame time (Update takes it from the scene timer).
    void UpdateParticles(const SceneContext& sceneContext, float elapsed);

    ParticleSettings& GetSettings() { return m_Settings; }
    const ParticleSettings& GetSettings() const { return m_Settings; }
    void SetSettings(const ParticleSettings& settings) { m_Settings = settings; }
    int GetParticleCount() const { return m_ParticleCount; }
    void SetParticleCount(int count) { m_ParticleCount = count; }
    std::uint32_t GetStartParticles() const { return m_StartParticles; }
    void SetStartParticles(std::uint32_t count) { m_StartParticles = count; }
    const std::wstring& GetAssetFile() const { return m_AssetFile; }
    void SetAssetFile(const std::wstring& path) { m_AssetFile = path; }
    bool GetDontReactivate() const { return m_DontReactivate; }
    void SetDontReactivate(bool dontReactivate) { m_DontReactivate = dontReactivate; }

    int GetActiveParticles() const { return m_ActiveParticles; }
    const std::vector<Particle*>& GetParticles() const { return m_Particles; }
    TextureData* GetTexture() const { return m_pParticleTexture; }
    GpuBuffer* GetVertexBuffer() const { return m_pVertexBuffer; }
    // Seconds between two re-emissions: the average life spread over the pool.
    float GetEmissionInterval() const;

private:
    GpuBuffer* m_pVertexBuffer = nullptr;
    // Vertices the buffer holds; writes never go past it.
    std::uint32_t m_BufferCapacity = 0;
    Effect* m_pEffect = nullptr;
    EffectTechnique* m_pTechnique = nullptr;
    EffectMatrixVariable* m_pWvpVariable = nullptr;
    EffectMatrixVariable* m_pViewInverseVariable = nullptr;
    EffectShaderResourceVariable* m_pTextureVariable = nullptr;
    TextureData* m_pParticleTexture = nullptr;
    GpuInputLayout* m_pInputLayout = nullptr;
    std::uint32_t m_InputLayoutSize = 0;
    std::vector<Particle*> m_Particles;
    LevelBudget::Grant m_ParticleShare;
    ParticleSettings m_Settings;
    int m_ParticleCount = 0;
    std::uint32_t m_StartParticles = 0;
    int m_ActiveParticles = 0;
    float m_LastParticleInit = 0.0f;
    std::wstring m_AssetFile;
    bool m_DontReactivate = false;
    bool m_StartParticlesEmitted = false;
};
