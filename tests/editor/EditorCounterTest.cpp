/*
 * Checks that the first two editors of a run take ids 0 and 1, and labels of name plus id.
 */
#include "game/registry/Editor.h"

#include <gtest/gtest.h>

namespace
{
class Plain : public Editor
{
public:
    using Editor::Editor;
    void DrawContents() override {}
};
}

TEST(EditorCounter, FirstEditorsOfARunTakeZeroThenOne)
{
    ASSERT_EQ(Editor::EditorCounter, 0);
    Plain first("Camera");
    Plain second("Camera");
    EXPECT_EQ(first.GetUniqueId(), 0);
    EXPECT_EQ(first.GetUniqueLabel(), "Camera0");
    EXPECT_EQ(second.GetUniqueId(), 1);
    EXPECT_EQ(second.GetUniqueLabel(), "Camera1");
}
