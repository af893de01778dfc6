/*
 * Gives CameraRotationComponent an editor whose field table lists the nine tuning members under
 * the keys the .cpp's Numbers table uses.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/CameraRotationComponent.h"

class CameraRotationComponentEditor final : public EditorBase<CameraRotationComponent>
{
public:
    CameraRotationComponentEditor(const std::string& name, CameraRotationComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    /* One instance shared by every editor of this type, kept in the order of Numbers in the .cpp;
       a new tuning value needs a row in both tables or the two lists stop matching. */
    static inline const Table Fields{{
        Field::Of<&CameraRotationComponent::MinVRotation>("MinVRotation"),
        Field::Of<&CameraRotationComponent::MaxVRotation>("MaxVRotation"),
        Field::Of<&CameraRotationComponent::VRotation>("VRotation"),
        Field::Of<&CameraRotationComponent::VRotationSpeed>("VRotationSpeed"),
        Field::Of<&CameraRotationComponent::MaxHRotation>("MaxHRotation"),
        Field::Of<&CameraRotationComponent::HRotation>("HRotation"),
        Field::Of<&CameraRotationComponent::HRotationSpeed>("HRotationSpeed"),
        Field::Of<&CameraRotationComponent::ControllerRotationSpeedH>("ControllerRotationSpeedH"),
        Field::Of<&CameraRotationComponent::ControllerRotationSpeedV>("ControllerRotationSpeedV"),
    }};
};
