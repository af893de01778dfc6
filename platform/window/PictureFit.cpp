/*
 * Places a picture in an area with bars and maps points through that placement. FitPicture finds
 * the largest centred rectangle with the picture's ratio, and AreaToPicture and PictureToArea
 * scale pixel centres through that rectangle in either direction. A process-wide area stored by
 * SetPictureArea narrows the part of the window that FitPictureInWindow uses. FitPictureInWindow
 * clips that area to the window, fits the picture inside it and shifts the result back into window
 * pixels.
 */
#include "platform/window/PictureFit.h"

#include <algorithm>
#include <cmath>

PictureRect FitPicture(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t areaWidth,
                       std::int32_t areaHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
        return {};
    // 64-bit products: sizes up to the 32-bit limit never overflow.
    const std::int64_t pw = pictureWidth, ph = pictureHeight, aw = areaWidth, ah = areaHeight;
    std::int64_t w = aw;
    std::int64_t h = ah;
    // Cross products compare aw/pw with ah/ph without dividing. Example: a 640x480 picture in
    // 1920x1200 gives 921600 > 768000, so height limits; w = (768000 + 240) / 480 = 1600 and x =
    // 160.
    if (aw * ph <= ah * pw)
        h = std::clamp<std::int64_t>((aw * ph + pw / 2) / pw, 1, ah); // as wide as the area
    else
        w = std::clamp<std::int64_t>((ah * pw + ph / 2) / ph, 1, aw); // as high as the area
    return {static_cast<std::int32_t>((aw - w) / 2), static_cast<std::int32_t>((ah - h) / 2),
            static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
}

namespace
{
PictureRect g_Area;

std::int32_t Scale(double offset, std::int32_t to, std::int32_t from)
{
    // floor rather than truncation, so a point just left of or above the fit maps to -1 instead of
    // 0: -0.5 * 640 / 1600 gives -1.
    const double v = std::floor(offset * to / from);
    return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
}

PicturePoint AreaToPicture(const PictureRect& fit, std::int32_t pictureWidth, std::int32_t pictureHeight,
                           PicturePoint area)
{
    if (fit.Width <= 0 || fit.Height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return area;
    // The pixel's centre decides which picture pixel it shows.
    return {Scale(area.X + 0.5 - fit.X, pictureWidth, fit.Width),
            Scale(area.Y + 0.5 - fit.Y, pictureHeight, fit.Height)};
}

PicturePoint PictureToArea(const PictureRect& fit, std::int32_t pictureWidth, std::int32_t pictureHeight,
                           PicturePoint picture)
{
    if (fit.Width <= 0 || fit.Height <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return picture;
    // Example: with fit {160, 0, 1600, 1200} and a 640-wide picture, pixel 0 maps to 160 +
    // floor(0.5 * 2.5) = 161.
    return {fit.X + Scale(picture.X + 0.5, fit.Width, pictureWidth),
            fit.Y + Scale(picture.Y + 0.5, fit.Height, pictureHeight)};
}

void SetPictureArea(const PictureRect& area) { g_Area = area; }

const PictureRect& GetPictureArea() { return g_Area; }

PictureRect FitPictureInWindow(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t windowWidth,
                               std::int32_t windowHeight)
{
    if (g_Area.Width <= 0 || g_Area.Height <= 0)
        return FitPicture(pictureWidth, pictureHeight, windowWidth, windowHeight);
    // Each edge is clamped into the window, and right and bottom to no less than left and top. An
    // area partly outside is cut; one fully outside has zero size and gives an empty rectangle.
    const std::int32_t left = std::clamp(g_Area.X, 0, std::max(windowWidth, 0));
    const std::int32_t top = std::clamp(g_Area.Y, 0, std::max(windowHeight, 0));
    const std::int32_t right = std::clamp(g_Area.X + g_Area.Width, left, std::max(windowWidth, 0));
    const std::int32_t bottom = std::clamp(g_Area.Y + g_Area.Height, top, std::max(windowHeight, 0));
    PictureRect fit = FitPicture(pictureWidth, pictureHeight, right - left, bottom - top);
    if (fit.Width <= 0 || fit.Height <= 0)
        return {};
    fit.X += left;
    fit.Y += top;
    return fit;
}
