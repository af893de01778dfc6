#pragma once
#include "game/registry/Editor.h"

// An inspector of one object it does not own.
template <typename T>
class TargetEditor : public Editor
{
public:
    TargetEditor(const std::string& name, T* pTarget) : Editor(name), m_pTarget(pTarget) {}

    T* GetTarget() const { return m_pTarget; }

protected:
    T* m_pTarget;
};
