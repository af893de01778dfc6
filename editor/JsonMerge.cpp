/*
 * Merges a member as read from a level file with its present write, so parts the editor left alone
 * keep their read form. SameAsRead decides "unchanged": it compares numbers as floats and compares
 * arrays and objects element by element. Merge recurses through objects with Find, keeping read
 * members, changed members as written now, and new members only when they differ from the
 * baseline.
 */
#include "editor/JsonMerge.h"

namespace JsonMerge
{
bool SameAsRead(const rapidjson::Value& a, const rapidjson::Value& b)
{
    // Checked before the type test, so an int and a double, or a double read from text and its
    // float written back, count as equal when they round to the same float.
    if (a.IsNumber() && b.IsNumber())
        return static_cast<float>(a.GetDouble()) == static_cast<float>(b.GetDouble());
    if (a.GetType() != b.GetType())
        return false;
    if (a.IsArray())
    {
        if (a.Size() != b.Size())
            return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i)
            if (!SameAsRead(a[i], b[i]))
                return false;
        return true;
    }
    if (a.IsObject())
    {
        if (a.MemberCount() != b.MemberCount())
            return false;
        // Members are paired by position, so objects with the same members in a different order
        // count as different.
        for (auto ia = a.MemberBegin(), ib = b.MemberBegin(); ia != a.MemberEnd(); ++ia, ++ib)
            if (ia->name != ib->name || !SameAsRead(ia->value, ib->value))
                return false;
        return true;
    }
    return a == b;
}

const rapidjson::Value* Find(const rapidjson::Value& object, const rapidjson::Value& key)
{
    if (!object.IsObject())
        return nullptr;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        if (it->name == key)
            return &it->value;
    return nullptr;
}

bool Merge(const rapidjson::Value* pRead, const rapidjson::Value& now, const rapidjson::Value* pBaseline,
           rapidjson::Value& out, JsonAllocator& allocator)
{
    // Unchanged means equal to the write made right after the read; without a baseline every value
    // counts as changed.
    const bool unchanged = pBaseline && SameAsRead(now, *pBaseline);
    if (!pRead)
    {
        if (unchanged)
            return false;
        out.CopyFrom(now, allocator);
        return true;
    }
    // An untouched value keeps its read form, even if the two writes differ in ways that vanish as
    // floats.
    if (unchanged)
    {
        out.CopyFrom(*pRead, allocator);
        return true;
    }
    // A value that is not an object on both sides is replaced whole by its present write.
    if (!pRead->IsObject() || !now.IsObject())
    {
        out.CopyFrom(now, allocator);
        return true;
    }
    out.SetObject();
    const rapidjson::Value* pBase = pBaseline && pBaseline->IsObject() ? pBaseline : nullptr;
    // Read members come first, in read order. A member missing from now is kept as read.
    for (auto it = pRead->MemberBegin(); it != pRead->MemberEnd(); ++it)
    {
        rapidjson::Value value;
        if (const rapidjson::Value* pNow = Find(now, it->name))
        {
            if (!Merge(&it->value, *pNow, pBase ? Find(*pBase, it->name) : nullptr, value, allocator))
                continue;
        }
        else
        {
            value.CopyFrom(it->value, allocator);
        }
        out.AddMember(rapidjson::Value(it->name, allocator), value, allocator);
    }
    // Members only written now follow, in their write order, each added only when Merge with no
    // read value reports a change.
    for (auto it = now.MemberBegin(); it != now.MemberEnd(); ++it)
    {
        if (Find(*pRead, it->name))
            continue;
        rapidjson::Value value;
        if (Merge(nullptr, it->value, pBase ? Find(*pBase, it->name) : nullptr, value, allocator))
            out.AddMember(rapidjson::Value(it->name, allocator), value, allocator);
    }
    return true;
}
}
