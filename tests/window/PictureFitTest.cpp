#include "platform/window/PictureFit.h"

#include <gtest/gtest.h>

// The picture keeps its shape: as large as fits, centred, whole pixels.
TEST(PictureFit, FillsTheAreaKeepingTheShape)
{
    struct Case
    {
        int pictureWidth, pictureHeight, areaWidth, areaHeight;
        PictureRect expected;
    };
    const Case cases[] = {
        {1280, 720, 1280, 720, {0, 0, 1280, 720}},
        {1280, 720, 1920, 1080, {0, 0, 1920, 1080}},
        {1280, 720, 800, 800, {0, 175, 800, 450}},   // bars above and below
        {1280, 720, 2000, 720, {360, 0, 1280, 720}}, // bars left and right
        {1280, 720, 1281, 720, {0, 0, 1280, 720}},   // one spare column on the right
        {1280, 720, 1, 1, {0, 0, 1, 1}},             // never smaller than a pixel
        {1280, 720, 8000, 8000, {0, 1750, 8000, 4500}},
        {1280, 720, 33, 7, {10, 0, 12, 7}},                                      // 12.44 rounds to 12
        {2147483647, 1, 2147483647, 2147483647, {0, 1073741823, 2147483647, 1}}, // no overflow
        {1280, 720, 0, 720, {}},
        {1280, 720, 1280, -1, {}},
        {0, 720, 1280, 720, {}},
    };
    for (const Case& c : cases)
    {
        const PictureRect fit = FitPicture(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
        EXPECT_EQ(fit.X, c.expected.X) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(fit.Y, c.expected.Y) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(fit.Width, c.expected.Width) << c.areaWidth << " x " << c.areaHeight;
        EXPECT_EQ(fit.Height, c.expected.Height) << c.areaWidth << " x " << c.areaHeight;
    }
}

// Window points to picture points and back, the bars outside the picture.
TEST(PictureFit, MapsPointsThroughTheFit)
{
    const PictureRect letterbox = FitPicture(1280, 720, 800, 800);
    struct Case
    {
        PicturePoint area, picture;
    };
    const Case cases[] = {
        {{0, 175}, {0, 0}},       {{799, 624}, {1279, 719}},
        {{400, 400}, {640, 360}}, {{400, 174}, {640, -1}}, // the bar above
        {{400, 625}, {640, 720}},                          // the bar below
    };
    for (const Case& c : cases)
    {
        const PicturePoint picture = AreaToPicture(letterbox, 1280, 720, c.area);
        EXPECT_EQ(picture.X, c.picture.X) << c.area.X << ", " << c.area.Y;
        EXPECT_EQ(picture.Y, c.picture.Y) << c.area.X << ", " << c.area.Y;
    }
    // The centre of a picture pixel lands on an area pixel that maps back.
    for (const PicturePoint picture : {PicturePoint{0, 0}, PicturePoint{640, 360}, PicturePoint{1279, 719}})
    {
        const PicturePoint area = PictureToArea(letterbox, 1280, 720, picture);
        const PicturePoint back = AreaToPicture(letterbox, 1280, 720, area);
        EXPECT_NEAR(back.X, picture.X, 1) << picture.X;
        EXPECT_NEAR(back.Y, picture.Y, 1) << picture.Y;
    }
    // Without a fit (a window of no size) points are kept.
    const PicturePoint kept = AreaToPicture(PictureRect{}, 1280, 720, {5, 6});
    EXPECT_EQ(kept.X, 5);
    EXPECT_EQ(kept.Y, 6);
}

// An area of the window set aside for the picture: the picture fits into
// it, placed at its place; an area reaching out of the window is cut to it;
// an area without size gives the whole window back.
TEST(PictureFit, FitsIntoTheAreaSetAside)
{
    struct Case
    {
        PictureRect area;
        std::int32_t windowWidth, windowHeight;
        PictureRect fit;
    };
    const Case cases[] = {
        {{300, 20, 880, 850}, 1600, 900, {300, 197, 880, 495}}, // bars above and below, within the area
        {{300, 20, 2000, 495}, 1600, 900, {510, 20, 880, 495}}, // cut at the window's right edge
        {{}, 1600, 900, {0, 0, 1600, 900}},                     // the whole window
        {{1700, 0, 100, 100}, 1600, 900, {}},                   // outside the window: no picture
    };
    for (const Case& c : cases)
    {
        SetPictureArea(c.area);
        const PictureRect fit = FitPictureInWindow(1280, 720, c.windowWidth, c.windowHeight);
        EXPECT_EQ(fit.X, c.fit.X) << c.area.X << ", " << c.area.Width;
        EXPECT_EQ(fit.Y, c.fit.Y) << c.area.X << ", " << c.area.Width;
        EXPECT_EQ(fit.Width, c.fit.Width) << c.area.X << ", " << c.area.Width;
        EXPECT_EQ(fit.Height, c.fit.Height) << c.area.X << ", " << c.area.Width;
    }
    SetPictureArea({});
}
