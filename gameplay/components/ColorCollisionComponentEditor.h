#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/ColorCollisionComponent.h"

class ColorCollisionComponentEditor final : public EditorBase<ColorCollisionComponent>
{
public:
    ColorCollisionComponentEditor(const std::string& name, ColorCollisionComponent* pTarget)
        : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static const Table Fields;

    bool m_BlueExpanded = false;
    bool m_RedExpanded = false;
};
