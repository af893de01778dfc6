// The particle emitter's inspector: its members read with their defaults and
// written back in order, bad members treated as absent, and a scene file on
// a device of the null back end whose emitter bursts and refills as the file
// says (nothing is drawn: no display needed).
#include "engine/content/ContentManager.h"
#include "engine/core/LevelBudget.h"
#include "engine/graphics/Particle.h"
#include "engine/graphics/ParticleEmitterComponent.h"
#include "game/editor/ParticleEmitterComponentEditor.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/EditorRegistry.h"
#include "main/RegisterGameTypes.h"
#include "platform/strings/WideString.h"
#include "tests/content/DdsBytes.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GpuTestDevice.h"
#include "tests/support/InspectorJson.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace
{
// A white 4 x 4 DDS in the folder; its path, or "" when it could not be written.
std::string WriteWhiteTexture(const TempFolder& folder)
{
    DdsHeader header;
    ByteWriter w = header.Write();
    for (int i = 0; i < 16; ++i)
        w.U32(0xffffffffu);
    return folder.Write("white.dds", w.Bytes()) ? folder.File("white.dds") : std::string();
}

// The level read by a file scene on the device, its clock running.
FileScene* StartScene(const std::string& level, const GpuTestDevice& gpu)
{
    auto* pScene = new FileScene(L"FileScene", level);
    SceneManager* pManager = SceneManager::GetInstance();
    pManager->AddGameScene(pScene);
    pManager->Initialize(nullptr, gpu.pDevice, gpu.pContext);
    pScene->GetSceneContext().pGameTime->Start();
    return pScene;
}

struct Inspected
{
    GameObject Object;
    ParticleEmitterComponent* pEmitter = new ParticleEmitterComponent();
    ParticleEmitterComponentEditor Editor{"ParticleEmitter", pEmitter};
    Inspected() { Object.AddComponent(pEmitter); }
};
}

TEST(ParticleEmitterEditor, RegisteredUnderItsKey)
{
    RegisterGameTypes();
    EXPECT_TRUE(ComponentRegistry::Contains("ParticleEmitter"));
    EXPECT_TRUE(EditorRegistry::Contains("ParticleEmitter", EditorTarget::Component));
    std::unique_ptr<BaseComponent> pComponent(ComponentRegistry::Create("ParticleEmitter"));
    EXPECT_NE(dynamic_cast<ParticleEmitterComponent*>(pComponent.get()), nullptr);
}

TEST(ParticleEmitterEditor, ReadsMembersAndWritesThemBackInOrder)
{
    Inspected inspected;
    inspected.Editor.DeserializeFields(ParseTestJson(R"({"Settings": {"minSize": 0.5, "MaxER": 4, "MinER": 3,
        "StartColor": [1, 0, 0, 1]}, "ParticleCount": 50, "StartParticles": 10,
        "AssetFile": "Resources/Textures/Smoke.png"})"));
    const ParticleEmitterComponent& emitter = *inspected.pEmitter;
    EXPECT_FLOAT_EQ(emitter.GetSettings().MinSize, 0.5f);
    EXPECT_FLOAT_EQ(emitter.GetSettings().MaxSize, 2.0f) << "absent settings keep their defaults";
    EXPECT_FLOAT_EQ(emitter.GetSettings().MaxEmitterRange, 4.0f);
    EXPECT_FLOAT_EQ(emitter.GetSettings().MinEmitterRange, 3.0f);
    EXPECT_FLOAT_EQ(emitter.GetSettings().StartColor[1], 0.0f);
    EXPECT_EQ(emitter.GetParticleCount(), 50);
    EXPECT_EQ(emitter.GetStartParticles(), 10u);
    EXPECT_EQ(emitter.GetAssetFile(), L"Resources/Textures/Smoke.png");
    EXPECT_FALSE(emitter.GetDontReactivate());
    EXPECT_TRUE(emitter.GetParticles().empty()) << "reading only stores: the pool comes with Initialize";

    EXPECT_EQ(
        WrittenFields(inspected.Editor),
        R"({"Settings":{"minSize":0.5,"maxSize":2.0,"MinEnergy":1.0,"MaxEnergy":2.0,"MinVelocity":[0.0,0.0,0.0],)"
        R"("MaxVelocity":[0.0,0.0,0.0],"MinER":3.0,"MaxER":4.0,"MinGrow":1.0,"MaxGrow":1.0,)"
        R"("StartColor":[1.0,0.0,0.0,1.0],"EndColor":[1.0,1.0,1.0,1.0]},)"
        R"("ParticleCount":50,"StartParticles":10,"AssetFile":"Resources/Textures/Smoke.png","Reactivate":false})");
}

