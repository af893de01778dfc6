#include "engine/scene/FlatHashMap.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <unordered_map>

namespace
{
// The same random inserts, overwrites and erases against the standard map,
// keys drawn from keyRange values spaced stride apart: ranges that crowd few
// home slots (so runs wrap around the table and erases shift entries back
// across the end), and strides of a power of two, which crowd the homes of
// a map that keeps its keys in order until it mixes them.
template <typename Map>
void AgreeWithTheStandardMap(int keyRange, int stride)
{
    Map flat;
    std::unordered_map<int, int> reference;
    std::mt19937 random(static_cast<unsigned>(keyRange + stride));
    const auto keyOf = [&](int index) { return (index - keyRange / 2) * stride; };
    for (int step = 0; step < 20000; ++step)
    {
        const int key = keyOf(static_cast<int>(random() % keyRange));
        if (random() % 3 == 0)
        {
            EXPECT_EQ(flat.Erase(key), reference.erase(key) == 1) << "step " << step;
        }
        else
        {
            flat.Set(key, step);
            reference[key] = step;
        }
        ASSERT_EQ(flat.Size(), reference.size()) << "step " << step;
        if (step == 10000)
            flat.Reserve(3 * static_cast<std::size_t>(keyRange)); // a rehash with entries in place
    }
    for (int index = -1; index <= keyRange; ++index)
    {
        const int key = keyOf(index);
        const auto it = reference.find(key);
        const int* pValue = flat.Find(key);
        ASSERT_EQ(pValue != nullptr, it != reference.end()) << "key " << key;
        if (pValue)
        {
            EXPECT_EQ(*pValue, it->second) << "key " << key;
        }
    }
}
}

TEST(FlatHashMap, AgreesWithTheStandardMap)
{
    struct Case
    {
        int KeyRange;
        int Stride;
    };
    for (const Case c : {Case{8, 1}, Case{100, 1}, Case{5000, 1}, Case{5000, 1024}, Case{3000, 1 << 16}})
    {
        SCOPED_TRACE(testing::Message() << "range " << c.KeyRange << " stride " << c.Stride);
        AgreeWithTheStandardMap<FlatHashMap<int, int>>(c.KeyRange, c.Stride);
        AgreeWithTheStandardMap<FlatHashMap<int, int, true>>(c.KeyRange, c.Stride);
    }
}

TEST(FlatHashMap, AddressKeysAndTheEmptyMap)
{
    FlatHashMap<std::uintptr_t, unsigned char> set;
    EXPECT_FALSE(set.Contains(0));
    EXPECT_FALSE(set.Erase(16));
    int objects[64];
    for (int& object : objects)
        set.Set(reinterpret_cast<std::uintptr_t>(&object), 1);
    EXPECT_EQ(set.Size(), 64u);
    for (int i = 0; i < 64; i += 2)
        EXPECT_TRUE(set.Erase(reinterpret_cast<std::uintptr_t>(&objects[i])));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(set.Contains(reinterpret_cast<std::uintptr_t>(&objects[i])), i % 2 == 1) << i;
}
