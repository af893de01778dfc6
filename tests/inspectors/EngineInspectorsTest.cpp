/*
 * Tests the sound and transform inspector editors and their registration. Most tests add a
 * component to a fresh GameObject, wrap it in an editor, and then either feed JSON through
 * DeserializeFields or call Update. They then check the component's getters and the JSON that
 * WrittenFields gets back from the editor. The sound tests cover strict member types and a pause
 * that happens only on the first Update after the sound is initialised. The transform tests pin
 * the Euler rotation order and show that the written rotation is the degrees last read, not the
 * live rotation. The last test checks the registry keys and that an editor is only created for the
 * matching component kind.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundComponent.h"
#include "engine/sound/SoundManager.h"
#include "game/editor/RegisterEngineTypes.h"
#include "game/editor/SoundComponentEditor.h"
#include "game/editor/TransformComponentEditor.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/EditorRegistry.h"
#include "tests/support/InspectorJson.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{
TEST(SoundComponentEditor, ReadsItsMembersKeepingDefaultsForAbsentOnes)
{
    GameObject object;
    auto* pSound = new SoundComponent;
    object.AddComponent(pSound);
    SoundComponentEditor editor("Sound", pSound);
    // "Loop" is the number 1 rather than a JSON boolean, and "autoPlay" is left out, so these two
    // members exercise the fallback paths.
    editor.DeserializeFields(ParseTestJson(R"({"SoundAsset": "Resources/Sounds/Ambience.ogg", "Is3D": true,
                                       "Loop": 1, "Volume": 0.5, "MinDist": 2, "MaxDist": 40})"));
    EXPECT_EQ(L"Resources/Sounds/Ambience.ogg", pSound->GetSoundAsset());
    EXPECT_TRUE(pSound->GetIs3D());
    EXPECT_FALSE(pSound->GetLoop());    // only the literal true is true
    EXPECT_TRUE(pSound->GetAutoPlay()); // absent: plays on initialisation
    EXPECT_FLOAT_EQ(0.5f, pSound->GetVolume());
    EXPECT_FLOAT_EQ(2.0f, pSound->GetMinDistance());
    EXPECT_FLOAT_EQ(40.0f, pSound->GetMaxDistance());
    // Every member is written, including autoPlay, which was absent from the input. Whole numbers
    // come back as floats, so MinDist 2 is written as 2.0.
    EXPECT_EQ(R"({"SoundAsset":"Resources/Sounds/Ambience.ogg","Is3D":true,"Loop":false,"autoPlay":true,)"
              R"("Volume":0.5,"MinDist":2.0,"MaxDist":40.0})",
              WrittenFields(editor));
}

TEST(SoundComponentEditor, AMemberOfTheWrongTypeIsTreatedAsAbsent)
{
    LogCapture capture;
    GameObject object;
    auto* pSound = new SoundComponent;
    object.AddComponent(pSound);
    SoundComponentEditor editor("Sound", pSound);
    // Each member has the wrong JSON kind: a number where a string is expected, a string for
    // Volume, and an array for MaxDist. All three keep their defaults ("", 1.0 and 30.0).
    editor.DeserializeFields(ParseTestJson(R"({"SoundAsset": 12, "Volume": "loud", "MaxDist": [1]})"));
    EXPECT_EQ(L"", pSound->GetSoundAsset());
    EXPECT_FLOAT_EQ(1.0f, pSound->GetVolume());
    EXPECT_FLOAT_EQ(30.0f, pSound->GetMaxDistance());
    // No message boxes are raised, so a member of the wrong type is dropped silently.
    EXPECT_TRUE(capture.Boxes().empty());
}

TEST(SoundComponentEditor, TheFirstUpdatePausesTheAutoPlayedChannelOnce)
{
    // A loopback output gives the channel something real to play on. The manager is destroyed only
    // after the inner scope, once the object and its channel are gone.
    SoundManager::CreateInstance(SoundOutput::Loopback);
    {
        GameObject object;
        auto* pSound = new SoundComponent;
        pSound->SetSoundAsset(L"Resources/Sounds/Tone440.wav");
        pSound->SetLoop(true);
        object.AddComponent(pSound);
        const SceneContext context;
        // autoPlay is left at its default, so initialising the object starts the looping channel.
        object.RootInitialize(context);
        SoundComponentEditor editor("Sound", pSound);
        editor.Update(context);
        EXPECT_TRUE(editor.IsPausedOnce());
        bool paused = false;
        ASSERT_EQ(SOUND_OK, pSound->GetChannel().GetPaused(&paused));
        EXPECT_TRUE(paused);
        // The channel is unpaused by hand, so the second Update can show that the pause is not
        // applied again.
        pSound->GetChannel().SetPaused(false);
        editor.Update(context);
        ASSERT_EQ(SOUND_OK, pSound->GetChannel().GetPaused(&paused));
        EXPECT_FALSE(paused);
    }
    SoundManager::DestroyInstance();
}

TEST(TransformComponentEditor, APositionAloneGivesIdentityRotationUnitScaleAndTheWorldPosition)
{
    GameObject object;
    TransformComponentEditor editor("Transform", object.GetTransform());
    // Only position is given, so rotation and scale must come out as identity and unit.
    editor.DeserializeFields(ParseTestJson(R"({"position": [1, 2, 3]})"));
    const TransformComponent* pTransform = object.GetTransform();
    EXPECT_FLOAT_EQ(2.0f, pTransform->GetPosition().y);
    EXPECT_FLOAT_EQ(1.0f, pTransform->GetRotation().w);
    EXPECT_FLOAT_EQ(1.0f, pTransform->GetScale().x);
    // The fresh object has no parent, so its world position matches the position that was read.
    EXPECT_FLOAT_EQ(3.0f, pTransform->GetWorldPosition().z);
}

// Rotates a direction (w = 0) by the quaternion and returns the turned vector.
XMFLOAT3 Turned(const XMFLOAT4& rotation, float x, float y, float z)
{
    XMFLOAT3 out;
    XMStoreFloat3(&out, XMVector3Rotate(XMVectorSet(x, y, z, 0.0f), XMLoadFloat4(&rotation)));
    return out;
}

TEST(TransformComponentEditor, RotationTurnsAboutXThenZThenY)
{
    // About x by 90 takes y to z; about z by 90 then takes x to y.
    const XMFLOAT4 q = TransformComponentEditor::QuaternionFromDegrees({90.0f, 0.0f, 90.0f});
    const XMFLOAT3 x = Turned(q, 1.0f, 0.0f, 0.0f);
    const XMFLOAT3 y = Turned(q, 0.0f, 1.0f, 0.0f);
    EXPECT_NEAR(1.0f, x.y, 1e-5f);
    EXPECT_NEAR(1.0f, y.z, 1e-5f);
    // Pitch-yaw-roll turns about z first: x ends on z instead.
    XMFLOAT4 rollPitchYaw;
    // The arguments are pitch, yaw and roll in radians. This is the same 90 degrees about x and
    // about z as q, only composed in another order.
    XMStoreFloat4(&rollPitchYaw, XMQuaternionRotationRollPitchYaw(XM_PIDIV2, 0.0f, XM_PIDIV2));
    EXPECT_NEAR(1.0f, Turned(rollPitchYaw, 1.0f, 0.0f, 0.0f).z, 1e-5f);
}

TEST(TransformComponentEditor, WritesTheDegreesLastReadNotTheCurrentRotation)
{
    GameObject object;
    TransformComponentEditor editor("Transform", object.GetTransform());
    // Rotation is read as 45 degrees of yaw and is remembered by the editor as degrees.
    editor.DeserializeFields(ParseTestJson(R"({"position": [1, 0, 0], "rotation": [0, 45, 0], "scale": [2, 2, 2]})"));
    object.GetTransform()->Rotate(0.0f, 90.0f, 0.0f);
    object.GetTransform()->Translate(4.0f, 0.0f, 0.0f);
    // The written position follows the transform after Translate, but the rotation is still the 45
    // degrees that were read, not the extra 90 added by Rotate.
    EXPECT_EQ(R"({"position":[4.0,0.0,0.0],"rotation":[0.0,45.0,0.0],"scale":[2.0,2.0,2.0]})", WrittenFields(editor));
}

TEST(EngineInspectors, AreRegisteredUnderTheirKeys)
{
    RegisterEngineTypes();
    // Camera is only checked for its key; no Camera editor is built here.
    for (const char* pKey : {"Transform", "Camera", "Sound"})
        EXPECT_TRUE(EditorRegistry::Contains(pKey, EditorTarget::Component)) << pKey;
    GameObject object;
    auto* pSound = new SoundComponent;
    object.AddComponent(pSound);
    // The registry hands back a new editor, which the unique_ptr deletes at the end of the test.
    std::unique_ptr<Editor> pEditor(EditorRegistry::CreateEditor("Sound", pSound));
    ASSERT_NE(nullptr, dynamic_cast<SoundComponentEditor*>(pEditor.get()));
    EXPECT_EQ("Sound", pEditor->GetName());
    // The transform is not a SoundComponent, so the "Sound" factory gives null instead of an
    // editor.
    EXPECT_EQ(nullptr, EditorRegistry::CreateEditor("Sound", object.GetTransform()));
}
}
