/*
 * Checks BinaryReader against byte buffers and a file that is not there: length-prefixed and
 * zero-terminated strings, little-endian numbers, seeks, and reads past the end. Each test opens a
 * fresh reader, on a vector through OpenBytes or on a path, then compares the values read,
 * GetBufferPosition and Failed after each step. The last test also checks what the reader writes
 * to the log when no file is open.
 */
#include "engine/content/BinaryReader.h"
#include "tests/content/ByteWriter.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
// Points the reader at the vector's bytes and hands the same reader back, so a call can be
// chained.
BinaryReader& OpenBytes(BinaryReader& reader, const std::vector<std::uint8_t>& bytes)
{
    reader.OpenMemory(bytes.data(), bytes.size());
    return reader;
}
}

TEST(BinaryReader, StringsAndPositions)
{
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool nullString;
        std::wstring expected;
        int position;
    };
    // Each row gives the input, which of the two readers runs, and the text and position expected
    // afterwards. A prefix longer than the bytes left gives an empty string but still moves to the
    // end (position 3 of 3). A prefix of 0x80 reads as empty and consumes only itself. Bytes of
    // 0x80 and up come back with their upper bits set, so 0x80 reads as 0xFF80 in both kinds of
    // string.
    const Case cases[] = {
        {"prefix 5", {5, 'H', 'e', 'l', 'l', 'o', 'X'}, false, L"Hello", 6},
        {"prefix 0x80", {0x80, 'a', 'b'}, false, L"", 1},
        {"prefix 0", {0, 'a'}, false, L"", 1},
        {"prefix longer than file", {4, 'a', 'b'}, false, L"", 3},
        {"high byte in prefixed string", {2, 0x80, 0xFF}, false, std::wstring{wchar_t(0xFF80), wchar_t(0xFFFF)}, 3},
        {"null string", {'a', 'b', 0, 'c'}, true, L"ab", 3},
        {"null string unterminated at end", {'x', 'y', 'z'}, true, L"xyz", 3},
        {"0x80 in null string", {'a', 0x80, 0}, true, std::wstring{L'a', wchar_t(0xFF80)}, 3},
    };
    for (const Case& c : cases)
    {
        BinaryReader reader;
        OpenBytes(reader, c.bytes);
        const std::wstring text = c.nullString ? reader.ReadNullString() : reader.ReadString();
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(reader.GetBufferPosition(), c.position) << c.name;
    }
}

TEST(BinaryReader, ReadsLittleEndianValues)
{
    ByteWriter bytes;
    // The six values take 1 + 2 + 4 + 4 + 2 + 4 = 17 bytes, so after they are read back in the
    // same order nothing remains.
    bytes.I8(-3).U16(0xBEEF).U32(0x12345678).F32(1.5f).Put<std::int16_t>(-2).Put<std::int32_t>(-7);
    BinaryReader reader;
    OpenBytes(reader, bytes.Bytes());
    EXPECT_EQ(reader.Read<std::int8_t>(), -3);
    EXPECT_EQ(reader.Read<std::uint16_t>(), 0xBEEF);
    EXPECT_EQ(reader.Read<std::uint32_t>(), 0x12345678u);
    EXPECT_EQ(reader.Read<float>(), 1.5f);
    EXPECT_EQ(reader.Read<std::int16_t>(), -2);
    EXPECT_EQ(reader.Read<std::int32_t>(), -7);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.GetRemaining(), 0u);
}

TEST(BinaryReader, ShortReadYieldsZeroAndFails)
{
    const std::vector<std::uint8_t> bytes = {0xFF, 0xFF, 0xFF};
    BinaryReader reader;
    OpenBytes(reader, bytes);
    // Three bytes cannot supply a 4-byte value, so the read yields 0 rather than partial bytes and
    // marks the reader failed.
    EXPECT_EQ(reader.Read<std::uint32_t>(), 0u);
    EXPECT_TRUE(reader.Failed());
    // Sticky: later reads also yield zero.
    EXPECT_EQ(reader.Read<std::uint8_t>(), 0u);
    EXPECT_TRUE(reader.Failed());
}

TEST(BinaryReader, Seeks)
{
    std::vector<std::uint8_t> bytes(20, 7);
    BinaryReader reader;
    OpenBytes(reader, bytes);
    EXPECT_FALSE(reader.MoveBufferPosition(12)); // refused at position 0
    EXPECT_EQ(reader.GetBufferPosition(), 0);
    reader.Read<std::uint8_t>();
    // After one byte the position is 1, and a relative move of 12 lands on 13. Moves that would
    // end at 21 or at -1 are refused and leave the position where it was.
    EXPECT_TRUE(reader.MoveBufferPosition(12));
    EXPECT_EQ(reader.GetBufferPosition(), 13);
    EXPECT_FALSE(reader.MoveBufferPosition(8)); // past the end
    EXPECT_EQ(reader.GetBufferPosition(), 13);
    EXPECT_FALSE(reader.MoveBufferPosition(-14));
    EXPECT_TRUE(reader.SetBufferPosition(20)); // the end itself
    EXPECT_FALSE(reader.SetBufferPosition(21));
    EXPECT_FALSE(reader.SetBufferPosition(-1));
    EXPECT_EQ(reader.GetBufferPosition(), 20);
    // A seek still works after a failed read.
    reader.Read<std::uint32_t>();
    EXPECT_TRUE(reader.SetBufferPosition(2));
    EXPECT_EQ(reader.GetBufferPosition(), 2);
}

TEST(BinaryReader, WithoutFile)
{
    LogCapture log;
    BinaryReader reader;
    reader.Open(L"tests/data/no such file.bin");
    EXPECT_FALSE(reader.Exists());
    EXPECT_TRUE(log.Contains(
        L"[WARNING] BinaryReader::Open> Failed to open the file!\nBinaryFile: tests/data/no such file.bin"));
    log.Clear();
    // With no file, every read logs message boxes: one for a number, two for a string.
    EXPECT_EQ(reader.Read<std::int32_t>(), 0);
    ASSERT_EQ(log.Boxes().size(), 1u);
    EXPECT_EQ(log.Boxes()[0], L"BinaryReader doesn't exist!\nUnable to read binary data...");
    log.Clear();
    EXPECT_EQ(reader.ReadString(), L"");
    EXPECT_EQ(log.Boxes().size(), 2u);
    log.Clear();
    EXPECT_LE(reader.GetBufferPosition(), 0);
    EXPECT_FALSE(reader.SetBufferPosition(0));
    EXPECT_TRUE(log.Contains(L"BinaryReader::GetBufferPosition> m_pReader doesn't exist"));
    EXPECT_TRUE(log.Contains(L"BinaryReader::SetBufferPosition> m_pReader doesn't exist"));
}
