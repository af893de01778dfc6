// A panel shown by a sprite, with its text, draws over the 3D scene: a
// glowing orb right behind it, bright enough to feed the bloom, leaves the
// panel's inside (text included) as it is without the orb, after the whole
// post chain.
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace gamescript;

TEST(PanelOverScene, AGlowingOrbBehindAPanelDoesNotShowThroughIt)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("panel_level.json", R"({
        "Materials": {"orb": {"id": 1, "name": "Orb", "type": "EmissionMaterial", "Color": [0.3, 1, 0.55],
                              "Emission": 1.0}},
        "GameObjects": {
            "probe": {"name": "Probe", "TestScript": {}},
            "camera": {"name": "Camera", "Transform": {"position": [0, 0, -6]}, "Camera": {"mainCamera": true}},
            "orb": {"name": "Orb", "Transform": {"scale": [5, 5, 5]},
                    "Model": {"AssetFile": "Resources/Meshes/Sphere.twm", "MaterialId": 1}},
            "panel": {"name": "Panel", "Transform": {"position": [640, 360, 0], "scale": [2.2, 1.6, 1]},
                      "Sprite": {"SpriteAsset": "Resources/Textures/Panel.png", "Pivot": [0.5, 0.5], "Layer": 2}},
            "label": {"name": "Label", "Transform": {"position": [640, 360, 0]},
                      "Text": {"FontAsset": "Resources/Fonts/DejaVuSans_24.fnt", "Text": "Level complete!",
                               "Color": [0.6, 1, 0.7, 1], "Pivot": [0.5, 0.5]}},
            "post": {"name": "Post", "Processing": {"Bloom": {"intensity": 0.9, "Enabled": true}}}}})"));

    CapturedPicture picture, withOrb, withoutOrb;
    int loads = 0, frame = 0;
    RegisterScript(
        [&](int)
        {
            // The game loads its first level twice; the second load stays.
            FileScene* pScene = ActiveFileScene();
            if (pScene->GetLoadCount() != loads)
            {
                loads = pScene->GetLoadCount();
                frame = 0;
                pScene->AddPostProcessingEffect(new FrameCapture(1 << 30, picture));
            }
            auto* pOrb = const_cast<GameObject*>(FindRoot(*pScene, L"Orb"));
            if (loads < 2 || !pOrb)
                return;
            ++frame;
            if (frame == 3 || frame == 5)
                picture.Want();
            if (frame == 4)
            {
                withOrb = picture;
                pOrb->SetActive(false);
            }
            if (frame == 6)
            {
                withoutOrb = picture;
                PostQuitMessage(0);
            }
        });
    MainGame* pGame = new MainGame(folder.File("panel_level.json"));
    EXPECT_EQ(gamerun::RunScripted(*pGame, 100), 0);
    ScriptComponent::Script = nullptr;
    delete pGame;

    ASSERT_TRUE(withOrb.taken && withoutOrb.taken);
    int orb[3], sky[3];
    withOrb.Rgb(640, 200, orb);
    withoutOrb.Rgb(640, 200, sky);
    EXPECT_GT(orb[1] - sky[1], 100) << "the orb glows above the panel";
    // The panel is 563 x 205 pixels; the bloom may spill over its rim.
    int worst = 0;
    for (int y = 360 - 70; y < 360 + 70; ++y)
        for (int x = 640 - 250; x < 640 + 250; ++x)
        {
            int a[3], b[3];
            withOrb.Rgb(x, y, a);
            withoutOrb.Rgb(x, y, b);
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(a[c] - b[c]));
        }
    EXPECT_LE(worst, 2) << "the orb shows through the panel";
}
