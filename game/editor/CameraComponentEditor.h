#pragma once
#include "engine/scene/CameraComponent.h"
#include "game/editor/EditorBase.h"

// Reads and writes whether the file names this camera the scene's main one;
// a camera marked main becomes the active camera of the scene being read.
class CameraComponentEditor final : public EditorBase<CameraComponent>
{
public:
    CameraComponentEditor(const std::string& name, CameraComponent* pTarget) : EditorBase(name, pTarget, Fields) {}

    void Update(const SceneContext& context) override { GetTarget()->Update(context); }

    bool IsMainCamera() const { return m_MainCamera; }

private:
    static const Table Fields;

    void TakeMainCamera();

    // What the file said, not whether the camera is active now.
    bool m_MainCamera = false;
};
