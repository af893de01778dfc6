/*
 * Declares the shadow-pass material: one effect, two technique slots indexed by TechniqueIndex,
 * and for each slot the input layout with its id, size and element descriptions as Initialize
 * builds them. Each per-slot getter checks the index with ValidIndex first, so any index other
 * than 0 or 1 gives null or 0 instead of reading past the arrays. Copying is deleted because the
 * object releases its two layouts in its destructor.
 */
#pragma once
#include "engine/content/VertexSemantic.h"

#include <cstdint>
#include <vector>

class Effect;
class EffectMatrixVariable;
class EffectTechnique;
class GpuInputLayout;
struct SceneContext;

// The depth-only effect of the shadow pass with its two techniques (0
// static, 1 skinned) and their input layouts, which models use to prepare
// a vertex buffer in the shadow layout.
class ShadowMapMaterial final
{
public:
    enum TechniqueIndex : int
    {
        Static = 0,
        Skinned = 1,
    };

    ShadowMapMaterial() = default;
    ~ShadowMapMaterial();
    ShadowMapMaterial(const ShadowMapMaterial&) = delete;
    ShadowMapMaterial& operator=(const ShadowMapMaterial&) = delete;

    void Initialize(const SceneContext& sceneContext);

    Effect* GetEffect() const { return m_pEffect; }
    // Null when the effect or the technique is missing.
    EffectTechnique* GetTechnique(int index) const { return ValidIndex(index) ? m_pTechniques[index] : nullptr; }
    GpuInputLayout* GetInputLayout(int index) const { return ValidIndex(index) ? m_pInputLayouts[index] : nullptr; }
    std::uint32_t GetInputLayoutID(int index) const { return ValidIndex(index) ? m_InputLayoutIds[index] : 0; }
    std::uint32_t GetInputLayoutSize(int index) const { return ValidIndex(index) ? m_InputLayoutSizes[index] : 0; }
    const std::vector<InputLayoutElement>& GetInputLayoutDescriptions(int index) const
    {
        // An index outside 0 and 1 gets the static technique's descriptions, since a reference
        // cannot be null.
        return m_InputLayoutDescriptions[ValidIndex(index) ? index : 0];
    }
    EffectMatrixVariable* GetWorldVariable() const { return m_pWorldMatrixVariable; }
    EffectMatrixVariable* GetBonesVariable() const { return m_pBoneTransforms; }
    EffectMatrixVariable* GetLightViewProjVariable() const { return m_pLightVPMatrixVariable; }

private:
    static bool ValidIndex(int index) { return index == Static || index == Skinned; }

    EffectMatrixVariable* m_pWorldMatrixVariable = nullptr;
    EffectMatrixVariable* m_pBoneTransforms = nullptr;
    EffectMatrixVariable* m_pLightVPMatrixVariable = nullptr;
    Effect* m_pEffect = nullptr;
    EffectTechnique* m_pTechniques[2] = {nullptr, nullptr};
    GpuInputLayout* m_pInputLayouts[2] = {nullptr, nullptr};
    // EffectHelper::BuildInputLayout fills these per slot, and both stay 0 for a slot whose
    // technique was not found.
    std::uint32_t m_InputLayoutSizes[2] = {0, 0};
    std::uint32_t m_InputLayoutIds[2] = {0, 0};
    std::vector<InputLayoutElement> m_InputLayoutDescriptions[2];
};
