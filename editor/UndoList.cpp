/*
 * Keeps the steps, the position and the saved position consistent through pushes, undos, redos and
 * trimming.
 */
#include "editor/UndoList.h"

#include <utility>

void UndoList::Push(EditStep step)
{
    // A save among the undone steps about to be dropped can never be reached again.
    if (m_HasSaved && m_Saved > m_Position)
        m_HasSaved = false;
    m_Steps.erase(m_Steps.begin() + static_cast<std::ptrdiff_t>(m_Position), m_Steps.end());
    m_Steps.push_back(std::move(step));
    ++m_Position;
    if (m_Steps.size() > MaxSteps)
    {
        // Dropping the oldest step shifts every index down by one. A save at 0 lay before that
        // step and is lost.
        m_Steps.erase(m_Steps.begin());
        --m_Position;
        if (m_HasSaved && m_Saved == 0)
            m_HasSaved = false;
        else if (m_HasSaved)
            --m_Saved;
    }
}

EditStep* UndoList::TakeUndo()
{
    if (!CanUndo())
        return nullptr;
    return &m_Steps[--m_Position];
}

EditStep* UndoList::TakeRedo()
{
    if (!CanRedo())
        return nullptr;
    return &m_Steps[m_Position++];
}

void UndoList::MarkSaved()
{
    m_Saved = m_Position;
    m_HasSaved = true;
}

void UndoList::Clear()
{
    m_Steps.clear();
    m_Position = 0;
    m_Saved = 0;
    m_HasSaved = true;
}
