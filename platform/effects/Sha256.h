#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 of byte strings, for cache keys that must not collide.
class Sha256
{
public:
    Sha256();
    void Add(std::string_view bytes);
    // A length-prefixed field, so that ("ab", "c") and ("a", "bc") differ.
    void AddField(std::string_view bytes);
    std::string Hex(); // 64 lowercase hex digits; ends the hash
    static std::string Of(std::string_view bytes);

private:
    void Block(const unsigned char* p);
    std::uint32_t m_State[8];
    unsigned char m_Buffer[64];
    std::size_t m_Buffered = 0;
    std::uint64_t m_Length = 0;
};
