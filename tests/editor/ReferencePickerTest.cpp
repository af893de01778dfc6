/*
 * These tests check how a pointer reference field picks its target in the editor: the text shown
 * for a target, what a dropped component or game object sets the reference to, and what the Reset
 * button does. A suite-wide PickerScene is registered with the SceneManager before the first test
 * and the manager is released after the last, so game-object drops have an active scene to check
 * against. Each drop runs frames in a headless ImGui context where a drag source named "src"
 * offers a payload and the field is drawn, and the drag ends on the id of the field's Reset item.
 * After each action the test reads only the reference's Get and IsValid.
 */
#include "engine/app/GameScene.h"
#include "engine/app/SceneManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "game/editor/EditorGui.h"
#include "game/editor/PointerReferenceField.h"
#include "game/editor/ReferencePicker.h"
#include "tests/support/HeadlessImGui.h"

#include <gtest/gtest.h>
#include <memory>
#include <new>

namespace
{
// Box derives from Shape and Label does not, which gives one subclass and one unrelated type to
// drop on a Shape reference.
class Shape : public BaseComponent
{
};
class Box : public Shape
{
};
class Label : public BaseComponent
{
};

// The scene does nothing on its own. It exists to be the active scene, which game-object drops are
// checked against.
class PickerScene : public GameScene
{
public:
    PickerScene() : GameScene(L"Pickers") {}

protected:
    void Initialize() override {}
    void Update() override {}
    void Draw() override {}
};

// A frame with one drag source and one picker.
class Pickers : public ::testing::Test
{
protected:
    // One scene is created for the whole suite and handed to the SceneManager. TearDownTestSuite
    // releases the manager after the last test.
    static void SetUpTestSuite()
    {
        s_pScene = new PickerScene();
        SceneManager::GetInstance()->AddGameScene(s_pScene);
    }
    static void TearDownTestSuite() { SceneManager::Release(); }

    // The payload is the bytes of the pointer variable pPayload (sizeof(void*) of them), not the
    // object it points at. The field therefore receives an address, and each test chooses what
    // that address names. The drag ends on the Reset item's id, which lies within the drawn field.
    template <typename T>
    void DropOn(PointerReference<T>& reference, const char* payloadType, void* pPayload)
    {
        const auto draw = [&]
        {
            HeadlessImGui::DragSourceButton("src", [&]
                                            { ImGui::SetDragDropPayload(payloadType, &pPayload, sizeof(pPayload)); });
            EXPECT_FALSE(PointerReference<T>::DrawField(&reference, "Target"));
        };
        ASSERT_TRUE(m_Gui.DragDrop(m_Gui.IdInWindow("src"), m_Gui.IdInWindow("Reset"), draw));
    }

    // A single click on the field's Reset item, drawing the same field each frame.
    template <typename T>
    void PressReset(PointerReference<T>& reference)
    {
        ASSERT_TRUE(m_Gui.Click(m_Gui.IdInWindow("Reset"),
                                [&] { EXPECT_FALSE(PointerReference<T>::DrawField(&reference, "Target")); }));
    }

    static inline PickerScene* s_pScene = nullptr;
    HeadlessImGui m_Gui;
};
}

// This specialisation gives a Shape reference the class name it shows.
template <>
struct ReferenceClassName<Shape>
{
    static constexpr const char* Value = "Shape";
};

TEST_F(Pickers, ShownTextNamesOwnerAndClass)
{
    GameObject player;
    player.SetName(L"Player");
    auto* pShape = new Shape();
    player.AddComponent(pShape);
    Shape loose;
    // The cases, in order: a null pointer shows "nullptr". A valid target on an owner shows
    // "Owner(Class)", using the class name passed in rather than the object's own type. A target
    // flagged invalid shows "Missing". A valid target with no owning object also shows "Missing".
    EXPECT_EQ(ReferencePicker::ShownText(nullptr, false, "Shape"), "nullptr");
    EXPECT_EQ(ReferencePicker::ShownText(pShape, true, "ModelComponent"), "Player(ModelComponent)");
    EXPECT_EQ(ReferencePicker::ShownText(pShape, false, "Shape"), "Missing");
    EXPECT_EQ(ReferencePicker::ShownText(&loose, true, "Shape"), "Missing"); // no owner
}

TEST_F(Pickers, ComponentDropsTakeTheTypeOrItsSubclasses)
{
    GameObject object;
    auto* pBox = new Box();
    auto* pLabel = new Label();
    object.AddComponent(pBox);
    object.AddComponent(pLabel);
    PointerReference<Shape> reference;
    // The Label is dropped first and the Box second. Only the Box, a subclass of Shape, is taken.
    DropOn(reference, EditorGui::ComponentPayload, pLabel);
    EXPECT_EQ(reference.Get(), nullptr); // another type changes nothing
    DropOn(reference, EditorGui::ComponentPayload, pBox);
    EXPECT_EQ(reference.Get(), pBox);

    // A pointer that names no live component is never cast.
    alignas(Box) unsigned char storage[sizeof(Box)];
    // The Box is built in the storage and destroyed straight away. The address then names no live
    // component, and the reference must keep the Box it already held.
    Box* pGone = new (storage) Box();
    pGone->~Box();
    DropOn(reference, EditorGui::ComponentPayload, storage);
    EXPECT_EQ(reference.Get(), pBox);
}

// The Box is added before both Shapes. A game-object drop must skip it and take pFirst, the first
// component whose type is exactly Shape in the order they were added.
TEST_F(Pickers, GameObjectDropsTakeTheFirstOfTheExactType)
{
    auto* pObject = new GameObject();
    auto* pFirst = new Shape();
    auto* pSecond = new Shape();
    auto* pBox = new Box();
    pObject->AddComponent(pBox);
    pObject->AddComponent(pFirst);
    pObject->AddComponent(pSecond);
    // Adding the object to the suite's active scene is what lets its drops be accepted. The object
    // named "outside" below is never added.
    s_pScene->AddChild(pObject);

    PointerReference<Shape> shape;
    DropOn(shape, EditorGui::GameObjectPayload, pObject);
    EXPECT_EQ(shape.Get(), pFirst); // the Box is no exact Shape
    PointerReference<TransformComponent> transform;
    DropOn(transform, EditorGui::GameObjectPayload, pObject);
    // A transform reference dropped with the same object resolves to that object's own transform.
    EXPECT_EQ(transform.Get(), pObject->GetTransform());

    // An object outside the active scene is refused.
    GameObject outside;
    outside.AddComponent(new Shape());
    PointerReference<Shape> untouched;
    DropOn(untouched, EditorGui::GameObjectPayload, &outside);
    EXPECT_EQ(untouched.Get(), nullptr);
}

// Reset first clears a live target. The reference is then set again, and its object is destroyed
// at the end of the block, so the reference is left naming a dead component.
TEST_F(Pickers, MissingTargetIsResetToNull)
{
    PointerReference<Shape> reference;
    {
        GameObject object;
        auto* pShape = new Shape();
        object.AddComponent(pShape);
        reference.Set(pShape);
        PressReset(reference);
        EXPECT_EQ(reference.Get(), nullptr);
        reference.Set(pShape);
    }
    EXPECT_FALSE(reference.IsValid());
    // Two frames draw the field with the stale target before Reset clears it. The last frame draws
    // the field with no reference at all.
    m_Gui.Frames(2, [&] { PointerReference<Shape>::DrawField(&reference, "Target"); });
    PressReset(reference);
    EXPECT_EQ(reference.Get(), nullptr);
    m_Gui.Frame([&] { PointerReference<Shape>::DrawField(nullptr, "No reference"); });
}
