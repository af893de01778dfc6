// The real game on levels that add up past a budget: a spawner that spawns
// boxes forever, and more pictures than the level's picture memory holds.
// Each run is bounded in frames and must draw all of them, with one warning
// naming the file and the budget (over the start-up load and its reload).
#include "engine/core/LevelBudget.h"
#include "engine/graphics/SpriteComponent.h"
#include "game/scene/FileScene.h"
#include "main/MainGame.h"
#include "platform/strings/WideString.h"
#include "tests/content/TgaBytes.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Runs the game on level for frames frames; counts what sees the active
// file scene at the end.
struct Outcome
{
    int Frames = 0;
    int Roots = 0; // named "Boxes"
    int Textured = 0;
    int Sprites = 0;
};

Outcome RunGame(const std::string& level, int frames)
{
    Outcome run;
    MainGame* pGame = new MainGame(level);
    EXPECT_EQ(gamerun::RunForFrames(*pGame, frames), S_OK);
    run.Frames = pGame->GetFrameCount();
    if (const FileScene* pScene = gamescript::ActiveFileScene())
        for (const GameObject* pRoot : pScene->GetRoots())
        {
            run.Roots += pRoot->GetName() == L"Boxes" ? 1 : 0;
            if (const auto* pSprite = pRoot->GetComponent<SpriteComponent>())
            {
                ++run.Sprites;
                run.Textured += pSprite->GetTexture() ? 1 : 0;
            }
        }
    delete pGame;
    return run;
}

// The run logged one warning of the level budget, and it says what.
void ExpectOneBudgetWarning(const LogCapture& log, const std::wstring& what)
{
    std::vector<std::wstring> warnings;
    for (const std::wstring& line : log.Lines())
        if (line.starts_with(L"[WARNING] Level budget of "))
            warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(what), std::wstring::npos) << warnings[0];
}

// A 32-bit BMP header claiming 8192 x 8192 texels (256 MiB decoded, the most
// a picture may take) with only a row of data behind it.
std::string ClaimingBmp()
{
    std::string bytes(54, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(10, 54);   // pixel data offset
    put32(14, 40);   // info header size
    put32(18, 8192); // width
    put32(22, 8192); // height
    bytes[26] = 1;   // planes
    bytes[28] = 32;  // bits per texel
    return bytes + std::string(8192 * 4, '\x40');
}
}

// A prefab of 20 physics boxes spawned every 0.01 s forever: the level once
// slowed to 2 frames a second without a word. With room for ten instances,
// the game spawns ten, says so once, and goes on drawing every frame.
TEST(LevelBudgetGame, ASpawnerStopsAtTheObjectBudgetAndTheGameDrawsOn)
{
    TempFolder folder;
    std::string boxes;
    for (int i = 0; i < 20; ++i)
        boxes += R"(, "GameObject": {"name": "Box", "Transform": {"id": 1, "position": [)" + std::to_string(i % 5 * 2) +
                 ", " + std::to_string(i / 5 * 2) + R"(, 0]},
            "Model": {"id": 2, "AssetFile": "Resources/Meshes/Cube.twm", "MaterialId": 0},
            "RigidBody": {"id": 3, "isStatic": false}, "BoxCollider": {"id": 4, "boxSize": [1, 1, 1]}})";
    ASSERT_TRUE(folder.Write("boxes.json", R"({"GameObject": {"name": "Boxes")" + boxes + "}}"));
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {
        "spawner": {"name": "Spawner", "Transform": {"id": 10, "position": [0, 5, 20]},
                    "EventSpawnPrefab": {"id": 11, "Prefab": ")" +
                                               folder.File("boxes.json") +
                                               R"(", "SpawnPoint": 10},
                    "AfterTimeEvent": {"id": 12, "Event": 11, "EventTime": 0.01, "Repeat": true}}}})"));
    LevelBudget::Limits limits;
    limits[LevelBudget::Kind::Objects] = 10 * 21;
    const LevelBudget::LimitsScope scope(limits);
    LogCapture log;
    const Outcome run = RunGame(folder.File("level.json"), 100);
    EXPECT_EQ(run.Frames, 100) << "every frame was drawn";
    EXPECT_EQ(run.Roots, 10);
    ExpectOneBudgetWarning(log, L"prefab file " + WidenBytes(folder.File("boxes.json")) +
                                    L" asks for 21 with 0 left of 210 objects made by prefabs and spawns");
    EXPECT_TRUE(log.Boxes().empty());
}

// Five sprites, each of its own 256 x 256 picture, with room for two: the
// first two draw, the third is named, and the reload at start-up (which
// finds the first two decoded already) lets in no more. A picture whose
// header claims more than is left is refused by its header, before the
// decoder reads on (here it would have failed: its data is cut short).
TEST(LevelBudgetGame, PicturesPastThePictureBudgetAreLeftOutNamedOnce)
{
    TempFolder folder;
    std::string objects;
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "picture" + std::to_string(i) + ".tga";
        ASSERT_TRUE(folder.Write(name, TgaBytes(256, static_cast<char>(40 * i), false)));
        objects += std::string(i ? "," : "") + "\"s" + std::to_string(i) +
                   R"(": {"name": "S", "Sprite": {"SpriteAsset": ")" + folder.File(name) + "\"}}";
    }
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));
    ASSERT_TRUE(folder.Write("claims.bmp", ClaimingBmp()));
    ASSERT_TRUE(folder.Write("claims.json",
                             R"({"Materials": {}, "GameObjects": {"s": {"name": "S", "Sprite": {"SpriteAsset": ")" +
                                 folder.File("claims.bmp") + "\"}}}}"));
    LevelBudget::Limits limits;
    limits[LevelBudget::Kind::PictureBytes] = 600u << 10;
    const LevelBudget::LimitsScope scope(limits);
    {
        LogCapture log;
        const Outcome run = RunGame(folder.File("level.json"), 40);
        EXPECT_EQ(run.Frames, 40);
        EXPECT_EQ(run.Sprites, 5);
        EXPECT_EQ(run.Textured, 2);
        ExpectOneBudgetWarning(log, L"picture " + WidenBytes(folder.File("picture2.tga")) +
                                        L" asks for 256 KiB with 88 KiB left of 600 KiB of decoded pictures");
        EXPECT_TRUE(log.Boxes().empty());
    }
    {
        LogCapture log;
        const Outcome run = RunGame(folder.File("claims.json"), 30);
        EXPECT_EQ(run.Frames, 30);
        EXPECT_EQ(run.Textured, 0);
        ExpectOneBudgetWarning(log, L"picture " + WidenBytes(folder.File("claims.bmp")) + L" asks for 256 MiB");
        EXPECT_FALSE(log.Contains(L"cut short"));
        EXPECT_TRUE(log.Boxes().empty());
    }
}
