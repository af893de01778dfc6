/*
 * Builds binary .fnt fixtures for the sprite font reader. Write emits "BMF" and a version byte,
 * then four blocks, each a type byte and a 32-bit size before its body: info (font size, 12 zero
 * bytes, name plus a zero), common (15 bytes holding the texture size and page count), pages (page
 * name plus a zero) and chars (20-byte records). Every field can be changed to break the file: the
 * magic, the version, each block type, the chars block's declared size and any trailing bytes.
 */
#pragma once
// Builds binary .fnt fixtures: the four blocks with the fields the reader
// uses, and room to break any of them.
#include "tests/content/ByteWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FntChar
{
    // Layout of one 20-byte record: 4 + 4x2 + 3x2 + 1 + 1.
    std::uint32_t Id = 0;
    std::uint16_t X = 0, Y = 0, Width = 0, Height = 0;
    std::int16_t OffsetX = 0, OffsetY = 0, AdvanceX = 0;
    std::uint8_t Page = 0, Channel = 15;
};

struct FntFile
{
    std::string Magic = "BMF";
    int Version = 3;
    std::int16_t FontSize = 16;
    std::string Name = "Test Font";
    std::uint16_t TextureWidth = 64, TextureHeight = 32, PageCount = 1;
    std::string Page = "page.png";
    std::vector<FntChar> Chars;
    // When set, it is written as the chars block size whatever the record count, so the size and
    // the records can disagree.
    std::optional<std::uint32_t> CharsSize; // default: 20 per record
    // Block types in writing order: info, common, pages, chars.
    int BlockTypes[4] = {1, 2, 3, 4};
    std::size_t TrailingBytes = 0;

    ByteWriter Write() const
    {
        ByteWriter w;
        w.Text(Magic).I8(Version);
        // 14 = the 2-byte font size plus 12 zero bytes; the name and its zero byte follow.
        w.I8(BlockTypes[0]).U32(static_cast<std::uint32_t>(14 + Name.size() + 1));
        w.Put<std::int16_t>(FontSize).Zeros(12).Text(Name).I8(0);
        // Size 15: five 16-bit values (two fixed, then width, height and page count) and 5 zero
        // bytes.
        w.I8(BlockTypes[1]).U32(15).U16(20).U16(16).U16(TextureWidth).U16(TextureHeight).U16(PageCount).Zeros(5);
        w.I8(BlockTypes[2]).U32(static_cast<std::uint32_t>(Page.size() + 1)).Text(Page).I8(0);
        w.I8(BlockTypes[3]).U32(CharsSize ? *CharsSize : static_cast<std::uint32_t>(20 * Chars.size()));
        for (const FntChar& c : Chars)
        {
            w.U32(c.Id).U16(c.X).U16(c.Y).U16(c.Width).U16(c.Height);
            w.Put<std::int16_t>(c.OffsetX).Put<std::int16_t>(c.OffsetY).Put<std::int16_t>(c.AdvanceX);
            w.Put<std::uint8_t>(c.Page).Put<std::uint8_t>(c.Channel);
        }
        // Zero bytes appended after the last record.
        w.Zeros(TrailingBytes);
        return w;
    }
};
