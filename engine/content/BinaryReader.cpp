/*
 * Holds a whole file, or a copied block of memory, in a byte vector and serves little-endian reads
 * from a cursor over it. Open and OpenMemory both start with Close, so a reader can be reused.
 * Every read goes through a check of the bytes remaining; a short read moves the cursor to the end
 * and sets the sticky failure flag, so every later read fails as well. Strings are widened byte by
 * byte with sign extension.
 */
#include "engine/content/BinaryReader.h"

#include "engine/content/ContentPath.h"
#include "engine/core/Logger.h"
#include "platform/strings/WideString.h"

#include <limits>

namespace
{
const wchar_t* const NoReaderText = L"BinaryReader doesn't exist!\nUnable to read binary data...";

wchar_t WidenByte(std::uint8_t byte)
{
    // Signed 8-bit, kept to 16 bits: 0x80..0xFF become U+FF80..U+FFFF.
    return static_cast<wchar_t>(static_cast<std::uint16_t>(static_cast<std::int8_t>(byte)));
}
}

void BinaryReader::Open(const std::wstring& path)
{
    // This clears the previous data and failure first. If the load fails, m_Exists stays false, so
    // later reads log the missing-reader error instead of reading.
    Close();
    m_Path = path;
    const RegularFile::Status status = ReadContentFile(path, RegularFile::BinaryLimit, m_Data);
    if (status != RegularFile::Status::Ok)
    {
        Logger::LogWarning(L"BinaryReader::Open> Failed to open the file!\nBinaryFile: " + path + L"\nReason: " +
                           WidenBytes(RegularFile::StatusText(status, ToFileSystemPath(path))));
        return;
    }
    m_Exists = true;
}

void BinaryReader::OpenMemory(const void* pData, std::size_t size)
{
    Close();
    const auto* pBytes = static_cast<const std::uint8_t*>(pData);
    // Positions are reported as int, so a larger block is taken as empty. Otherwise it would hold
    // offsets that GetBufferPosition could not express.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        size = 0;
    m_Data.assign(pBytes, pBytes + size);
    m_Exists = true;
}

void BinaryReader::Close()
{
    m_Exists = false;
    m_Failed = false;
    m_Data.clear();
    // clear keeps the capacity, and this line gives the memory of a large file back.
    m_Data.shrink_to_fit();
    m_Position = 0;
}

bool BinaryReader::CheckOpen() const
{
    if (m_Exists)
        return true;
    Logger::LogError(NoReaderText);
    return false;
}

bool BinaryReader::ReadBytes(void* pOut, std::size_t count)
{
    if (!CheckOpen())
        return false;
    if (count > GetRemaining())
    {
        // Nothing partial: the caller gets zeroes and the sticky failure.
        m_Failed = true;
        m_Position = m_Data.size();
        return false;
    }
    if (count > 0)
        std::memcpy(pOut, m_Data.data() + m_Position, count);
    m_Position += count;
    return true;
}

bool BinaryReader::Skip(std::uint64_t count)
{
    if (!CheckOpen())
        return false;
    if (count > GetRemaining())
    {
        m_Failed = true;
        m_Position = m_Data.size();
        return false;
    }
    m_Position += static_cast<std::size_t>(count);
    return true;
}

std::wstring BinaryReader::ReadString()
{
    if (!m_Exists)
        Logger::LogError(NoReaderText);
    const int length = Read<std::int8_t>();
    std::wstring text;
    // A length byte of 0xFF reads as -1 and gives an empty string. At most 127 bytes can follow a
    // length.
    if (length <= 0)
        return text;
    if (static_cast<std::size_t>(length) > GetRemaining())
    {
        m_Failed = true;
        m_Position = m_Data.size();
        return text;
    }
    text.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        text.push_back(WidenByte(m_Data[m_Position++]));
    return text;
}

std::wstring BinaryReader::ReadNullString()
{
    std::wstring text;
    if (!CheckOpen())
        return text;
    // If the data runs out before a zero byte, the text read so far is returned and the failure
    // flag is not set.
    while (m_Position < m_Data.size())
    {
        const std::uint8_t byte = m_Data[m_Position++];
        if (byte == 0)
            break;
        text.push_back(WidenByte(byte));
    }
    return text;
}

int BinaryReader::GetBufferPosition() const
{
    if (!m_Exists)
    {
        Logger::LogWarning(L"BinaryReader::GetBufferPosition> m_pReader doesn't exist");
        return -1;
    }
    return static_cast<int>(m_Position);
}

bool BinaryReader::SetBufferPosition(int position)
{
    if (!m_Exists)
    {
        Logger::LogWarning(L"BinaryReader::SetBufferPosition> m_pReader doesn't exist");
        return false;
    }
    if (position < 0 || static_cast<std::size_t>(position) > m_Data.size())
        return false;
    m_Position = static_cast<std::size_t>(position);
    return true;
}

bool BinaryReader::MoveBufferPosition(int move)
{
    const int current = GetBufferPosition();
    // This refuses both a missing file (-1) and the start of the data. Example: from position 10,
    // a move of -4 goes to 6, while a move of -11 targets -1 and is refused.
    if (current <= 0)
        return false;
    const long long target = static_cast<long long>(current) + move;
    if (target < 0 || target > static_cast<long long>(m_Data.size()))
        return false;
    return SetBufferPosition(static_cast<int>(target));
}
