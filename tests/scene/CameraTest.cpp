/*
 * Tests for the default free camera of a running scene: its starting pose, the view and projection
 * matrices built from AppSettings, the active camera handed to a scene camera and back, the
 * fallback when a camera is removed or deleted, and keyboard and mouse control. The fixture makes
 * a fresh scene with MakeRunningScene before each test. Tests step it with Frame, which moves the
 * hand-stepped clock and then runs one RootUpdate. TearDown releases the scenes and puts the
 * window size back, so a test that changes AppSettings does not leak into the next one.
 */
#include "SceneTestSupport.h"
#include "engine/core/AppSettings.h"
#include "engine/core/GameTimer.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/FreeCamera.h"
#include "engine/scene/TransformComponent.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace scenetest;

namespace
{
// Loose enough for the sin and cos of 30 degrees written to seven digits, such as 0.8660254.
constexpr float Tolerance = 1e-4f;

// Checks each component on its own. Callers pass a looser tolerance where a value goes through
// several float steps, such as the inverse view or movement added over frames.
void ExpectFloat3(const XMFLOAT3& actual, float x, float y, float z, float tolerance = Tolerance)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

class Cameras : public ::testing::Test
{
protected:
    void SetUp() override { m_pScene = MakeRunningScene(); }
    // ProjectionsFromTheSettings changes the size, and the orthographic projection with size 0
    // reads it, so 1280x720 has to be put back for later tests.
    void TearDown() override
    {
        ReleaseScenes();
        AppSettings::Width = 1280;
        AppSettings::Height = 720;
    }

    CameraComponent* DefaultCamera() const { return m_pScene->GetDefaultCamera(); }
    // The transform of the object that owns the default camera. MouseDragTurns casts that object
    // to FreeCamera.
    TransformComponent* FreeCameraTransform() const { return DefaultCamera()->GetGameObject()->GetTransform(); }
    // With the timer reading Now at 1000 ticks per second, Frame(0.5) gives the update half a
    // second. Frame(0) runs an update with no elapsed time, which lets matrices rebuild without
    // moving anything.
    void Frame(double seconds)
    {
        AdvanceSeconds(seconds);
        m_pScene->RootUpdate();
    }

    // Owned by the SceneManager and freed by ReleaseScenes, never by the fixture.
    TestScene* m_pScene = nullptr;
};
}

TEST_F(Cameras, DefaultCameraStartsThirtyDegreesDown)
{
    ASSERT_NE(DefaultCamera(), nullptr);
    EXPECT_EQ(m_pScene->GetActiveCamera(), DefaultCamera());
    EXPECT_EQ(m_pScene->GetSceneContext().pCamera, DefaultCamera());
    EXPECT_TRUE(DefaultCamera()->IsActive());
    // The pitch of 30 degrees gives forward (0, -sin 30, cos 30) = (0, -0.5, 0.866), and up is
    // tilted back to (0, cos 30, sin 30).
    Frame(0.1);
    ExpectFloat3(FreeCameraTransform()->GetWorldPosition(), 0, 50, -80);
    ExpectFloat3(FreeCameraTransform()->GetForward(), 0, -0.5f, 0.8660254f);
    ExpectFloat3(FreeCameraTransform()->GetUp(), 0, 0.8660254f, 0.5f);

    // The view puts the eye at the origin and forward on +z. Rebuilt by the
    // next update, after the transform took its rotation.
    Frame(0);
    const XMMATRIX view = XMLoadFloat4x4(&DefaultCamera()->GetView());
    XMFLOAT3 ahead, above;
    // ahead is the eye plus 10 times forward, (0, -5, 8.66) from the eye, so it must land 10 along
    // view +z. above is the eye plus 2 times up, (0, 1.732, 1), so it must land at view (0, 2, 0).
    XMStoreFloat3(&ahead, XMVector3TransformCoord(XMVectorSet(0, 50 - 5.0f, -80 + 8.660254f, 1), view));
    XMStoreFloat3(&above, XMVector3TransformCoord(XMVectorSet(0, 50 + 1.732051f, -80 + 1.0f, 1), view));
    ExpectFloat3(ahead, 0, 0, 10);
    ExpectFloat3(above, 0, 2, 0);
    // The inverse takes the view origin back to the eye.
    XMFLOAT3 eye;
    XMStoreFloat3(&eye,
                  XMVector3TransformCoord(XMVectorSet(0, 0, 0, 1), XMLoadFloat4x4(&DefaultCamera()->GetViewInverse())));
    // Coordinates near 80 lose precision through the inverse, hence the tolerance of 1e-3.
    ExpectFloat3(eye, 0, 50, -80, 1e-3f);
}

