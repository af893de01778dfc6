#pragma once
#include "tests/content/ByteWriter.h"

// Header writer for DDS fixtures; the caller appends the pixel bytes.
struct DdsHeader
{
    std::uint32_t Width = 4;
    std::uint32_t Height = 4;
    std::uint32_t MipCount = 1;
    std::uint32_t PfFlags = 0x41; // RGB with alpha
    std::uint32_t FourCC = 0;
    std::uint32_t BitCount = 32;
    std::uint32_t Masks[4] = {0xff, 0xff00, 0xff0000, 0xff000000};
    std::uint32_t Caps2 = 0;
    std::uint32_t HeaderSize = 124;
    bool Dx10 = false;
    std::uint32_t DxgiFormat = 28;
    std::uint32_t Dimension = 3;
    std::uint32_t Misc = 0;
    std::uint32_t ArraySize = 1;

    static std::uint32_t Code(const char* text)
    {
        return std::uint32_t(std::uint8_t(text[0])) | (std::uint32_t(std::uint8_t(text[1])) << 8) |
               (std::uint32_t(std::uint8_t(text[2])) << 16) | (std::uint32_t(std::uint8_t(text[3])) << 24);
    }

    ByteWriter Write() const
    {
        ByteWriter w;
        w.Text("DDS ")
            .U32(HeaderSize)
            .U32(0x1007 | (MipCount > 1 ? 0x20000 : 0))
            .U32(Height)
            .U32(Width)
            .U32(0)
            .U32(0)
            .U32(MipCount);
        w.Zeros(44);
        const std::uint32_t fourCC = Dx10 ? Code("DX10") : FourCC;
        const std::uint32_t flags = Dx10 ? 0x4 : PfFlags;
        w.U32(32).U32(flags).U32(fourCC).U32(BitCount).U32(Masks[0]).U32(Masks[1]).U32(Masks[2]).U32(Masks[3]);
        w.U32(0x1000).U32(Caps2).U32(0).U32(0).U32(0);
        if (Dx10)
            w.U32(DxgiFormat).U32(Dimension).U32(Misc).U32(ArraySize).U32(0);
        return w;
    }
};
