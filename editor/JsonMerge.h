#pragma once
#include "game/json/RapidJson.h"

// Writing back a member that was read: what the editor did not change stays
// exactly as it was read, what it changed is written as it is now.
namespace JsonMerge
{
// Equal as the readers take them: numbers as floats (what the engine keeps),
// arrays element by element, objects member by member.
bool SameAsRead(const rapidjson::Value& a, const rapidjson::Value& b);
// read: the member as read (null: there was none); now: as written now;
// baseline: as written right after the read (null: none). Objects merge
// member by member: a member left as it was since the read is copied from
// read, members only read are kept, and members written now but not read
// are added only when they differ from the baseline. Null when nothing is
// to be written (a member not read that still equals its baseline).
bool Merge(const rapidjson::Value* pRead, const rapidjson::Value& now, const rapidjson::Value* pBaseline,
           rapidjson::Value& out, JsonAllocator& allocator);
// The first member named key (null when none, or object is no object).
const rapidjson::Value* Find(const rapidjson::Value& object, const rapidjson::Value& key);
}
