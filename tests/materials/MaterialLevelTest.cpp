// A level naming every material type, run by the game itself: it loads
// without an unknown type and every model draws with its own material.
#include "engine/graphics/RenderTarget.h"
#include "engine/scene/CameraComponent.h"
#include "main/MainGame.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace filescenetest;
using namespace gamescript;

namespace
{
using Rgb = std::array<int, 3>;

// Where each model's centre lands on the 1280 x 720 back buffer.
std::map<std::wstring, std::array<int, 2>> g_Centres;

void RecordCentres()
{
    FileScene* pScene = ActiveFileScene();
    const CameraComponent* pCamera = pScene ? pScene->GetActiveCamera() : nullptr;
    if (!pCamera)
        return;
    const XMMATRIX viewProjection = XMLoadFloat4x4(&pCamera->GetViewProjection());
    for (GameObject* pRoot : pScene->GetRoots())
    {
        XMFLOAT3 world = pRoot->GetTransform()->GetWorldPosition();
        // The skinned cube's upper half slides with its clip, which runs on
        // the frames' real time: its centre is on the edge of that half, and
        // covered or not by how long the frames took. Its lower half stays.
        if (pRoot->GetName() == L"Skin")
            world.y -= 0.25f;
        XMFLOAT4 clip;
        XMStoreFloat4(&clip, XMVector4Transform(XMVectorSet(world.x, world.y, world.z, 1.0f), viewProjection));
        if (clip.w <= 0.0f)
            continue;
        g_Centres[pRoot->GetName()] = {static_cast<int>((clip.x / clip.w + 1.0f) * 0.5f * 1280.0f),
                                       static_cast<int>((1.0f - clip.y / clip.w) * 0.5f * 720.0f)};
    }
}
}

TEST(MaterialLevel, EveryMaterialTypeLoadsAndDrawsItsModel)
{
    RegisterTestTypes();
    TempFolder folder;
    ASSERT_TRUE(WriteLevelWithScript("tests/data/materials/every_material.json", folder, "every_material.json"));
    const std::string path = folder.File("every_material.json");
    RegisterScript(
        [](int frame)
        {
            if (frame == 40)
                RecordCentres();
            if (frame >= 40)
                PostQuitMessage(0);
        });

    LogCapture log;
    // Deleted on every way out of the test, a failed check included.
    const std::unique_ptr<MainGame> pGame = std::make_unique<MainGame>(path);
    ASSERT_EQ(pGame->Run(nullptr), 0) << VideoFailureReason();
    for (const std::wstring& line : log.Lines())
    {
        EXPECT_EQ(line.find(L"not serializeable!"), std::wstring::npos) << line;
        EXPECT_EQ(line.find(L"variable not found!"), std::wstring::npos) << line;
        EXPECT_EQ(line.find(L"No Material!"), std::wstring::npos) << line;
    }
    EXPECT_TRUE(log.Boxes().empty());

    std::vector<std::uint8_t> pixels;
    ASSERT_GE(
        GpuReadTexture(pGame->GetDeviceContext(), pGame->GetDefaultRenderTarget()->GetColorTexture(), 0, 0, pixels), 0);
    ASSERT_EQ(pixels.size(), 1280u * 720u * 4u);
    const auto at = [&](const std::array<int, 2>& p)
    {
        const std::size_t i = (static_cast<std::size_t>(p[1]) * 1280 + static_cast<std::size_t>(p[0])) * 4;
        return Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // What each model's own material shows at its centre.
    const std::pair<const wchar_t*, std::function<bool(const Rgb&)>> looks[] = {
        {L"Wood", [](const Rgb& c) { return c[0] > c[2] && c[0] + c[1] + c[2] < 300; }},
        {L"Tint", [](const Rgb& c) { return c[0] > 150 && c[1] < 30 && c[2] < 30; }},
        {L"Skin", [](const Rgb& c) { return c[1] > 150 && c[0] < 30 && c[2] < 30; }},
        {L"Glow", [](const Rgb& c) { return c[2] > 150 && c[0] < 30 && c[1] < 30; }},
        {L"Bounce", [](const Rgb& c) { return c[0] > 150 && c[1] > 150 && c[2] < 30; }},
        {L"Laser", [](const Rgb& c) { return c[0] > 150 && c[2] > 150 && c[1] < c[0] - 40; }},
        {L"Neon", [](const Rgb& c) { return c[0] > c[1] + 50 && c[0] > c[2] + 50; }},
        {L"Pbr", [](const Rgb& c) { return c[0] > 100 && c[1] > 100 && c[2] > 100 && std::abs(c[0] - c[2]) < 40; }},
    };
    for (const auto& [name, look] : looks)
    {
        SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
        ASSERT_TRUE(g_Centres.count(name));
        const std::array<int, 2> centre = g_Centres[name];
        ASSERT_TRUE(centre[0] >= 0 && centre[0] < 1280 && centre[1] >= 0 && centre[1] < 720);
        const Rgb colour = at(centre);
        EXPECT_TRUE(look(colour)) << colour[0] << ", " << colour[1] << ", " << colour[2];
    }
    ScriptComponent::Script = nullptr;
}