// "Reactivate": only the literal true stops re-emission, and it is written
// from that flag.
TEST(ParticleEmitterEditor, ReactivateTrueStopsReemission)
{
    struct Row
    {
        const char* json;
        bool dontReactivate;
    };
    const Row rows[] = {
        {R"({"Reactivate": true})", true}, {R"({"Reactivate": false})", false},  {R"({})", false},
        {R"({"Reactivate": 1})", false},   {R"({"Reactivate": "true"})", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.json);
        Inspected inspected;
        inspected.Editor.DeserializeFields(ParseTestJson(row.json));
        EXPECT_EQ(inspected.pEmitter->GetDontReactivate(), row.dontReactivate);
        const std::string written = WrittenFields(inspected.Editor);
        EXPECT_NE(written.find(row.dontReactivate ? R"("Reactivate":true)" : R"("Reactivate":false)"),
                  std::string::npos);
    }
}

// Members of the wrong type change nothing, with a warning and no box.
TEST(ParticleEmitterEditor, MembersOfTheWrongTypeAreIgnored)
{
    LogCapture log;
    Inspected inspected;
    inspected.Editor.DeserializeFields(ParseTestJson(R"({"Settings": 5, "ParticleCount": "ten", "StartParticles": 2.5,
        "AssetFile": 3})"));
    const ParticleEmitterComponent& emitter = *inspected.pEmitter;
    EXPECT_FLOAT_EQ(emitter.GetSettings().MinSize, 0.1f);
    EXPECT_FLOAT_EQ(emitter.GetSettings().MaxEmitterRange, 10.0f);
    EXPECT_EQ(emitter.GetParticleCount(), 0);
    EXPECT_EQ(emitter.GetStartParticles(), 0u);
    EXPECT_EQ(emitter.GetAssetFile(), L"");
    EXPECT_TRUE(log.Contains(L"\"Settings\""));
    EXPECT_TRUE(log.Contains(L"\"ParticleCount\""));
    EXPECT_TRUE(log.Boxes().empty());

    // A settings member of the wrong type leaves only that member alone.
    Inspected partly;
    partly.Editor.DeserializeFields(
        ParseTestJson(R"({"Settings": {"minSize": "big", "maxSize": 3, "StartColor": [0, 0]}})"));
    EXPECT_FLOAT_EQ(partly.pEmitter->GetSettings().MinSize, 0.1f);
    EXPECT_FLOAT_EQ(partly.pEmitter->GetSettings().MaxSize, 3.0f);
    EXPECT_FLOAT_EQ(partly.pEmitter->GetSettings().StartColor[0], 1.0f);
}

