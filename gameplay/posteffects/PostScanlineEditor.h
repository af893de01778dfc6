/*
 * Gives the scanline an inspector whose field table binds each JSON key and label to one of the
 * scanline's public members, using the same keys and order as PostScanlineEditor.cpp.
 */
#pragma once
#include "game/editor/TargetEditor.h"
#include "gameplay/posteffects/PostScanline.h"

// "smoothnes" is so spelt in the files.
class PostScanlineEditor final : public TargetEditor<PostScanline>
{
public:
    PostScanlineEditor(const std::string& name, PostScanline* pTarget)
        : TargetEditor<PostScanline>(name, pTarget, Fields)
    {
    }

private:
    static inline const Table Fields{{
        Field::Of<&PostScanline::m_Scanlines>("scanlines").Labelled("Num Scanlines"),
        Field::Of<&PostScanline::m_Intensity>("intensity").Labelled("Intensity"),
        Field::Of<&PostScanline::m_Smoothnes>("smoothnes").Labelled("Smoothness"),
    }};
};
