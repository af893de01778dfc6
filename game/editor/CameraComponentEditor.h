#pragma once
#include "engine/scene/CameraComponent.h"
#include "game/editor/EditorBase.h"

// Reads and writes whether the file names this camera the scene's main one.
class CameraComponentEditor final : public EditorBase<CameraComponent>
{
public:
    CameraComponentEditor(const std::string& name, CameraComponent* pTarget) : EditorBase(name, pTarget) {}

    // A camera marked main becomes the active camera of the scene being read.
    void DeserializeFields(const rapidjson::Value& object) override;
    void SerializeFields(rapidjson::Value& object, JsonAllocator& allocator) override;
    void DrawContents() override;
    void Update(const SceneContext& context) override;

    bool IsMainCamera() const { return m_MainCamera; }

private:
    bool m_MainCamera = false;
};