// Counts up to the limit are read; above it they are refused with a warning
// naming the member, and the field keeps what it held.
TEST(ParticleEmitterEditor, CountsAboveTheLimitAreRefused)
{
    const struct
    {
        const char* json;
        int count;
        unsigned int start;
        const wchar_t* pWarning;
    } rows[] = {
        {R"({"ParticleCount": 1000000, "StartParticles": 1000000})", 1000000, 1000000u, nullptr},
        {R"({"ParticleCount": 1000001})", 0, 0u, L"\"ParticleCount\" 1000001 is above the limit of 1000000 particles"},
        {R"({"ParticleCount": 2000000000, "StartParticles": 5})", 0, 5u, L"\"ParticleCount\" 2000000000 is above"},
        {R"({"ParticleCount": 50, "StartParticles": 4294967295})", 50, 0u, L"\"StartParticles\" 4294967295 is above"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.json);
        LogCapture log;
        Inspected inspected;
        inspected.Editor.DeserializeFields(ParseTestJson(row.json));
        EXPECT_EQ(inspected.pEmitter->GetParticleCount(), row.count);
        EXPECT_EQ(inspected.pEmitter->GetStartParticles(), row.start);
        EXPECT_TRUE(log.Boxes().empty());
        if (!row.pWarning)
        {
            EXPECT_TRUE(log.Lines().empty());
            continue;
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind(L"[WARNING] ", 0), 0u);
        EXPECT_NE(log.Lines()[0].find(row.pWarning), std::wstring::npos);
    }
}

// A scene file read by the file scene on a device that draws nothing: the
// pool and burst the file asks for; "Reactivate": true lets the emitter die
// out.
TEST(ParticleEmitterScene, FileEmitterBurstsAndRefills)
{
    GpuTestDevice gpu(GpuDriverType::Null);
    ASSERT_TRUE(gpu) << gpu.Failure();
    ContentManager::Initialize(gpu.pDevice);
    TempFolder folder;
    const std::string texture = WriteWhiteTexture(folder);
    ASSERT_FALSE(texture.empty());
    const std::string level = folder.File("particles.json");
    ASSERT_TRUE(folder.Write("particles.json", R"({"Materials": {}, "GameObjects": {
        "a": {"name": "Sparks", "ParticleEmitter": {"id": 301, "ParticleCount": 50, "StartParticles": 10,
              "AssetFile": ")" + texture + R"("}},
        "b": {"name": "Once", "Transform": {"position": [4, 0, 0]}, "ParticleEmitter": {"id": 302,
              "ParticleCount": 5, "StartParticles": 5, "Reactivate": true, "AssetFile": ")" +
                                                   texture + R"("}}}})"));

    filescenetest::RegisterTestTypes();
    const GameScene::TimerSourceOverride timer(&filescenetest::Now, 1000);
    FileScene* pScene = StartScene(level, gpu);
    SceneManager* pManager = SceneManager::GetInstance();

    auto emitterOf = [&](const std::wstring& name) -> ParticleEmitterComponent*
    {
        for (GameObject* pRoot : pScene->GetRoots())
            if (pRoot->GetName() == name)
                return pRoot->GetComponent<ParticleEmitterComponent>();
        return nullptr;
    };
    ParticleEmitterComponent* pSparks = emitterOf(L"Sparks");
    ParticleEmitterComponent* pOnce = emitterOf(L"Once");
    ASSERT_NE(pSparks, nullptr);
    ASSERT_NE(pOnce, nullptr);
    EXPECT_EQ(pSparks->GetParticles().size(), 50u);
    ASSERT_NE(pSparks->GetTexture(), nullptr);

    auto frame = [&]
    {
        filescenetest::g_Now += 16;
        pManager->SwitchPendingScene();
        pScene->RootUpdate();
    };
    frame();
    EXPECT_EQ(pSparks->GetActiveParticles(), 10) << "the burst of the first update";
    EXPECT_EQ(pOnce->GetActiveParticles(), 5);
    const XMFLOAT3 born = pOnce->GetParticles()[0]->GetVertexInfo().Position;
    const float dx = born.x - 4.0f;
    EXPECT_GE(std::sqrt(dx * dx + born.y * born.y + born.z * born.z), 9.0f - 1e-3f) << "born around its object";
    // 2.1 s: every first particle is dead; the refilled emitter keeps going.
    for (int i = 0; i < 131; ++i)
        frame();
    EXPECT_EQ(pOnce->GetActiveParticles(), 0);
    EXPECT_GT(pSparks->GetActiveParticles(), 0);
    SceneManager::Release();
    ContentManager::Release();
}

