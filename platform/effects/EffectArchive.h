#pragma once
#include "platform/effects/CompiledEffect.h"

#include <string>
#include <string_view>

// A compiled effect as bytes, to cross from the compiler process and to
// live in the disk cache. Reading checks every count, size and value
// against what the rest of the layer accepts: the bytes may be damaged.
class EffectArchive
{
public:
    static std::string Write(const CompiledEffect& effect);
    static bool Read(std::string_view bytes, CompiledEffect& effect);
};

// Little-endian fields one after the other; a reader that runs out or meets
// a value out of range stops and stays failed.
class ArchiveWriter
{
public:
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U8(std::uint8_t v) { m_Bytes.push_back(static_cast<char>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void F32(float v);
    void F64(double v);
    void Str(std::string_view s);
    std::string& Bytes() { return m_Bytes; }

private:
    std::string m_Bytes;
};

class ArchiveReader
{
public:
    explicit ArchiveReader(std::string_view bytes) : m_Bytes(bytes) {}
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint8_t U8();
    bool Bool();
    float F32();
    double F64();
    std::string Str();
    // A count of items each at least minSize bytes long, checked against
    // what is left.
    std::uint32_t Count(std::size_t minSize);
    void Fail() { m_Failed = true; }
    bool Ok() const { return !m_Failed; }
    bool AtEnd() const { return m_Pos == m_Bytes.size(); }

private:
    bool Take(std::size_t n);
    std::string_view m_Bytes;
    std::size_t m_Pos = 0;
    bool m_Failed = false;
};
