#pragma once
#include "game/editor/EditorGui.h"
#include "game/editor/TargetEditor.h"

#include <imgui.h>

// Base of every material inspector: the panel folds behind an arrow toggle
// drawn on the line of the entry's name.
template <typename T>
class MaterialEditor : public TargetEditor<T>
{
public:
    MaterialEditor(const std::string& name, T* pTarget,
                   const typename TargetEditor<T>::Table& fields = TargetEditor<T>::NoFields())
        : TargetEditor<T>(name, pTarget, fields)
    {
    }

    bool Draw() override
    {
        ImGui::SameLine();
        EditorGui::ArrowToggle(m_IsExpanded);
        if (m_IsExpanded)
            this->DrawContents();
        return false;
    }

    bool IsExpanded() const { return m_IsExpanded; }

protected:
    bool m_IsExpanded = false;
};
