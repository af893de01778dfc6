#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/CaptureMouseComponent.h"

// No members of its own: the object holds only "id" and "editorOnly".
class CaptureMouseComponentEditor final : public EditorBase<CaptureMouseComponent>
{
public:
    CaptureMouseComponentEditor(const std::string& name, CaptureMouseComponent* pTarget) : EditorBase(name, pTarget) {}
};