// Every emitter of a level draws its pool from the level's particle budget:
// a hundred emitters at the per-emitter limit once took gigabytes. Emitters
// get what is left (the rest an empty pool, with no error of its own), one
// warning names the first that came short, a deleted emitter gives its
// particles back, and a reload starts afresh. At a budget of 100, then once
// at the default.
TEST(ParticleEmitterScene, EmittersShareTheLevelsParticleBudget)
{
    GpuTestDevice gpu(GpuDriverType::Null);
    ASSERT_TRUE(gpu) << gpu.Failure();
    ContentManager::Initialize(gpu.pDevice);
    TempFolder folder;
    const std::string texture = WriteWhiteTexture(folder);
    ASSERT_FALSE(texture.empty());
    const auto level = [&](const std::string& name, int emitters, int count)
    {
        std::string objects;
        for (int i = 0; i < emitters; ++i)
            objects += std::string(i ? "," : "") + "\"e" + std::to_string(i) + R"(": {"name": "E)" + std::to_string(i) +
                       R"(", "ParticleEmitter": {"ParticleCount": )" + std::to_string(count) +
                       R"(, "StartParticles": 5, "AssetFile": ")" + texture + "\"}}";
        EXPECT_TRUE(folder.Write(name, R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));
        return folder.File(name);
    };
    filescenetest::RegisterTestTypes();
    const GameScene::TimerSourceOverride timer(&filescenetest::Now, 1000);
    const auto pools = [](const FileScene& scene)
    {
        std::vector<std::size_t> sizes;
        for (GameObject* pRoot : scene.GetRoots())
            if (const auto* pEmitter = pRoot->GetComponent<ParticleEmitterComponent>())
                sizes.push_back(pEmitter->GetParticles().size());
        return sizes;
    };
    const auto warnings = [](const LogCapture& log)
    {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [](const std::wstring& line)
                             { return line.find(L"particles; what does not fit") != std::wstring::npos; });
    };
    {
        LevelBudget::Limits small;
        small[LevelBudget::Kind::Particles] = 100;
        const LevelBudget::LimitsScope limits(small);
        const std::string path = level("three.json", 3, 60);
        LogCapture log;
        FileScene* pScene = StartScene(path, gpu);
        EXPECT_EQ(pools(*pScene), (std::vector<std::size_t>{60, 40, 0}));
        EXPECT_EQ(warnings(log), 1);
        EXPECT_TRUE(log.Contains(L"the particle emitter of \"E1\" asks for 60 with 40 left of 100 particles"));
        EXPECT_TRUE(log.Boxes().empty()) << "an empty pool makes no buffer, and no error";
        for (int i = 0; i < 5; ++i)
        {
            filescenetest::g_Now += 16;
            pScene->RootUpdate();
        }
        EXPECT_EQ(pScene->GetRoots().back()->GetComponent<ParticleEmitterComponent>()->GetActiveParticles(), 0);

        pScene->DeleteGameObject(pScene->GetRoots()[pScene->GetRoots().size() - 3]);
        EXPECT_EQ(LevelBudget::GetUsed(LevelBudget::Kind::Particles), 40u) << "the deleted emitter gave back 60";
        ASSERT_TRUE(pScene->LoadSceneNow(WidenBytes(path)));
        EXPECT_EQ(pools(*pScene), (std::vector<std::size_t>{60, 40, 0})) << "the reload's budget is its own";
        EXPECT_EQ(warnings(log), 1) << "the same refusal is not told again";
        SceneManager::Release();
    }
    {
        const std::string path = level("hundred.json", 100, 1000000);
        LogCapture log;
        FileScene* pScene = StartScene(path, gpu);
        std::size_t total = 0;
        for (const std::size_t size : pools(*pScene))
            total += size;
        EXPECT_EQ(total, LevelBudget::Limits()[LevelBudget::Kind::Particles]);
        EXPECT_EQ(warnings(log), 1);
        EXPECT_TRUE(log.Boxes().empty());
        SceneManager::Release();
    }
    ContentManager::Release();
}
