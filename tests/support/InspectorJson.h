#pragma once
// Inspector tests: JSON text in, an inspector's written members out.
#include "game/json/JsonHelpers.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <string>

// Parses a test's own JSON text; text that doesn't parse fails the test.
inline rapidjson::Document ParseTestJson(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

// The members an inspector writes, as compact JSON text.
template <typename TEditor>
std::string WrittenFields(TEditor& editor)
{
    rapidjson::Document document;
    document.SetObject();
    rapidjson::Value object(rapidjson::kObjectType);
    editor.SerializeFields(object, document.GetAllocator());
    return JsonToString(object);
}
