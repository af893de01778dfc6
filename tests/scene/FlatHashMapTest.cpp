#include "engine/scene/FlatHashMap.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <unordered_map>

// The same random inserts, overwrites and erases against the standard map,
// on key sets that crowd few home slots (so runs wrap around the table and
// erases shift entries back across the end).
TEST(FlatHashMap, AgreesWithTheStandardMap)
{
    for (const int keyRange : {8, 100, 5000})
    {
        FlatHashMap<int, int> flat;
        std::unordered_map<int, int> reference;
        std::mt19937 random(static_cast<unsigned>(keyRange));
        for (int step = 0; step < 20000; ++step)
        {
            const int key = static_cast<int>(random() % keyRange) - keyRange / 2;
            if (random() % 3 == 0)
            {
                EXPECT_EQ(flat.Erase(key), reference.erase(key) == 1) << "range " << keyRange << " step " << step;
            }
            else
            {
                flat.Set(key, step);
                reference[key] = step;
            }
            ASSERT_EQ(flat.Size(), reference.size()) << "range " << keyRange << " step " << step;
            if (step == 10000)
                flat.Reserve(3 * static_cast<std::size_t>(keyRange)); // a rehash with entries in place
        }
        for (int key = -keyRange; key < keyRange; ++key)
        {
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
