#pragma once
// A camera on an object of its own for drawing tests: placed, turned and set
// up, initialised and updated once with the context, which then names it as
// its camera.
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/math/XMath.h"

#include <memory>

class TestCamera
{
public:
    // By default it looks down +z at the origin from 30 units away, in
    // perspective; an orthographic size above 0 makes it orthographic.
    explicit TestCamera(SceneContext& context, const XMFLOAT3& position = {0.0f, 0.0f, -30.0f},
                        const XMFLOAT3& degrees = {0.0f, 0.0f, 0.0f}, float orthographicSize = 0.0f)
        : m_pObject(std::make_unique<GameObject>()), m_pCamera(new CameraComponent())
    {
        if (orthographicSize > 0.0f)
        {
            m_pCamera->SetUsePerspective(false);
            m_pCamera->SetSize(orthographicSize);
        }
        m_pObject->AddComponent(m_pCamera);
        m_pObject->GetTransform()->Translate(position);
        m_pObject->GetTransform()->Rotate(degrees.x, degrees.y, degrees.z);
        m_pObject->RootInitialize(context);
        m_pObject->RootUpdate(context);
        context.pCamera = m_pCamera;
    }

    CameraComponent* Get() const { return m_pCamera; }

private:
    std::unique_ptr<GameObject> m_pObject;
    CameraComponent* m_pCamera; // the object's
};
