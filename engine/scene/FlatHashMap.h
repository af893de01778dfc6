#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// A hash map of integer keys (ids, addresses) to small values, stored flat:
// linear probing in a power-of-two table kept at most half full, erase by
// shifting the following entries back (no tombstones), so no entry ever
// costs an allocation of its own. The registries of live components take
// several inserts per component, thousands per level load; the used flag
// sits in the slot's padding, so a probe touches one cache line, not two.
//
// OrderedHomes: keys close together get homes close together (the key with
// its higher bits folded in, not a mix of it), for keys that mostly come in
// runs, such as a level's ids: its inserts then walk a table of megabytes
// instead of missing the cache at each one. Keys that crowd a few homes
// anyway (a stride of a power of two) make a long run, and the map mixes
// its keys from then on.
template <typename K, typename V, bool OrderedHomes = false>
class FlatHashMap
{
    static_assert(std::is_integral_v<K>, "keys are integers (cast addresses to std::uintptr_t)");

public:
    std::size_t Size() const { return m_Count; }

    V* Find(K key)
    {
        const std::size_t i = Locate(key);
        return i == npos ? nullptr : &m_Slots[i].Value;
    }
    const V* Find(K key) const
    {
        const std::size_t i = Locate(key);
        return i == npos ? nullptr : &m_Slots[i].Value;
    }
    bool Contains(K key) const { return Locate(key) != npos; }

    // Room for count entries without growing (a level about to be read).
    void Reserve(std::size_t count)
    {
        while (count * 2 > m_Slots.size())
            Grow();
    }

    // Inserts, or replaces the value of a key already there.
    void Set(K key, const V& value)
    {
        if ((m_Count + 1) * 2 > m_Slots.size())
            Grow();
        std::size_t i = Home(key);
        for (std::size_t probes = 0; m_Slots[i].Used; ++probes)
        {
            if (m_Slots[i].Key == key)
            {
                m_Slots[i].Value = value;
                return;
            }
            if (probes == LongRun && !m_Mixed)
            {
                m_Mixed = true;
                Rehash(m_Slots.size());
                Set(key, value);
                return;
            }
            i = (i + 1) & m_Mask;
        }
        m_Slots[i] = Slot{key, true, value};
        ++m_Count;
    }

    bool Erase(K key)
    {
        std::size_t hole = Locate(key);
        if (hole == npos)
            return false;
        m_Slots[hole].Used = false;
        --m_Count;
        // Entries after the hole that would not be found past it move back.
        for (std::size_t j = (hole + 1) & m_Mask; m_Slots[j].Used; j = (j + 1) & m_Mask)
        {
            const std::size_t home = Home(m_Slots[j].Key);
            const bool stays = hole < j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (stays)
                continue;
            m_Slots[hole] = m_Slots[j];
            m_Slots[j].Used = false;
            hole = j;
        }
        return true;
    }

private:
    struct Slot
    {
        K Key{};
        bool Used = false; // before the value: in the key's padding
        V Value{};
    };
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Probes past a home after which ordered homes give way to mixed ones.
    static constexpr std::size_t LongRun = 32;

    std::size_t Home(K key) const
    {
        const auto x = static_cast<std::uint64_t>(key);
        if (m_Mixed)
            return static_cast<std::size_t>(Mix(x)) & m_Mask;
        std::uint64_t home = x;
        for (unsigned shift = m_Bits; shift < 64; shift += m_Bits)
            home ^= x >> shift;
        return static_cast<std::size_t>(home) & m_Mask;
    }

    // The finaliser of a 64-bit mix: addresses and sequential ids spread.
    static std::uint64_t Mix(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return x;
    }

    std::size_t Locate(K key) const
    {
        if (m_Count == 0)
            return npos;
        for (std::size_t i = Home(key); m_Slots[i].Used; i = (i + 1) & m_Mask)
            if (m_Slots[i].Key == key)
                return i;
        return npos;
    }

    void Grow() { Rehash(m_Slots.empty() ? 64 : m_Slots.size() * 2); }

    void Rehash(std::size_t capacity)
    {
        std::vector<Slot> slots;
        slots.swap(m_Slots);
        m_Slots.assign(capacity, Slot{});
        m_Mask = capacity - 1;
        m_Bits = 0;
        while ((std::size_t{1} << m_Bits) < capacity)
            ++m_Bits;
        m_Count = 0;
        for (const Slot& slot : slots)
            if (slot.Used)
                Set(slot.Key, slot.Value);
    }

    std::vector<Slot> m_Slots;
    std::size_t m_Count = 0;
    std::size_t m_Mask = 0;
    unsigned m_Bits = 0;
    bool m_Mixed = !OrderedHomes;
};
