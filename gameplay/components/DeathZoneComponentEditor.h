/*
 * Edits a death zone's single field, TriggerTag, which the table marks as a tag.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/DeathZoneComponent.h"

class DeathZoneComponentEditor final : public EditorBase<DeathZoneComponent>
{
public:
    DeathZoneComponentEditor(const std::string& name, DeathZoneComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&DeathZoneComponent::TriggerTag>("TriggerTag").Tag(),
    }};
};
