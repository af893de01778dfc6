/*
 * After mainCamera is read, true makes the target the active camera of the scene being read.
 * Nothing happens if there is no such scene.
 */
#include "game/editor/CameraComponentEditor.h"

#include "game/scene/FileScene.h"

const CameraComponentEditor::Table CameraComponentEditor::Fields{{
    Field::Of<&CameraComponentEditor::m_MainCamera>("mainCamera")
        .Labelled("Main Camera")
        .Then<&CameraComponentEditor::TakeMainCamera>(),
}};

void CameraComponentEditor::TakeMainCamera()
{
    if (m_MainCamera && GetScene())
        GetScene()->SetActiveCamera(GetTarget());
}
