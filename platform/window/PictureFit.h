#pragma once
#include <cstdint>

// Where a picture of a fixed size lands when it is scaled to fill an area of
// another size keeping its shape: the largest rectangle of the picture's
// aspect ratio that fits, centred, with bars on the two sides (or above and
// below) where the shapes differ. Sizes are pixels; an area or a picture
// without size gives a rectangle without size.
struct PictureRect
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

PictureRect FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth,
                       std::int32_t areaHeight);

struct PicturePoint
{
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

// The picture pixel under an area pixel (outside the picture on the bars),
// and the area pixel at the centre of a picture pixel. Without a fitted
// rectangle the point is kept.
PicturePoint AreaToPicture(const PictureRect& fit, std::int32_t pictureWidth, std::int32_t pictureHeight,
                           PicturePoint area);
PicturePoint PictureToArea(const PictureRect& fit, std::int32_t pictureWidth, std::int32_t pictureHeight,
                           PicturePoint picture);

// The part of the window the picture is fitted into: the whole window,
// unless a host keeps the rest for itself (an editor's panels around its
// view of the level). Window pixels; an area without size is the whole
// window. Presenting and the pointer's place in the picture both follow it.
void SetPictureArea(const PictureRect& area);
const PictureRect& GetPictureArea();
// FitPicture into that area of a window of this size (the area cut to the
// window), in window pixels.
PictureRect FitPictureInWindow(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t windowWidth,
                               std::int32_t windowHeight);
