/*
 * Pairs each texture slot with its effect variable and its fallback through the Slots table, which
 * is indexed by TextureSlot values, so the table's rows must follow the enum's order.
 * LoadEffectVariables files the five texture handles and three colour handles for this effect in a
 * store shared by every neon prop material. Each draw binds every texture variable that was found,
 * using the slot's fallback texel or, for an Empty slot, no resource, and then uploads the three
 * neon colours.
 */
#include "gameplay/materials/NeonPropMaterial.h"

#include "engine/content/ContentManager.h"
#include "engine/content/TextureData.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVectorVariable.h"

SharedVariables<NeonPropMaterial::Handles> NeonPropMaterial::s_Variables;

namespace
{
constexpr const wchar_t* Origin = L"NeonPropMaterial::LoadEffectVariables()";

// By slot: the variable and what a missing texture reads as (a plain white
// surface, no neon, a flat normal, full occlusion at medium roughness and
// no metal; no environment at all).
struct SlotVariable
{
    const char* Name;
    std::uint32_t Fallback;
    bool Empty;
};
// Sized by TextureSlotCount: a new slot without a row here gets a null Name and a zero fallback.
constexpr SlotVariable Slots[NeonPropMaterial::TextureSlotCount] = {
    {"gDiffuseTexture", Material::WhiteTexel, false},
    {"gDiffuseMask", Material::BlackTexel, false},
    {"gNormalMap", 0xFFFF8080u, false},
    {"gOcclusionRoughMetal", 0xFF0080FFu, false},
    {"gCubeEnvironment", 0, true},
};
constexpr const char* NeonColorNames[3] = {"gColorNeon1", "gColorNeon2", "gColorNeon3"};
}

NeonPropMaterial::NeonPropMaterial() : Material(L"./Resources/Effects/NeonProp.fx") {}

void NeonPropMaterial::SetTexture(TextureSlot slot, const std::wstring& path)
{
    // A slot outside the range is ignored, leaving every texture as it was.
    if (slot >= 0 && slot < TextureSlotCount)
        m_pTextures[slot] = ContentManager::Load<TextureData>(path);
}

void NeonPropMaterial::LoadEffectVariables()
{
    Handles& handles = s_Variables.For(m_pEffect);
    for (int slot = 0; slot < TextureSlotCount; ++slot)
        MaterialVariables::Find(handles.pTextures[slot], m_pEffect, Origin, Slots[slot].Name);
    for (int i = 0; i < 3; ++i)
        MaterialVariables::Find(handles.pNeonColors[i], m_pEffect, Origin, NeonColorNames[i]);
}

void NeonPropMaterial::UpdateEffectVariables(const SceneContext&, ModelComponent*)
{
    const Handles* pHandles = s_Variables.Of(m_pEffect);
    // With no handles for this effect, nothing is bound.
    if (!pHandles)
        return;
    for (int slot = 0; slot < TextureSlotCount; ++slot)
    {
        EffectShaderResourceVariable* pVariable = pHandles->pTextures[slot];
        if (!pVariable)
            continue;
        const TextureData* pTexture = m_pTextures[slot];
        // Empty slots bind nothing when no texture is set; the other slots go through TextureView
        // with the slot's fallback texel.
        if (Slots[slot].Empty)
            pVariable->SetResource(pTexture ? pTexture->GetShaderResourceView() : nullptr);
        else
            pVariable->SetResource(TextureView(pTexture, Slots[slot].Fallback));
    }
    // Listed in the order of NeonColorNames, so index i uploads NeonColor1, 2 or 3 to gColorNeon1,
    // 2 or 3.
    const XMFLOAT3* colors[3] = {&NeonColor1, &NeonColor2, &NeonColor3};
    for (int i = 0; i < 3; ++i)
        if (pHandles->pNeonColors[i])
            pHandles->pNeonColors[i]->SetFloatVector(&colors[i]->x);
}
