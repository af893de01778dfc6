#pragma once
#include "game/editor/EditorField.h"

// The collision group and ignore masks that the rigid-body and controller
// inspectors keep for their target: "collisionGroup" (1 unless the file says
// otherwise) and "ignoreGroup" (0), each edited with a collision-group field
// ("Collision", reset to 1; "Collision Ignore", reset to 0). Apply hands
// both to the target after the ignore mask is read and after either is
// edited.
struct CollisionGroupMembers
{
    unsigned int Group = 1;
    unsigned int Ignore = 0;
    bool GroupExpanded = false;
    bool IgnoreExpanded = false;

    template <typename TEditor, CollisionGroupMembers TEditor::*Members, auto Apply>
    struct Rows
    {
        using Field = typename TEditor::Field;

        static Field GroupRow()
        {
            return Field::template Of<&GroupOf>("collisionGroup")
                .Labelled("Collision")
                .template Groups<&GroupOpen>(1)
                .template Changed<Apply>();
        }
        static Field IgnoreRow()
        {
            return Field::template Of<&IgnoreOf>("ignoreGroup")
                .Labelled("Collision Ignore")
                .template Groups<&IgnoreOpen>(0)
                .template Then<Apply>()
                .template Changed<Apply>();
        }

    private:
        static unsigned int& GroupOf(TEditor& editor) { return (editor.*Members).Group; }
        static unsigned int& IgnoreOf(TEditor& editor) { return (editor.*Members).Ignore; }
        static bool& GroupOpen(TEditor& editor) { return (editor.*Members).GroupExpanded; }
        static bool& IgnoreOpen(TEditor& editor) { return (editor.*Members).IgnoreExpanded; }
    };
};
