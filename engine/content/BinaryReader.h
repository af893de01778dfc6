#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Little-endian reader over a whole file held in memory. Every read checks
// what is left: a short read yields zero, reads nothing and marks the reader
// failed (sticky), so format readers never act on bytes that are not there.
class BinaryReader final
{
public:
    BinaryReader() = default;
    ~BinaryReader() = default;
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    void Open(const std::wstring& path);
    // Reads from a copy of the bytes; for data that is not a file.
    void OpenMemory(const void* pData, std::size_t size);
    bool Exists() const { return m_Exists; }
    void Close();

    template <typename T>
    T Read()
    {
        static_assert(std::is_arithmetic_v<T>, "BinaryReader reads plain numbers only");
        T value{};
        ReadBytes(&value, sizeof(T));
        return value;
    }

    // A signed 8-bit length (0 or negative: empty), then that many bytes.
    std::wstring ReadString();
    // Bytes up to a zero byte (consumed) or the end of the file.
    std::wstring ReadNullString();

    int GetBufferPosition() const;
    // Fails (false, nothing moves) without a file or for a position outside
    // the file; the end itself is a valid position.
    bool SetBufferPosition(int position);
    // Relative seek; refused while standing at position 0.
    bool MoveBufferPosition(int move);

    // Checked helpers for format readers.
    std::size_t GetSize() const { return m_Data.size(); }
    std::size_t GetRemaining() const { return m_Data.size() - m_Position; }
    // True once a read or skip ran past the end of the data.
    bool Failed() const { return m_Failed; }
    // Advances by count bytes when that many are left; else fails.
    bool Skip(std::uint64_t count);
    bool ReadBytes(void* pOut, std::size_t count);
    const std::wstring& GetPath() const { return m_Path; }

private:
    bool CheckOpen() const;

    bool m_Exists = false;
    bool m_Failed = false;
    std::vector<std::uint8_t> m_Data;
    std::size_t m_Position = 0;
    std::wstring m_Path;
};
