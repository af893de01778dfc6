/*
 * Keeps a pool of particles, writes the living ones into a dynamic vertex buffer on every update
 * and draws them as points with a particle effect in PostDraw. Initialize builds the pool once
 * from the level's particle budget. It then loads the effect and its variables, builds the input
 * layout and a buffer sized by the pool, and loads the texture. Update ages each particle,
 * re-emits at most one dead particle per update once the emission interval has passed, and counts
 * the living ones. PostDraw draws no more of them than the buffer holds. Without a texture, Update
 * does nothing and PostDraw returns at once.
 */
#include "engine/graphics/ParticleEmitterComponent.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/graphics/EffectHelper.h"
#include "engine/graphics/MaterialVariables.h"
#include "engine/graphics/Particle.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectVariable.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"

#include <cstring>

namespace
{
// The byte size of one vertex. It sets both the buffer size and the stride given to the input
// assembler.
constexpr std::uint32_t Stride = sizeof(ParticleVertex);
}

ParticleEmitterComponent::~ParticleEmitterComponent()
{
    // The particles were made with new in Initialize and belong to this component.
    for (Particle* pParticle : m_Particles)
        delete pParticle;
    m_Particles.clear();
    GpuSafeRelease(m_pInputLayout);
    GpuSafeRelease(m_pVertexBuffer);
}

void ParticleEmitterComponent::Initialize(const SceneContext& sceneContext)
{
    // A later Initialize keeps the pool; a count of 0 or less makes none.
    // The pool takes what it can of the level's particle budget.
    if (m_Particles.empty() && m_ParticleCount > 0)
    {
        // The share may be smaller than m_ParticleCount, and the pool is made of the share's
        // amount. The callback names this emitter by its object's name, or an empty name without
        // an object, for whatever TakeUpTo reports.
        m_ParticleShare = LevelBudget::TakeUpTo(
            LevelBudget::Kind::Particles, static_cast<std::uint64_t>(m_ParticleCount),
            [this]
            { return L"the particle emitter of \"" + (m_pGameObject ? m_pGameObject->GetName() : L"") + L"\""; });
        m_Particles.reserve(static_cast<std::size_t>(m_ParticleShare.GetAmount()));
        for (std::uint64_t i = 0; i < m_ParticleShare.GetAmount(); ++i)
            m_Particles.push_back(new Particle(&m_Settings));
    }
    // The effect and the buffer are rebuilt on every Initialize, even when the pool is kept.
    LoadEffect(sceneContext);
    CreateVertexBuffer(sceneContext);
    if (!m_AssetFile.empty())
        m_pParticleTexture = ContentManager::Load<TextureData>(m_AssetFile);
}

void ParticleEmitterComponent::LoadEffect(const SceneContext& sceneContext)
{
    m_pEffect = ContentManager::Load<Effect>(L"Resources/Effects/ParticleRenderer.fx");
    // A null technique makes PostDraw return, so nothing is drawn without the effect.
    if (!m_pEffect)
    {
        m_pTechnique = nullptr;
        return;
    }
    m_pTechnique = m_pEffect->GetTechniqueByIndex(0);
    const wchar_t* origin = L"ParticleEmitterComponent::LoadEffect()";
    // PostDraw tests each of these variables for null before it sets it.
    MaterialVariables::Find(m_pWvpVariable, m_pEffect, origin, "gWorldViewProj");
    MaterialVariables::Find(m_pViewInverseVariable, m_pEffect, origin, "gViewInverse");
    MaterialVariables::Find(m_pTextureVariable, m_pEffect, origin, "gParticleTexture");
    // The earlier layout is released first, so a repeated call does not keep two of them.
    GpuSafeRelease(m_pInputLayout);
    EffectHelper::BuildInputLayout(sceneContext.pDevice, m_pTechnique, &m_pInputLayout, m_InputLayoutSize);
}

void ParticleEmitterComponent::CreateVertexBuffer(const SceneContext& sceneContext)
{
    // Capacity goes to 0 first, so an early return or a failed creation leaves Update writing no
    // vertices.
    GpuSafeRelease(m_pVertexBuffer);
    m_BufferCapacity = 0;
    // A pool the budget left empty (it said so once) needs no buffer and no
    // error of its own for every such emitter.
    if (!sceneContext.pDevice || (m_Particles.empty() && m_ParticleCount > 0))
        return;
    // Sized by the pool, which is what Update writes: a particle count edited
    // after the pool was made must not shrink the buffer under it.
    const auto vertices = static_cast<std::uint32_t>(m_Particles.size());
    GpuBufferDesc desc;
    // One vertex per pooled particle, each Stride bytes long.
    desc.ByteWidth = vertices * Stride;
    desc.Usage = GpuUsage::Dynamic;
    desc.BindFlags = GPU_BIND_VERTEX_BUFFER;
    desc.CPUAccessFlags = GPU_CPU_ACCESS_WRITE;
    const HRESULT hr = sceneContext.pDevice->CreateBuffer(&desc, nullptr, &m_pVertexBuffer);
    // The branch runs when LogHResult reports a failure; the pointer is then nulled so that
    // PostDraw skips drawing.
    if (Logger::LogHResult(hr, L"ParticleEmitterComponent::CreateVertexBuffer > Vertexbuffer creation failed!"))
    {
        m_pVertexBuffer = nullptr;
        return;
    }
    // The capacity is set only once the buffer exists.
    m_BufferCapacity = vertices;
}

