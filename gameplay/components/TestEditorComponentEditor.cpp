/*
 * Reads, writes and draws the single Transform reference under one key, using the same helpers
 * that the other editors use for their reference fields.
 */
#include "gameplay/components/TestEditorComponentEditor.h"

void TestEditorComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ReadReference(GetTarget()->Transform, "Transform", object);
}

void TestEditorComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    GenericPointerRef::Serialize(GetTarget()->Transform, "Transform", object, allocator);
}

void TestEditorComponentEditor::DrawContents()
{
    PointerReference<TransformComponent>::DrawField(&GetTarget()->Transform, "Transform");
}
