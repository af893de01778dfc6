/*
 * Holds an effect-based material. Initialize loads the effect named by the path once. LoadEffect
 * picks the technique, builds the input layout from its first pass, finds the standard matrices
 * and then lets the subclass find its own variables through LoadEffectVariables. On each draw,
 * SetEffectVariables fills those matrices from the model's transform and the scene camera, then
 * hands over to UpdateEffectVariables for the subclass's values.
 */
#include "engine/graphics/Material.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "engine/core/Logger.h"
#include "engine/graphics/EffectHelper.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectTypes.h"
#include "platform/effects/EffectVariable.h"
#include "platform/gpu/GpuInputLayout.h"
#include "platform/strings/WideString.h"

Material::Material(std::wstring effectFile, std::wstring technique)
    : m_EffectFile(std::move(effectFile)), m_TechniqueName(std::move(technique))
{
}

// The input layout is the only thing the material releases; the effect stays with the content
// manager.
Material::~Material() { GpuSafeRelease(m_pInputLayout); }

GpuShaderResourceView* Material::TextureView(const TextureData* pTexture, std::uint32_t fallbackRgba)
{
    // A texture that exists but has no view counts as missing, so the solid fallback is used then
    // too.
    if (pTexture && pTexture->GetShaderResourceView())
        return pTexture->GetShaderResourceView();
    const TextureData* pSolid = ContentManager::GetSolidTexture(fallbackRgba);
    return pSolid ? pSolid->GetShaderResourceView() : nullptr;
}

void Material::Initialize(const SceneContext& sceneContext)
{
    if (m_IsInitialized)
        return;
    // The last dot decides, so "shaders/base.v2.fx" gives "fx". The comparison is case-sensitive.
    // A path with another extension, or none, never sets m_IsInitialized, so every call tries
    // again and does nothing.
    const std::size_t dot = m_EffectFile.rfind(L'.');
    if (dot == std::wstring::npos)
        return;
    const std::wstring extension = m_EffectFile.substr(dot + 1);
    if (extension == L"fx")
    {
        LoadEffect(sceneContext);
        m_IsInitialized = true;
    }
}

void Material::LoadEffect(const SceneContext& sceneContext)
{
    m_pEffect = ContentManager::Load<Effect>(m_EffectFile);
    // No effect (missing or broken file): the material stays without a
    // technique or layout, and models skip their draw.
    if (!m_pEffect)
        return;
    // An empty name takes the effect's first technique; a given name is converted to UTF-8 for the
    // lookup.
    m_pTechnique = m_TechniqueName.empty() ? m_pEffect->GetTechniqueByIndex(0)
                                           : m_pEffect->GetTechniqueByName(ToUtf8(m_TechniqueName).c_str());
    if (m_pTechnique && !m_pTechnique->IsValid())
        m_pTechnique = nullptr;
    // Order-free needs at least one pass and every pass order-free, so a technique with zero
    // passes, or no technique, is not.
    m_IsOrderFree = false;
    if (m_pTechnique)
    {
        EffectTechniqueDesc desc{};
        m_pTechnique->GetDesc(&desc);
        m_IsOrderFree = desc.Passes > 0;
        for (std::uint32_t p = 0; p < desc.Passes; ++p)
            m_IsOrderFree = m_IsOrderFree && m_pTechnique->GetPassByIndex(p)->IsOrderFree();
    }
    // The result is not checked here: a failed layout leaves m_pInputLayout null, which CanDraw
    // reports.
    if (m_pTechnique)
        EffectHelper::BuildInputLayout(sceneContext.pDevice, m_pTechnique, &m_pInputLayout, m_InputLayoutElements,
                                       m_InputLayoutSize, m_InputLayoutID);

    // Any of the five matrices may be absent or of another type; its handle is then null and
    // SetEffectVariables skips it.
    auto bySemantic = [this](const char* semantic) -> EffectMatrixVariable*
    {
        EffectVariable* pVariable = m_pEffect->GetVariableBySemantic(semantic);
        EffectMatrixVariable* pMatrix = pVariable ? pVariable->AsMatrix() : nullptr;
        return pMatrix && pMatrix->IsValid() ? pMatrix : nullptr;
    };
    m_pWorldMatrixVariable = bySemantic("World");
    m_pViewMatrixVariable = bySemantic("View");
    m_pViewInverseMatrixVariable = bySemantic("ViewInverse");
    m_pWvpMatrixVariable = bySemantic("WorldViewProjection");
    m_pProjectionMatrixVariable = bySemantic("Projection");
    // Runs last, so the subclass finds m_pEffect already set.
    LoadEffectVariables();
}

void Material::SetEffectVariables(const SceneContext& sceneContext, ModelComponent* pModelComponent)
{
    if (!m_IsInitialized || !m_pEffect || !pModelComponent)
        return;
    // Without an owner transform or a camera, the missing matrices are the identity, so the effect
    // still gets defined values.
    XMFLOAT4X4 identity;
    XMStoreFloat4x4(&identity, XMMatrixIdentity());
    const GameObject* pOwner = pModelComponent->GetGameObject();
    const XMFLOAT4X4& world = pOwner && pOwner->GetTransform() ? pOwner->GetTransform()->GetWorld() : identity;
    const CameraComponent* pCamera = sceneContext.pCamera;
    const XMFLOAT4X4& view = pCamera ? pCamera->GetView() : identity;
    const XMFLOAT4X4& projection = pCamera ? pCamera->GetProjection() : identity;
    const XMFLOAT4X4& viewInverse = pCamera ? pCamera->GetViewInverse() : identity;

    if (m_pWorldMatrixVariable)
        m_pWorldMatrixVariable->SetMatrix(&world._11);
    if (m_pViewMatrixVariable)
        m_pViewMatrixVariable->SetMatrix(&view._11);
    if (m_pWvpMatrixVariable)
    {
        // Row vectors: the world matrix applies first.
        XMFLOAT4X4 wvp;
        XMStoreFloat4x4(&wvp, XMMatrixMultiply(XMMatrixMultiply(XMLoadFloat4x4(&world), XMLoadFloat4x4(&view)),
                                               XMLoadFloat4x4(&projection)));
        m_pWvpMatrixVariable->SetMatrix(&wvp._11);
    }
    if (m_pViewInverseMatrixVariable)
        m_pViewInverseMatrixVariable->SetMatrix(&viewInverse._11);
    if (m_pProjectionMatrixVariable)
        m_pProjectionMatrixVariable->SetMatrix(&projection._11);
    UpdateEffectVariables(sceneContext, pModelComponent);
}