float ParticleEmitterComponent::GetEmissionInterval() const
{
    // The mean lifetime shared out over the particle count, so that about that many particles are
    // alive at once. With energies 1 and 3 and 100 particles: 2 / 100 = 0.02 seconds.
    return ((m_Settings.MinEnergy + m_Settings.MaxEnergy) * 0.5f) / static_cast<float>(m_ParticleCount);
}

void ParticleEmitterComponent::Update(const SceneContext& sceneContext)
{
    // Without a timer, particles age by 0.
    UpdateParticles(sceneContext, sceneContext.pGameTime ? sceneContext.pGameTime->GetElapsed() : 0.0f);
}

void ParticleEmitterComponent::UpdateParticles(const SceneContext& sceneContext, float elapsed)
{
    // Without a texture, particles neither age nor emit.
    if (!m_pParticleTexture)
        return;
    const XMFLOAT3 origin = m_pGameObject && m_pGameObject->GetTransform()
                                ? m_pGameObject->GetTransform()->GetWorldPosition()
                                : XMFLOAT3(0.0f, 0.0f, 0.0f);
    // Only on the first update that gets past the texture check: up to m_StartParticles particles
    // are emitted together, limited by the pool size.
    if (!m_StartParticlesEmitted)
    {
        m_StartParticlesEmitted = true;
        for (std::size_t i = 0; i < m_StartParticles && i < m_Particles.size(); ++i)
            m_Particles[i]->Init(origin);
    }
    const float interval = GetEmissionInterval();
    m_LastParticleInit += elapsed;

    // Without a buffer (none could be made) the particles still age.
    ParticleVertex* pVertices = nullptr;
    GpuMappedSubresource mapped;
    // WriteDiscard hands over fresh memory, so every living particle is rewritten on each update.
    if (m_pVertexBuffer && sceneContext.pDeviceContext &&
        SUCCEEDED(sceneContext.pDeviceContext->Map(m_pVertexBuffer, 0, GpuMap::WriteDiscard, 0, &mapped)))
        pVertices = static_cast<ParticleVertex*>(mapped.pData);

    m_ActiveParticles = 0;
    // Counts each written particle even past the buffer's capacity but stores only within it,
    // which is why PostDraw clamps the count.
    auto write = [&](const Particle* pParticle)
    {
        if (pVertices && static_cast<std::uint32_t>(m_ActiveParticles) < m_BufferCapacity)
            pVertices[m_ActiveParticles] = pParticle->GetVertexInfo();
        ++m_ActiveParticles;
    };
    for (Particle* pParticle : m_Particles)
    {
        // A particle that dies in this step can be re-emitted in the same step. After a
        // re-emission the timer goes back to 0, so with an interval of 0.02 and a step of 0.05
        // only one particle comes back. m_DontReactivate stops re-emission altogether.
        pParticle->Age(elapsed);
        if (pParticle->IsActive())
            write(pParticle);
        else if (m_LastParticleInit >= interval && !m_DontReactivate)
        {
            pParticle->Init(origin);
            write(pParticle);
            m_LastParticleInit = 0.0f;
        }
    }
    // Unmaps only when the Map call succeeded.
    if (pVertices)
        sceneContext.pDeviceContext->Unmap(m_pVertexBuffer, 0);
}

void ParticleEmitterComponent::PostDraw(const SceneContext& sceneContext)
{
    // Nothing to draw with: no texture, no effect or no buffer.
    if (!m_pParticleTexture || !m_pTechnique || !m_pTechnique->IsValid() || !m_pVertexBuffer ||
        !sceneContext.pDeviceContext)
        return;
    // The number of vertices the buffer actually holds for this update.
    const std::uint32_t count = std::min(static_cast<std::uint32_t>(m_ActiveParticles), m_BufferCapacity);
    // Without a camera, the matrix variables keep whatever values they had before.
    if (const CameraComponent* pCamera = sceneContext.pCamera)
    {
        if (m_pWvpVariable)
            m_pWvpVariable->SetMatrix(&pCamera->GetViewProjection().m[0][0]);
        if (m_pViewInverseVariable)
            m_pViewInverseVariable->SetMatrix(&pCamera->GetViewInverse().m[0][0]);
    }
    if (m_pTextureVariable)
        m_pTextureVariable->SetResource(m_pParticleTexture->GetShaderResourceView());

    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    pContext->IASetInputLayout(m_pInputLayout);
    // One point vertex per living particle.
    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::PointList);
    const std::uint32_t offset = 0;
    pContext->IASetVertexBuffers(0, 1, &m_pVertexBuffer, &Stride, &offset);
    EffectTechniqueDesc techniqueDesc;
    m_pTechnique->GetDesc(&techniqueDesc);
    // Each pass of the technique is applied in turn and draws the same vertices, starting from the
    // first.
    for (std::uint32_t p = 0; p < techniqueDesc.Passes; ++p)
    {
        m_pTechnique->GetPassByIndex(p)->Apply(0, pContext);
        pContext->Draw(count, 0);
    }
}
