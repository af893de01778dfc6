#pragma once
#include "engine/scene/BaseComponent.h"
#include "platform/math/XMath.h"

#include <string>

class Material;
class MeshFilter;
class ModelAnimator;

// Draws one mesh with the scene material of its id: in Draw, or in PostDraw
// when transparent. The mesh and the material are borrowed.
class ModelComponent final : public BaseComponent
{
public:
    explicit ModelComponent(std::wstring assetFile = L"", bool castShadows = true);
    ~ModelComponent() override;

    void Initialize(const SceneContext& sceneContext) override;
    void Update(const SceneContext& sceneContext) override;
    void Draw(const SceneContext& sceneContext) override;
    void PostDraw(const SceneContext& sceneContext) override;

    // Installs the mesh of an existing file; anything else changes nothing.
    void SetMesh(const SceneContext& sceneContext, const std::wstring& assetFile);
    // Looks the material up again when its id changed.
    void UpdateMaterial(const SceneContext& sceneContext);

    void SetMaterial(int materialId)
    {
        m_MaterialId = materialId;
        m_MaterialChanged = true;
    }
    int GetMaterialId() const { return m_MaterialId; }
    bool GetMaterialChanged() const { return m_MaterialChanged; }
    Material* GetMaterial() const { return m_pMaterial; }
    // The gameplay component that hands a value to the model's game material
    // (a colour changer its colour, a bounce box its glow), or null. Each
    // material reads only the kind of component it pairs with.
    void SetMaterialParameter(BaseComponent* pSource) { m_pMaterialParameter = pSource; }
    BaseComponent* GetMaterialParameter() const { return m_pMaterialParameter; }

    MeshFilter* GetMeshFilter() const { return m_pMeshFilter; }
    const std::wstring& GetAssetFile() const { return m_AssetFile; }
    ModelAnimator* GetAnimator() const { return m_pAnimator; }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool castShadows) { m_CastShadows = castShadows; }
    bool GetTransparent() const { return m_Transparent; }
    void SetTransparent(bool transparent) { m_Transparent = transparent; }

    // The draw a model queued (ModelDrawQueue), made now: the checks were
    // made when it was queued, within the same draw pass.
    void DrawQueued(const SceneContext& sceneContext) { IssueDraw(sceneContext); }
    void DrawSeeThrough(const SceneContext& sceneContext, float opacity) { IssueDraw(sceneContext, opacity); }

    // What a model keeps of its colour while it stands between the camera
    // and the camera's subject, and how long it takes to come back to full
    // once it no longer does (it turns see-through at once).
    static constexpr float SeeThroughOpacity = 0.3f;
    static constexpr float SeeThroughReturnSeconds = 0.3f;
    // 1 when drawn as it is; below while it is, or just was, in the way.
    float GetOpacity() const { return m_Opacity; }
    // Whether the model stood in the camera's way in its last draw.
    bool IsInTheWay() const { return m_InTheWay; }

private:
    void DrawModel(const SceneContext& sceneContext);
    // False when the model draws nothing this frame: no mesh, no material
    // that can draw, no device, or out of view.
    bool ReadyToDraw(const SceneContext& sceneContext);
    // opacity below 1: blended over what lies behind (ModelDrawQueue).
    void IssueDraw(const SceneContext& sceneContext, float opacity = 1.0f);
    // Whether the mesh's box lies across the camera's sight of its subject,
    // and the opacity that follows from it this frame.
    bool BlocksSight(const SceneContext& sceneContext) const;
    void UpdateOpacity(const SceneContext& sceneContext);
    // Brings the mesh's box in world space up to date; false where it does
    // not bound what is drawn (only materials that place vertices by the
    // world matrix, without bones, have one).
    bool UpdateWorldBox(const SceneContext& sceneContext);
    // The same box for any model without bones, whatever its material:
    // where it stands, for the camera's sight of its subject.
    bool UpdatePlaceBox();
    // The camera cannot see the mesh's box.
    bool IsOutOfView(const SceneContext& sceneContext);
    // Squared distance from the camera to the world box (to the model's
    // place without one); aroundCamera when the box holds the camera.
    float CameraDistance(const SceneContext& sceneContext, bool& aroundCamera) const;
    // The mesh's buffer in the shadow material's layout (skinned when the
    // mesh has both blend streams).
    void PrepareShadowBuffer(const SceneContext& sceneContext);

    std::wstring m_AssetFile;
    MeshFilter* m_pMeshFilter = nullptr;
    ModelAnimator* m_pAnimator = nullptr;
    Material* m_pMaterial = nullptr;
    BaseComponent* m_pMaterialParameter = nullptr;
    int m_MaterialId = -1;
    bool m_MaterialChanged = true;
    bool m_CastShadows = true;
    bool m_Transparent = false;
    bool m_NoMaterialLogged = false;
    // The mesh box in world space, for the transform revision and mesh box
    // it was worked out for.
    XMFLOAT3 m_WorldBoxCentre{};
    XMFLOAT3 m_WorldBoxExtents{};
    std::uint64_t m_WorldBoxRevision = 0;
    XMFLOAT3 m_MeshBoxCentre{};
    XMFLOAT3 m_MeshBoxExtents{};
    bool m_HasWorldBox = false;
    bool m_HasPlaceBox = false;
    float m_Opacity = 1.0f;
    bool m_InTheWay = false;
};