TEST_F(Cameras, ProjectionsFromTheSettings)
{
    Frame(0);
    // fov pi/4: 1/tan(pi/8) = 2.4142136; aspect 1.7777778; far 2500, near 0.1.
    const XMFLOAT4X4& projection = DefaultCamera()->GetProjection();
    // _11 is cot(fov/2) / aspect = 2.4142136 / 1.7777778, about 1.358. _22 is cot(fov/2) alone.
    EXPECT_NEAR(projection._11, 2.4142136f / 1.7777778f, Tolerance);
    EXPECT_NEAR(projection._22, 2.4142136f, Tolerance);
    // These are the left-handed terms: _33 = far / (far - near), _34 = 1, and _43 = -near * far /
    // (far - near).
    EXPECT_NEAR(projection._33, 2500.0f / 2499.9f, Tolerance);
    EXPECT_EQ(projection._34, 1.0f);
    EXPECT_NEAR(projection._43, -0.1f * 2500.0f / 2499.9f, Tolerance);

    // The stored aspect is read, not recomputed from the size.
    AppSettings::Width = 800;
    AppSettings::Height = 800;
    // If the aspect were recomputed, 800x800 would give aspect 1 and _11 would become 2.414. The
    // check expects 1.358 to stay.
    Frame(0);
    EXPECT_NEAR(DefaultCamera()->GetProjection()._11, 2.4142136f / 1.7777778f, Tolerance);

    DefaultCamera()->SetUsePerspective(false);
    AppSettings::Width = 1280;
    AppSettings::Height = 720;
    Frame(0);
    // With size 25 the view is 25 units high and 25 * 1.7777778, about 44.4, units wide, so the
    // scales are 2/44.4 and 2/25.
    EXPECT_NEAR(DefaultCamera()->GetProjection()._11, 2.0f / (25.0f * 1.7777778f), 1e-6f);
    EXPECT_NEAR(DefaultCamera()->GetProjection()._22, 2.0f / 25.0f, 1e-6f);
    DefaultCamera()->SetSize(0);
    Frame(0);
    // With size 0 the window's pixel size is used instead: 2/1280 and 2/720. _33 is 1 / (far -
    // near) for the orthographic depth.
    EXPECT_NEAR(DefaultCamera()->GetProjection()._11, 2.0f / 1280.0f, 1e-7f);
    EXPECT_NEAR(DefaultCamera()->GetProjection()._22, 2.0f / 720.0f, 1e-7f);
    EXPECT_NEAR(DefaultCamera()->GetProjection()._33, 1.0f / 2499.9f, 1e-7f);
}

TEST_F(Cameras, SceneCameraTakesOverAndGivesBack)
{
    auto* pObject = new GameObject();
    auto* pCamera = new CameraComponent();
    pObject->AddComponent(pCamera);
    m_pScene->AddChild(pObject);
    // Taking over deactivates the default camera, activates the new one and points the scene
    // context at it. Passing nullptr goes back to the default camera.
    m_pScene->SetActiveCamera(pCamera);
    EXPECT_FALSE(DefaultCamera()->IsActive());
    EXPECT_TRUE(pCamera->IsActive());
    EXPECT_EQ(m_pScene->GetSceneContext().pCamera, pCamera);
    m_pScene->SetActiveCamera(nullptr);
    EXPECT_TRUE(DefaultCamera()->IsActive());
    EXPECT_FALSE(pCamera->IsActive());
    EXPECT_EQ(m_pScene->GetActiveCamera(), DefaultCamera());
}

TEST_F(Cameras, ReloadAfterTheMainCameraWasDeleted)
{
    // A level reload deletes every named root, then asks for the default
    // camera again: the deleted camera must not be written to.
    auto* pObject = new GameObject();
    pObject->SetName(L"Main Camera");
    auto* pCamera = new CameraComponent();
    pObject->AddComponent(pCamera);
    m_pScene->AddChild(pObject);
    m_pScene->SetActiveCamera(pCamera);
    // RemoveRoot takes the object out of the roots without queuing it, so after the delete the
    // scene's active camera still names the freed pCamera until the next line.
    m_pScene->RemoveRoot(pObject);
    delete pObject;
    m_pScene->SetActiveCamera(nullptr);
    EXPECT_EQ(m_pScene->GetActiveCamera(), DefaultCamera());
    EXPECT_EQ(m_pScene->GetSceneContext().pCamera, DefaultCamera());
    EXPECT_TRUE(DefaultCamera()->IsActive());
}

