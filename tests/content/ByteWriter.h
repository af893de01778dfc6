/*
 * Appends typed values and raw bytes to a growing vector and returns itself, so calls chain. It
 * also offers shortcuts that lay down the pieces of .twm fixtures: a version pair, a block of id
 * and size, a mesh header, float lists and an end byte.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds small binary fixtures in memory, little-endian.
class ByteWriter
{
public:
    template <class T>
    ByteWriter& Put(T value)
    {
        // Copies the value's bytes as they lie in memory, so their order is the host's.
        std::uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
        return *this;
    }
    ByteWriter& I8(int value) { return Put(static_cast<std::int8_t>(value)); }
    ByteWriter& U16(unsigned value) { return Put(static_cast<std::uint16_t>(value)); }
    ByteWriter& U32(std::uint32_t value) { return Put(value); }
    ByteWriter& F32(float value) { return Put(value); }
    ByteWriter& Text(const std::string& text)
    {
        for (char c : text)
            m_Bytes.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    ByteWriter& Zeros(std::size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), count, 0);
        return *this;
    }
    // .twm pieces
    ByteWriter& Version(int major = 1, int minor = 1) { return I8(major).I8(minor); }
    ByteWriter& Block(int id, std::uint32_t size) { return I8(id).U32(size); }
    ByteWriter& MeshHeader(const std::string& name, std::uint32_t vertices, std::uint32_t indices)
    {
        // The block size counts what follows it: one length byte, the name and two 4-byte counts.
        // A name of "Cube" gives 1 + 4 + 8 = 13.
        Block(1, static_cast<std::uint32_t>(1 + name.size() + 8));
        return I8(static_cast<int>(name.size())).Text(name).U32(vertices).U32(indices);
    }
    ByteWriter& Floats(std::initializer_list<float> values)
    {
        for (float value : values)
            F32(value);
        return *this;
    }
    ByteWriter& End() { return I8(0); }

    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    std::size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<std::uint8_t> m_Bytes;
};
