/*
 * Gives TestEditorComponent an inspector whose shared static table lists its one field, Transform,
 * under the key the serializer uses.
 */
#pragma once
#include "game/editor/EditorBase.h"
#include "gameplay/components/TestEditorComponent.h"

class TestEditorComponentEditor final : public EditorBase<TestEditorComponent>
{
public:
    TestEditorComponentEditor(const std::string& name, TestEditorComponent* pTarget) : EditorBase(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&TestEditorComponent::Transform>("Transform"),
    }};
};
