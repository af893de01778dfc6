#pragma once
#include "editor/EditStep.h"

#include <cstddef>
#include <vector>

// The steps of the edits, oldest first, and the position between those
// done and those undone. The level is as saved while the position is where
// it was at the last save.
class UndoList
{
public:
    // The oldest steps go beyond this many.
    static constexpr std::size_t MaxSteps = 500;

    // After the position; the steps undone before are dropped (and with
    // them a saved position among them).
    void Push(EditStep step);
    // The step to undo (the position moves before it), null when none.
    EditStep* TakeUndo();
    // The step to redo (the position moves after it), null when none.
    EditStep* TakeRedo();
    bool CanUndo() const { return m_Position > 0; }
    bool CanRedo() const { return m_Position < m_Steps.size(); }
    std::size_t GetPosition() const { return m_Position; }
    std::size_t GetSize() const { return m_Steps.size(); }

    bool IsAtSaved() const { return m_HasSaved && m_Saved == m_Position; }
    void MarkSaved();
    void Clear();

private:
    std::vector<EditStep> m_Steps;
    std::size_t m_Position = 0;
    std::size_t m_Saved = 0;
    bool m_HasSaved = true;
};
