/*
 * Extends the colour multiplier with bone matrices: each step first runs the base version, which
 * keeps its handles per instance, then works on the gBones handle and its capacity, which are
 * shared by effect. On each draw the animator's bone transforms are uploaded, clipped to what the
 * effect can hold, or identity matrices are sent when there is no pose.
 */
#include "gameplay/materials/SkinnedColorMultiplierMaterial.h"

#include "engine/graphics/ModelAnimator.h"
#include "engine/graphics/ModelComponent.h"
#include "platform/effects/EffectMatrixVariable.h"

#include <algorithm>
#include <vector>

SharedVariables<SkinnedColorMultiplierMaterial::Handles> SkinnedColorMultiplierMaterial::s_Variables;

SkinnedColorMultiplierMaterial::SkinnedColorMultiplierMaterial()
    : ColorMultiplierMaterial(L"./Resources/Effects/ColorMultiplier_Skinned.fx")
{
}

void SkinnedColorMultiplierMaterial::LoadEffectVariables()
{
    // The base finds its own variables first; without this call the colour and texture handles
    // would stay null.
    ColorMultiplierMaterial::LoadEffectVariables();
    Handles& handles = s_Variables.For(m_pEffect);
    MaterialVariables::Find(handles.pBones, m_pEffect, L"SkinnedColorMultiplierMaterial::LoadEffectVariables()",
                            "gBones");
    EffectVariableDesc desc;
    // Capacity is the array's element count, raised to 1 when the description reports 0 elements;
    // a missing variable or a failed GetDesc gives 0.
    handles.BoneCapacity = handles.pBones && handles.pBones->GetDesc(&desc) == S_OK ? std::max(desc.Elements, 1u) : 0;
}

void SkinnedColorMultiplierMaterial::UpdateEffectVariables(const SceneContext& sceneContext,
                                                           ModelComponent* pModelComponent)
{
    // The base uploads texture, colour and flags before the bones on every skinned draw.
    ColorMultiplierMaterial::UpdateEffectVariables(sceneContext, pModelComponent);
    const Handles* pHandles = s_Variables.Of(m_pEffect);
    if (!pHandles || !pHandles->pBones)
        return;
    const ModelAnimator* pAnimator = pModelComponent ? pModelComponent->GetAnimator() : nullptr;
    const std::vector<XMFLOAT4X4>* pBones = pAnimator ? &pAnimator->GetBoneTransforms() : nullptr;
    if (pBones && !pBones->empty())
    {
        // Bones beyond what the effect holds cannot be posed; the rest still are.
        const auto count = std::min(static_cast<std::uint32_t>(pBones->size()), pHandles->BoneCapacity);
        // With 80 transforms and a capacity of 64, the first 64 matrices are sent, read as one
        // contiguous block from the first element's _11.
        pHandles->pBones->SetMatrixArray(&pBones->front()._11, 0, count);
        return;
    }
    // Without a pose the model stands in its bind pose, never in the pose of
    // whichever skinned model was drawn before it.
    static const std::vector<XMFLOAT4X4> identities = []
    {
        XMFLOAT4X4 identity;
        XMStoreFloat4x4(&identity, XMMatrixIdentity());
        // Built once on first use: 1024 identity matrices shared by every skinned material.
        return std::vector<XMFLOAT4X4>(1024, identity);
    }();
    // With a capacity of 64, 64 identities are sent; a capacity of 0 sends none.
    const auto count = std::min(static_cast<std::uint32_t>(identities.size()), pHandles->BoneCapacity);
    pHandles->pBones->SetMatrixArray(&identities.front()._11, 0, count);
}
