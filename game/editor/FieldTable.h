#pragma once
#include "game/editor/EditorField.h"

#include <cstdint>
#include <imgui.h>
#include <initializer_list>
#include <string_view>
#include <vector>

// An inspector's fields, each named once (the keys of one table differ): the
// rows in the order the file gives them (read and written in that order),
// and the panel's own order where it differs.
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
        // With fewer members than rows some keys are absent for sure: a key
        // whose length no member has is not looked up.
        const std::uint64_t lengths =
            object.IsObject() && object.MemberCount() < Rows.size() ? KeyLengths(object) : ~0ull;
        for (const EditorField<T>& row : Rows)
        {
            const bool maybe = row.Key.size() >= 64 || (lengths >> row.Key.size() & 1) != 0;
            row.Read(row, inspector, maybe ? JsonFindMember(object, row.Key) : nullptr, object);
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
                if (row.Key == name)
                    DrawRow(row, inspector);
    }

private:
    // Bit n set: some member's name has n bytes (names of 64 or more set
    // none; such keys are always looked up).
    static std::uint64_t KeyLengths(const rapidjson::Value& object)
    {
        std::uint64_t lengths = 0;
        for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
            if (it->name.IsString() && it->name.GetStringLength() < 64)
                lengths |= std::uint64_t{1} << it->name.GetStringLength();
        return lengths;
    }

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
