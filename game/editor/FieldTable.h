#pragma once
#include "game/editor/EditorField.h"

#include <cstring>
#include <imgui.h>
#include <initializer_list>
#include <vector>

// An inspector's fields, each named once: the rows in the order the file
// gives them (read and written in that order), and the panel's own order
// where it differs.
template <typename T>
struct FieldTable
{
    FieldTable() = default;
    FieldTable(std::initializer_list<EditorField<T>> rows, std::initializer_list<const char*> panelOrder = {})
        : Rows(rows), PanelOrder(panelOrder)
    {
    }

    std::vector<EditorField<T>> Rows;
    // Keys in the panel's order; empty: the rows' order.
    std::vector<const char*> PanelOrder;

    void Read(TargetEditor<T>& inspector, const rapidjson::Value& object) const
    {
        for (const EditorField<T>& row : Rows)
        {
            row.Read(row, inspector, object);
            if (row.AfterRead)
                row.AfterRead(inspector);
        }
    }

    void Write(TargetEditor<T>& inspector, rapidjson::Value& object, JsonAllocator& allocator) const
    {
        for (const EditorField<T>& row : Rows)
            row.Write(row, inspector, object, allocator);
    }

    void Draw(TargetEditor<T>& inspector) const
    {
        if (PanelOrder.empty())
        {
            for (const EditorField<T>& row : Rows)
                DrawRow(row, inspector);
            return;
        }
        for (const char* name : PanelOrder)
            for (const EditorField<T>& row : Rows)
                if (std::strcmp(row.Key, name) == 0)
                    DrawRow(row, inspector);
    }

private:
    static void DrawRow(const EditorField<T>& row, TargetEditor<T>& inspector)
    {
        if (row.ShownIf && !row.ShownIf(inspector))
            return;
        if (row.Look.Indent != 0.0f)
            ImGui::Indent(row.Look.Indent);
        const bool changed = row.Draw(row, inspector);
        if (row.Look.Indent != 0.0f)
            ImGui::Unindent(row.Look.Indent);
        if (changed && row.AfterEdit)
            row.AfterEdit(inspector);
    }
};
