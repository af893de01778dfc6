#include "tests/filescene/FileSceneTestSupport.h"

#include "engine/app/GameTimer.h"
#include "engine/graphics/RenderTarget.h"
#include "game/main/MainGame.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace filescenetest;

namespace
{
// Ends the run once the level has played for two seconds.
class QuitLaterComponent final : public BaseComponent
{
public:
    void Update(const SceneContext& context) override
    {
        if ((++m_Frames > 40 && context.pGameTime->GetTotal() > 2.0f) || m_Frames > 3000)
            PostQuitMessage(0);
    }

private:
    int m_Frames = 0;
};

class QuitLaterEditor final : public EditorBase<QuitLaterComponent>
{
public:
    QuitLaterEditor(const std::string& name, QuitLaterComponent* pTarget) : EditorBase(name, pTarget) {}
    void DrawContents() override {}
};
}

// The shipped level as the game shows it: the sample file with one object
// added that ends the run after two seconds; the last frame stays in the back
// buffer after the loop ends.
TEST(SampleLevel, ShowsGroundAndFallingBoxes)
{
    RegisterTestTypes();
    TypeRegistration::Component<QuitLaterComponent, QuitLaterEditor>("QuitLater");
    std::ifstream in("Resources/Scenes/Startup.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string level = text.str();
    const std::string objects = "\"GameObjects\": {";
    const std::size_t at = level.find(objects);
    ASSERT_NE(at, std::string::npos);
    level.insert(at + objects.size(), R"("probe": {"name": "Probe", "QuitLater": {}},)");
    const std::string path = "build/sample_level_probe.json";
    std::ofstream(path) << level;

    MainGame* pGame = new MainGame(path);
    EXPECT_EQ(pGame->Run(nullptr), 0);

    auto* pScene = dynamic_cast<FileScene*>(SceneManager::GetInstance()->GetActiveScene());
    ASSERT_NE(pScene, nullptr);
    const GameObject* pBox = nullptr;
    for (GameObject* pRoot : pScene->GetRoots())
        if (pRoot->GetName() == L"Box1")
            pBox = pRoot;
    ASSERT_NE(pBox, nullptr);
    const float height = pBox->GetTransform()->GetWorldPosition().y;
    EXPECT_LT(height, 4.0f) << "the box started at 5 and must have fallen";
    EXPECT_GT(height, -1.0f) << "the ground must have caught it";

    std::vector<std::uint8_t> pixels;
    ASSERT_GE(GpuReadTexture(pGame->GetDeviceContext(), pGame->GetDefaultRenderTarget()->GetColorTexture(), 0, 0, pixels), 0);
    std::size_t drawn = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i] != 100 || pixels[i + 1] != 149 || pixels[i + 2] != 237)
            ++drawn;
    EXPECT_GT(drawn, pixels.size() / 4 / 10) << "more than a tenth of the frame shows the level, not the clear colour";
    delete pGame;
    std::remove(path.c_str());
}
