#include "gameplay/components/MoveRailComponent.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/SceneContext.h"

#include <algorithm>
#include <cmath>

float MoveRailComponent::TriangleWave(float progress)
{
    const float b = static_cast<float>(std::fmod(static_cast<double>(progress), 2.0));
    return std::min(b, 2.0f - b);
}

void MoveRailComponent::Update(const SceneContext& context)
{
    if (!MoveObject.IsValid() || !StartPoint.IsValid() || !EndPoint.IsValid())
        return;
    // A time of 0 or below (or not a number) would send a position that is
    // not finite to the object's physics actor.
    if (!(MoveTime > 0.0f))
        return;
    const float dt = context.pGameTime ? context.pGameTime->GetElapsed() : 0.0f;
    // Kept within one period, where the wave is the same: a sum that grew
    // for hours would stop taking small steps.
    Progress = static_cast<float>(std::fmod(static_cast<double>(Progress + dt / MoveTime), 2.0));
    const float t = TriangleWave(Progress);
    const XMFLOAT3& start = StartPoint->GetPosition();
    const XMFLOAT3& end = EndPoint->GetPosition();
    MoveObject->Translate(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                          start.z + (end.z - start.z) * t);
}
