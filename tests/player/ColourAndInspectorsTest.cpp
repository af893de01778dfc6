// Colour switching read from scene files, and the gameplay inspectors'
// reading and writing of their members. Headless: no content is loaded, so
// the mesh half of a model swap is seen only in the sample level's run.
#include "game/json/JsonHelpers.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/Editor.h"
#include "game/registry/EditorRegistry.h"
#include "gameplay/components/ColorChangeComponent.h"
#include "gameplay/components/ColorCollisionComponent.h"
#include "gameplay/components/ColorModelComponent.h"
#include "gameplay/components/ColorModelComponentEditor.h"
#include "gameplay/components/GameState.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace playertest;

namespace
{
// ColourPath's scene holds a GameState and the objects Platform, Body and Lost; NoStatePath's has
// no GameState, which its test asserts before anything else.
const char* ColourPath = "tests/data/player/colour.json";
const char* NoStatePath = "tests/data/player/colour_no_state.json";

// Copies the value into a document of its own, so erasing leaves the caller's value intact, then
// drops "id" and "editorOnly" so the expected strings hold only the component's own members.
std::string Members(const rapidjson::Value& value)
{
    rapidjson::Document copy;
    copy.CopyFrom(value, copy.GetAllocator());
    copy.EraseMember("id");
    copy.EraseMember("editorOnly");
    return JsonToString(copy);
}

// key's component read from input and written back: its own members only.
std::string RoundTrip(const std::string& key, const char* input)
{
    GameObject object;
    BaseComponent* pComponent = ComponentRegistry::Create(key);
    // An unknown key records a failure and returns an empty string, so that case's comparison
    // fails as well instead of the code going on with a null pointer.
    EXPECT_NE(pComponent, nullptr) << key;
    if (!pComponent)
        return {};
    object.AddComponent(pComponent);
    std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor(key, pComponent));
    EXPECT_NE(pEditor, nullptr) << key;
    if (!pEditor)
        return {};
    rapidjson::Document in;
    in.Parse(input);
    EXPECT_FALSE(in.HasParseError()) << input;
    // Deserialize reads members from the top of the input object, while Serialize writes them as
    // one object under the key, so the output is looked up by key before Members strips it.
    pEditor->Deserialize(in);
    rapidjson::Document out(rapidjson::kObjectType);
    pEditor->Serialize(out, out.GetAllocator());
    EXPECT_TRUE(out.HasMember(key.c_str())) << key;
    return out.HasMember(key.c_str()) ? Members(out[key.c_str()]) : std::string{};
}
}

TEST(ColourSwitch, ModelsBodiesAndTintsFollowTheGameColour)
{
    LevelRun run(ColourPath);
    GameState* pState = GameState::GetCurrent();
    ASSERT_NE(pState, nullptr);
    auto* pModel = run.Find<ModelComponent>(L"Platform");
    auto* pTint = run.Find<ColorChangeComponent>(L"Platform");
    auto* pBody = run.Find<RigidBodyComponent>(L"Body");
    ASSERT_NE(pModel, nullptr);
    ASSERT_NE(pTint, nullptr);
    ASSERT_NE(pBody, nullptr);

    // One frame applies the game colour; the scene starts blue, so the normal material id 1 is
    // drawn and the tint is the model's material parameter.
    run.Frame();
    EXPECT_EQ(pModel->GetMaterialId(), 1);
    EXPECT_EQ(ColorChangeComponent::FromMaterialParameter(pModel->GetMaterialParameter()), pTint);
    // Comparing addresses shows GetCurrentColor hands back the Blue member itself, not a copy of
    // its value.
    EXPECT_EQ(&pTint->GetCurrentColor(), &pTint->Blue);
    EXPECT_EQ(pBody->GetFilterData().word1, 2u) << "blue ignores the red group";
    EXPECT_EQ(pBody->GetFilterData().word0, 4u) << "its own group is untouched";

    // Red takes effect on the next frame: material id 2, the Red member with the file's x of 0.9,
    // and ignore group 4 in word1.
    pState->IsRed = true;
    run.Frame();
    EXPECT_EQ(pModel->GetMaterialId(), 2) << "the special pair while the colours differ";
    EXPECT_EQ(&pTint->GetCurrentColor(), &pTint->Red);
    EXPECT_FLOAT_EQ(pTint->GetCurrentColor().x, 0.9f);
    EXPECT_EQ(pBody->GetFilterData().word1, 4u);

    // The tint goes with its component; the model draws its own colour again.
    pTint->GetGameObject()->RemoveComponent(pTint);
    delete pTint;
    // Once the tint is removed and deleted, the model no longer refers to it and its parameter is
    // null.
    EXPECT_EQ(pModel->GetMaterialParameter(), nullptr);
}

