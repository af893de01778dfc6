#include "game/editor/CameraComponentEditor.h"

#include "game/scene/FileScene.h"

#include <imgui.h>

void CameraComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    JsonReadBool(m_MainCamera, "mainCamera", object);
    if (m_MainCamera && GetScene())
        GetScene()->SetActiveCamera(GetTarget());
}

void CameraComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    // What the file said, not whether the camera is active now.
    JsonWriteBool(m_MainCamera, "mainCamera", object, allocator);
}

void CameraComponentEditor::DrawContents() { ImGui::Checkbox("Main Camera", &m_MainCamera); }

void CameraComponentEditor::Update(const SceneContext& context) { GetTarget()->Update(context); }
