#pragma once
#include "engine/content/MeshFilter.h"
#include "platform/math/XMath.h"

#include <string>
#include <vector>

struct SceneContext;

// Plays the skeletal clips of a mesh: advances the current clip's tick by
// the scene time, looping or stopping at the end, and blends the two keys
// around the tick into the bone transforms the skinned material uploads.
class ModelAnimator final
{
public:
    struct ClipState
    {
        AnimationClip Clip;
        float Tick = 0.0f;
        std::vector<XMFLOAT4X4> Transforms;
    };

    explicit ModelAnimator(const MeshFilter* pMeshFilter);

    // Clips of the mesh by index or by exact (case-sensitive) name; a clip
    // the mesh does not have stops playback with a warning.
    void SetAnimation(int clipNumber);
    void SetAnimation(const std::wstring& clipName);
    // Restarts at tick 0 with speed 1; playing, reversed and play-once stay.
    void SetAnimation(const AnimationClip& clip);

    void Update(const SceneContext& sceneContext);
    // The same with the elapsed seconds given.
    void Advance(float elapsedSeconds);

    void Play() { m_IsPlaying = true; }
    void Pause() { m_IsPlaying = false; }
    void SetPlayOnce(bool playOnce) { m_PlayOnce = playOnce; }
    void SetPlayReversed(bool reversed) { m_Reversed = reversed; }
    void SetAnimationSpeed(float speed) { m_AnimationSpeed = speed; }

    bool IsPlaying() const { return m_IsPlaying; }
    bool IsPlayOnce() const { return m_PlayOnce; }
    bool IsReversed() const { return m_Reversed; }
    bool IsClipSet() const { return m_ClipSet; }
    float GetAnimationSpeed() const { return m_AnimationSpeed; }
    float GetCurrentTick() const { return m_CurrentClip.Tick; }
    const std::wstring& GetClipName() const { return m_CurrentClip.Clip.Name; }
    const std::vector<XMFLOAT4X4>& GetBoneTransforms() const { return m_Transforms; }

    // Per bone: scale and translation lerped, rotation slerped, by t.
    static std::vector<XMFLOAT4X4> Blend(const std::vector<XMFLOAT4X4>& a, const std::vector<XMFLOAT4X4>& b, float t);

private:
    ClipState m_CurrentClip;
    const MeshFilter* m_pMeshFilter;
    std::vector<XMFLOAT4X4> m_Transforms;
    float m_AnimationSpeed = 1.0f;
    bool m_IsPlaying = true;
    bool m_Reversed = false;
    bool m_ClipSet = false;
    bool m_PlayOnce = false;
};