TEST(ColourSwitch, WithoutAGameStateEverythingKeepsWhatTheFileGave)
{
    LevelRun run(NoStatePath);
    ASSERT_EQ(GameState::GetCurrent(), nullptr);
    auto* pModel = run.Find<ModelComponent>(L"Platform");
    auto* pBody = run.Find<RigidBodyComponent>(L"Body");
    ASSERT_NE(pModel, nullptr);
    ASSERT_NE(pBody, nullptr);
    run.Frame(3);
    EXPECT_EQ(pModel->GetMaterialId(), 1);
    EXPECT_EQ(pModel->GetMaterialParameter(), nullptr);
    EXPECT_EQ(pBody->GetFilterData().word1, 8u) << "the file's ignore groups";
}

TEST(ColourSwitch, AMaterialIdTheSceneLacksBecomesTheDefaultMaterial)
{
    LevelRun run(ColourPath);
    auto* pColor = run.Find<ColorModelComponent>(L"Lost");
    ASSERT_NE(pColor, nullptr);
    // Lost's normal material id is one the scene lacks, so it falls back to id 0 named Default;
    // its special id 2 exists and keeps the name Ghost.
    EXPECT_EQ(pColor->NormalMaterial.Id, 0u);
    EXPECT_EQ(pColor->NormalMaterial.Name, "Default");
    EXPECT_EQ(pColor->SpecialMaterial.Id, 2u);
    EXPECT_EQ(pColor->SpecialMaterial.Name, "Ghost");

    ColorModelComponentEditor editor("ColorModel", pColor);
    rapidjson::Document out(rapidjson::kObjectType);
    editor.Serialize(out, out.GetAllocator());
    // The fallback is what gets written: NormalMaterial is saved as 0, not as the id the file
    // gave.
    EXPECT_EQ(Members(out["ColorModel"]),
              R"({"Model":30,"NormalModel":"","SpecialModel":"","NormalMaterial":0,"SpecialMaterial":2,"IsRed":true})");
}

TEST(GameplayInspectors, ReadAndWriteTheirMembersInOrder)
{
    RegisterGameTypes();
    struct Case
    {
        const char* key;
        const char* input;
        const char* written;
    };
    // Each written string lists every member in the editor's order, with defaults for those the
    // input omits, and shows the reading rules: a string for AirControl keeps 0.5, 4.5 for an
    // integer member reads as 0, the number 1 for TrackPlayer reads as false, and float defaults
    // such as 0.1 print as widened doubles.
    const Case cases[] = {
        {"GameState", R"({"Lives": 4})", R"({"PlayerSpawner":-1,"Lives":4})"},
        {"Character", R"({"Gravity": 20, "JumpForce": 8.5, "AnimationRunning": "Run", "AirControl": "much"})",
         R"({"Controller":-1,"Model":-1,"Gravity":20.0,"JumpForce":8.5,"MaxVelocity":5.0,"Speed":5.0,"SpeedUpTime":0.10000000149011612,)"
         R"("SlowDownTime":0.20000000298023225,"AirControl":0.5,"RotationOffsetDeg":0.0,"AnimationIdle":"","AnimationRunning":"Run","AnimationJumping":""})"},
        {"ColorChange", R"({"Blue": [0, 0, 1, 1]})",
         R"({"Model":-1,"Blue":[0.0,0.0,1.0,1.0],"Red":[1.0,0.20000000298023225,0.20000000298023225,1.0]})"},
        {"ColorCollision", R"({"BlueIgnoreCollision": 2, "RedIgnoreCollision": 4.5})",
         R"({"Controller":-1,"RigidBody":-1,"BlueIgnoreCollision":2,"RedIgnoreCollision":0})"},
        {"CameraRotation", R"({"MaxHRotation": 45})",
         R"({"MinVRotation":10.0,"MaxVRotation":70.0,"VRotation":30.0,"VRotationSpeed":10.0,"MaxHRotation":45.0,"HRotation":0.0,)"
         R"("HRotationSpeed":10.0,"ControllerRotationSpeedH":-50.0,"ControllerRotationSpeedV":50.0})"},
        {"SpringArm", R"({"Distance": 12})", R"({"Camera":-1,"Distance":12.0,"MinDistance":5.0})"},
        {"TrackObject", R"({"TrackPlayer": 1, "SmoothSpeed": 3})",
         R"({"TrackedTransform":-1,"SmoothSpeed":3.0,"TrackPlayer":false})"},
        {"ProjectGround", R"({"TrackPlayer": false})",
         R"({"TrackObject":-1,"CollisionController":-1,"CollisionBody":-1,"TrackPlayer":false})"},
        {"CaptureMouse", R"({})", R"({})"},
        {"AudioListener", R"({"ListenerID": 1})", R"({"ListenerID":1})"},
        {"TestEditor", R"({})", R"({"Transform":-1})"},
    };
    // One capture spans every case; only the AirControl type mismatch is checked for in the log.
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(RoundTrip(c.key, c.input), c.written) << c.key;
    EXPECT_TRUE(log.Contains(L"AirControl")) << "a string where a number belongs is reported";
}
