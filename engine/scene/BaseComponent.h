#pragma once
#include "engine/scene/ReferenceType.h"

class GameObject;
struct SceneContext;
struct PhysContactPairPoint;

// Root of every component type. The id and the live-object registration come
// from ReferenceType (the first base). The owner calls the virtual slots in
// the scene's fixed passes; every slot does nothing by default.
class BaseComponent : public ReferenceType<BaseComponent>
{
public:
    BaseComponent() = default;
    ~BaseComponent() override = default;
    BaseComponent(const BaseComponent&) = delete;
    BaseComponent& operator=(const BaseComponent&) = delete;

    virtual void Initialize(const SceneContext& context) {}
    virtual void PostInitialize(const SceneContext& context) {}
    virtual void Update(const SceneContext& context) {}
    virtual void Draw(const SceneContext& context) {}
    virtual void PostDraw(const SceneContext& context) {}
    virtual void DrawShadowMap(const SceneContext& context) {}
    // pContacts: count points from the physics proxy, or the character
    // controller's own single record.
    virtual void OnCollisionEnter(GameObject* pOther, const PhysContactPairPoint* pContacts, unsigned int count) {}
    virtual void OnCollisionExit(GameObject* pOther) {}
    virtual void OnTriggerEnter(GameObject* pOther) {}
    virtual void OnTriggerExit(GameObject* pOther) {}

    GameObject* GetGameObject() const { return m_pGameObject; }
    bool IsInitialized() const { return m_IsInitialized; }

protected:
    GameObject* m_pGameObject = nullptr;
    bool m_IsInitialized = false;

private:
    friend class GameObject;
};