TEST_F(Cameras, RemovedMainCameraFallsBackToTheDefault)
{
    auto* pObject = new GameObject();
    auto* pCamera = new CameraComponent();
    pObject->AddComponent(pCamera);
    m_pScene->AddChild(pObject);
    m_pScene->SetActiveCamera(pCamera);
    // RemoveChild only queues the object. The update in Frame deletes it, and after that the
    // active camera must be the default again.
    m_pScene->RemoveChild(pObject);
    Frame(0.1);
    EXPECT_EQ(m_pScene->GetActiveCamera(), DefaultCamera());
    EXPECT_EQ(m_pScene->GetSceneContext().pCamera, DefaultCamera());
    EXPECT_TRUE(DefaultCamera()->IsActive());
}

TEST_F(Cameras, InactiveOrStoppedFreeCameraDoesNotMove)
{
    InputSetKeyDown('W', true);
    // With the timer stopped, two seconds with W held must not move the camera. The second half
    // checks that an inactive free camera stays put while the timer runs.
    m_pScene->GetSceneContext().pGameTime->Stop();
    Frame(1.0);
    Frame(1.0);
    ExpectFloat3(FreeCameraTransform()->GetPosition(), 0, 50, -80);

    m_pScene->GetSceneContext().pGameTime->Start();
    auto* pObject = new GameObject();
    auto* pCamera = new CameraComponent();
    pObject->AddComponent(pCamera);
    m_pScene->AddChild(pObject);
    m_pScene->SetActiveCamera(pCamera);
    Frame(1.0);
    Frame(1.0);
    ExpectFloat3(FreeCameraTransform()->GetPosition(), 0, 50, -80);
    InputSetKeyDown('W', false);
}

TEST_F(Cameras, WFliesForwardShiftTenTimesFaster)
{
    Frame(0); // the camera takes its 30 degree pitch
    InputSetKeyDown('W', true);
    Frame(0.5); // 10 units/s along (0, -0.5, 0.866) for half a second
    ExpectFloat3(FreeCameraTransform()->GetPosition(), 0, 50 - 2.5f, -80 + 4.330127f);
    InputSetKeyDown(VK_LSHIFT, true);
    Frame(0.1); // 100 units/s for 0.1 s: 10 more units
    // Total so far: 5 units and then 10 units along (0, -0.5, 0.866), so 15 units give (0, -7.5,
    // 12.99).
    ExpectFloat3(FreeCameraTransform()->GetPosition(), 0, 50 - 7.5f, -80 + 12.990381f, 1e-3f);
    InputSetKeyDown(VK_LSHIFT, false);
    InputSetKeyDown('W', false);
    InputSetKeyDown('D', true);
    Frame(0.2); // 2 units to the right
    // At yaw 0 the right vector is +x, so only x changes.
    ExpectFloat3(FreeCameraTransform()->GetPosition(), 2, 50 - 7.5f, -80 + 12.990381f, 1e-3f);
    InputSetKeyDown('D', false);
}

TEST_F(Cameras, MouseDragTurns)
{
    Frame(0);
    InputSetCursorPos(100, 100);
    // This frame records the cursor at (100, 100), so the next frame sees a 10 pixel move and not
    // a jump from an earlier position.
    Frame(0);
    InputSetKeyDown(VK_LBUTTON, true);
    InputSetCursorPos(110, 100); // 10 pixels right
    Frame(0.1);                  // yaw += 90 * 10 * 0.1
    EXPECT_NEAR(static_cast<FreeCamera*>(DefaultCamera()->GetGameObject())->GetTotalYaw(), 90.0f, Tolerance);
    // The drag was purely horizontal, so the pitch keeps its starting 30 degrees.
    EXPECT_NEAR(static_cast<FreeCamera*>(DefaultCamera()->GetGameObject())->GetTotalPitch(), 30.0f, Tolerance);
    InputSetKeyDown(VK_LBUTTON, false);
    // This update rebuilds the transform from the new yaw before forward is read.
    Frame(0);
    // Yaw 90 then: forward is +x, tilted down by the pitch.
    ExpectFloat3(FreeCameraTransform()->GetForward(), 0.8660254f, -0.5f, 0);
}

TEST_F(Cameras, NoCameraLeftWhenTheFreeCameraItselfIsRemoved)
{
    // Removing the free camera's own object leaves the scene with no camera at all. The draw that
    // follows runs with null default, active and context cameras.
    m_pScene->RemoveChild(DefaultCamera()->GetGameObject());
    Frame(0.1);
    EXPECT_EQ(m_pScene->GetDefaultCamera(), nullptr);
    EXPECT_EQ(m_pScene->GetActiveCamera(), nullptr);
    EXPECT_EQ(m_pScene->GetSceneContext().pCamera, nullptr);
    m_pScene->RootDraw();
}
