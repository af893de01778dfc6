/*
 * Plays one clip at a time. The SetAnimation overloads pick a clip by index, by name or directly,
 * and reset its tick and speed. Update and Advance move the tick and rebuild the pose by blending
 * the key at the tick with the one after it. GetBoneTransforms returns that pose, which changes
 * only in SetAnimation and in Advance while playing with a clip set.
 */
#include "engine/graphics/ModelAnimator.h"

#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/scene/SceneContext.h"

#include <algorithm>
#include <cmath>

ModelAnimator::ModelAnimator(const MeshFilter* pMeshFilter) : m_pMeshFilter(pMeshFilter) {}

void ModelAnimator::SetAnimation(int clipNumber)
{
    // Cleared first, so a failed lookup leaves no clip for Advance to play, not even the earlier
    // one.
    m_ClipSet = false;
    const std::size_t count = m_pMeshFilter ? m_pMeshFilter->GetAnimationClips().size() : 0;
    // A negative number is no clip either.
    if (clipNumber >= 0 && static_cast<std::size_t>(clipNumber) < count)
    {
        SetAnimation(m_pMeshFilter->GetAnimationClips()[static_cast<std::size_t>(clipNumber)]);
        return;
    }
    m_IsPlaying = false;
    m_AnimationSpeed = 1.0f;
    Logger::LogWarning(L"ModelAnimator > clip number " + std::to_wstring(clipNumber) + L" wasn't in range");
}

void ModelAnimator::SetAnimation(const std::wstring& clipName)
{
    m_ClipSet = false;
    // The first clip with that exact name wins.
    if (m_pMeshFilter)
        for (const AnimationClip& clip : m_pMeshFilter->GetAnimationClips())
            if (clip.Name == clipName)
            {
                SetAnimation(clip);
                return;
            }
    m_IsPlaying = false;
    m_AnimationSpeed = 1.0f;
    Logger::LogWarning(L"ModelAnimator > clip couldn't be found with name" + clipName);
}

void ModelAnimator::SetAnimation(const AnimationClip& clip)
{
    m_ClipSet = true;
    // Copied first: clip may be the current state's own copy.
    AnimationClip copy = clip;
    m_CurrentClip = ClipState{std::move(copy), 0.0f, {}};
    m_AnimationSpeed = 1.0f;
    // A clip without keys (a malformed file) shows no pose.
    if (m_CurrentClip.Clip.Keys.empty())
        m_Transforms.clear();
    else
        m_Transforms = m_CurrentClip.Clip.Keys.front().BoneTransforms;
}

void ModelAnimator::Update(const SceneContext& sceneContext)
{
    // Without a timer the tick stays put, but the pose is still rebuilt from it.
    Advance(sceneContext.pGameTime ? sceneContext.pGameTime->GetElapsed() : 0.0f);
}

void ModelAnimator::Advance(float elapsedSeconds)
{
    if (!m_IsPlaying || !m_ClipSet)
        return;
    const AnimationClip& clip = m_CurrentClip.Clip;
    // With duration 100, 30 ticks per second and speed 1, half a second gives a step of 15. The
    // fmod keeps one long frame from stepping more than a whole clip.
    const float duration = clip.Duration;
    // fmod by a zero duration would make the tick NaN for good.
    const float step =
        duration > 0.0f ? std::fmod(elapsedSeconds * clip.TicksPerSecond * m_AnimationSpeed, duration) : 0.0f;
    float& tick = m_CurrentClip.Tick;
    if (m_Reversed)
    {
        // Back from tick 10 by 15 gives -5: looping wraps it to 95, and play-once holds it at 0.
        tick -= step;
        if (tick < 0.0f)
            tick = m_PlayOnce ? 0.0f : tick + duration;
    }
    else
    {
        // On from tick 90 by 15 gives 105: looping wraps it to 5, and play-once holds it at the
        // duration, 100.
        tick += step;
        if (tick > duration)
            tick = m_PlayOnce ? duration : tick - duration;
    }

    // A clip played once stops searching two ticks before its end.
    const float searchTick = m_PlayOnce ? std::min(duration - 2.0f, tick) : tick;
    // A is the first key at or after the search tick and B the one after it. From the last key, B
    // wraps to the first, so a looping clip blends its end into its start.
    const AnimationKey* pKeyA = nullptr;
    const AnimationKey* pKeyB = nullptr;
    for (std::size_t i = 0; i < clip.Keys.size(); ++i)
        if (clip.Keys[i].Tick >= searchTick)
        {
            pKeyA = &clip.Keys[i];
            pKeyB = &clip.Keys[(i + 1) % clip.Keys.size()];
            break;
        }
    // When no key reaches the search tick, both inputs are empty and so is the pose.
    static const std::vector<XMFLOAT4X4> none;
    // The tick's fraction is the weight: tick 12.25 blends a quarter of the way from A to B.
    const float t = std::fmod(tick, 1.0f);
    m_CurrentClip.Transforms = Blend(pKeyA ? pKeyA->BoneTransforms : none, pKeyB ? pKeyB->BoneTransforms : none, t);
    m_Transforms = m_CurrentClip.Transforms;
}

std::vector<XMFLOAT4X4> ModelAnimator::Blend(const std::vector<XMFLOAT4X4>& a, const std::vector<XMFLOAT4X4>& b,
                                             float t)
{
    // One matrix per bone of a; bones of b beyond that count are ignored.
    std::vector<XMFLOAT4X4> result;
    result.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        // A key with fewer bones than the one before (a malformed file)
        // keeps the earlier key's pose for the bones it lacks.
        if (i >= b.size() || t == 0.0f)
        {
            result.push_back(a[i]);
            continue;
        }
        if (t == 1.0f)
        {
            result.push_back(b[i]);
            continue;
        }
        XMVECTOR scaleA, rotationA, translationA, scaleB, rotationB, translationB;
        if (!XMMatrixDecompose(&scaleA, &rotationA, &translationA, XMLoadFloat4x4(&a[i])) ||
            !XMMatrixDecompose(&scaleB, &rotationB, &translationB, XMLoadFloat4x4(&b[i])))
        {
            // Not scale-rotation-translation: nothing sound to blend.
            result.push_back(a[i]);
            continue;
        }
        // Blending the parts and recomposing them keeps rotations rigid, which a plain lerp of the
        // matrices would not.
        const XMVECTOR scale = XMVectorLerp(scaleA, scaleB, t);
        const XMVECTOR rotation = XMQuaternionSlerp(rotationA, rotationB, t);
        const XMVECTOR translation = XMVectorLerp(translationA, translationB, t);
        XMFLOAT4X4 blended;
        XMStoreFloat4x4(&blended, XMMatrixAffineTransformation(scale, XMVectorZero(), rotation, translation));
        result.push_back(blended);
    }
    return result;
}
