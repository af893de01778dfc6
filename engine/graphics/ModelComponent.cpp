/*
 * Draws one mesh file with a material taken by id from the scene's material manager. SetMesh loads
 * the mesh through the content manager, makes an animator when it has clips, and builds the index
 * buffer, the shadow vertex buffer and, through UpdateMaterial, the material's vertex buffer. Each
 * frame, Update refreshes the material and animator. Draw checks readiness and view culling, fades
 * models that hide the camera's subject, and routes the draw: see-through and order-free draws go
 * to the scene's queue, while others flush it and draw at once. Transparent models draw in
 * PostDraw instead.
 */
#include "engine/graphics/ModelComponent.h"

#include "engine/content/ContentManager.h"
#include "engine/content/MeshFilter.h"
#include "engine/core/FileReport.h"
#include "engine/core/GameTimer.h"
#include "engine/core/Logger.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelAnimator.h"
#include "engine/graphics/ModelDrawQueue.h"
#include "engine/graphics/ShadowMapMaterial.h"
#include "engine/graphics/ShadowMapRenderer.h"
#include "engine/graphics/SightTest.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/effects/EffectPass.h"
#include "platform/effects/EffectTechnique.h"
#include "platform/effects/EffectTypes.h"
#include "platform/gpu/GpuDeviceContext.h"

#include <algorithm>
#include <cmath>

// castShadows decides whether PrepareShadowBuffer builds a vertex buffer in the shadow material's
// layout.
ModelComponent::ModelComponent(std::wstring assetFile, bool castShadows)
    : m_AssetFile(std::move(assetFile)), m_CastShadows(castShadows)
{
}

// The mesh and material belong to the content and material managers, which
// may already be gone when scenes are destroyed: nothing borrowed is touched.
ModelComponent::~ModelComponent() { delete m_pAnimator; }

void ModelComponent::Initialize(const SceneContext& sceneContext)
{
    // A model read from a file got its mesh from its inspector a moment ago,
    // and nothing has run on it since: installing the same mesh again would
    // only look at the file once more and make the same fresh animator.
    if (m_pMeshFilter)
    {
        // The material's vertex buffer comes from UpdateMaterial, which builds it only while
        // m_MaterialChanged is set.
        PrepareShadowBuffer(sceneContext);
        UpdateMaterial(sceneContext);
        return;
    }
    SetMesh(sceneContext, m_AssetFile);
}

void ModelComponent::SetMesh(const SceneContext& sceneContext, const std::wstring& assetFile)
{
    // An absent or unreadable path leaves the current mesh, animator and material untouched.
    if (!IsRegularFile(assetFile))
    {
        // The model keeps what it had; the level should say which file is
        // gone, once per load however many models name it.
        if (!assetFile.empty())
        {
            const FileReport report("model mesh", assetFile);
            Logger::LogWarning(L"ModelComponent::SetMesh() > Mesh file not found: " + assetFile);
        }
        return;
    }
    // The mesh belongs to the content manager; a failed load also keeps the current mesh.
    MeshFilter* pMesh = ContentManager::Load<MeshFilter>(assetFile);
    if (!pMesh)
        return;
    m_AssetFile = assetFile;
    m_pMeshFilter = pMesh;
    // The old animator played the old mesh's clips, so it goes even when the new mesh has none.
    delete m_pAnimator;
    m_pAnimator = nullptr;
    // Clips counted, not the file's flag: an empty clip block animates nothing.
    if (!pMesh->GetAnimationClips().empty())
    {
        m_pAnimator = new ModelAnimator(pMesh);
        // A new animator starts on clip 0, playing and looping.
        m_pAnimator->SetAnimation(0);
    }
    // Built only when missing: the mesh may already have one from an earlier load.
    if (!pMesh->GetIndexBuffer())
        pMesh->BuildIndexBuffer(sceneContext.pDevice);
    // Both buffers are built from m_pMeshFilter, so they come after it is set.
    PrepareShadowBuffer(sceneContext);
    UpdateMaterial(sceneContext);
}

void ModelComponent::PrepareShadowBuffer(const SceneContext& sceneContext)
{
    // Dereferences m_pMeshFilter: both callers reach this only with a mesh in place.
    if (!m_CastShadows || !sceneContext.pShadowMapRenderer)
        return;
    const ShadowMapMaterial* pShadow = sceneContext.pShadowMapRenderer->GetMaterial();
    if (!pShadow)
        return;
    // Skinned needs both blend indices and blend weights; a mesh with only one of them gets the
    // static shadow layout.
    const bool skinned = m_pMeshFilter->HasElement(VertexSemantic::BLENDINDICES) &&
                         m_pMeshFilter->HasElement(VertexSemantic::BLENDWEIGHTS);
    const int index = skinned ? ShadowMapMaterial::Skinned : ShadowMapMaterial::Static;
    // Without the shadow effect there is no layout: no buffer either.
    if (pShadow->GetInputLayoutSize(index) == 0)
        return;
    m_pMeshFilter->BuildVertexBuffer(sceneContext, pShadow->GetInputLayoutID(index), pShadow->GetInputLayoutSize(index),
                                     pShadow->GetInputLayoutDescriptions(index));
}

// Needs m_pMaterial set, which ReadyToDraw checks before IsOutOfView calls this.
bool ModelComponent::UpdateWorldBox(const SceneContext& sceneContext)
{
    // Bones move vertices beyond the mesh's box; other effects say for themselves.
    m_HasWorldBox = sceneContext.pCamera && m_pMaterial->IsPlacedByWorld() && UpdatePlaceBox();
    return m_HasWorldBox;
}

bool ModelComponent::UpdatePlaceBox()
{
    // Animated models get no box, because their bones move vertices beyond the mesh bounds. They
    // are therefore never culled by view and never counted as blocking sight.
    m_HasPlaceBox = !m_pAnimator && m_pGameObject && m_pMeshFilter;
    if (!m_HasPlaceBox)
        return false;
    // The transform's revision and the mesh bounds are cached. The world box is redone only when
    // one of them changes, and on every call while the revision is 0.
    const TransformComponent* pTransform = m_pGameObject->GetTransform();
    const XMFLOAT3& centre = m_pMeshFilter->GetBoundsCentre();
    const XMFLOAT3& extents = m_pMeshFilter->GetBoundsExtents();
    // Most models stand still: their box is worked out once.
    if (pTransform->GetRevision() == 0 || pTransform->GetRevision() != m_WorldBoxRevision ||
        !(centre == m_MeshBoxCentre) || !(extents == m_MeshBoxExtents))
    {
        ViewFrustum::Transform(centre, extents, pTransform->GetWorld(), m_WorldBoxCentre, m_WorldBoxExtents);
        m_WorldBoxRevision = pTransform->GetRevision();
        m_MeshBoxCentre = centre;
        m_MeshBoxExtents = extents;
    }
    return true;
}

bool ModelComponent::BlocksSight(const SceneContext& sceneContext) const
{
    const CameraComponent* pCamera = sceneContext.pCamera;
    const GameObject* pSubject = pCamera ? pCamera->GetSubject() : nullptr;
    if (!pSubject || !m_HasPlaceBox)
        return false;
    // A model on the subject itself, or on any object below it, never hides the subject.
    for (const GameObject* pObject = m_pGameObject; pObject; pObject = pObject->GetParent())
        if (pObject == pSubject)
            return false;
    const XMFLOAT4X4& eyeMatrix = pCamera->GetViewInverse();
    // The eye is the translation row of the view inverse.
    const XMFLOAT3 eye{eyeMatrix._41, eyeMatrix._42, eyeMatrix._43};
    XMFLOAT3 targets[sight::TargetCount];
    // Points taken from the subject's box are the targets tested against this model's mesh and
    // world boxes.
    sight::Targets(pCamera->GetSubjectCentre(), pCamera->GetSubjectExtents(), targets);
    return sight::BoxBlocksSight(m_MeshBoxCentre, m_MeshBoxExtents, m_pGameObject->GetTransform()->GetWorld(),
                                 m_WorldBoxCentre, m_WorldBoxExtents, eye, targets);
}

void ModelComponent::UpdateOpacity(const SceneContext& sceneContext)
{
    m_InTheWay = BlocksSight(sceneContext);
    if (m_InTheWay)
    {
        // Blocking drops to the see-through opacity at once; only the return is gradual.
        m_Opacity = SeeThroughOpacity;
        return;
    }
    if (m_Opacity >= 1.0f)
        return;
    const float dt = sceneContext.pGameTime ? sceneContext.pGameTime->GetElapsed() : 1.0f;
    // Opacity climbs from SeeThroughOpacity back to 1 over SeeThroughReturnSeconds. Without a
    // timer, each call counts as a whole second.
    m_Opacity = std::min(1.0f, m_Opacity + dt * (1.0f - SeeThroughOpacity) / SeeThroughReturnSeconds);
}

bool ModelComponent::IsOutOfView(const SceneContext& sceneContext)
{
    // Only a model with a world box can be culled; every other one counts as in view.
    return UpdateWorldBox(sceneContext) &&
           !sceneContext.pCamera->GetFrustum().Intersects(m_WorldBoxCentre, m_WorldBoxExtents);
}

// Returns the squared distance from the camera to the model's world box, 0 when the camera is
// inside it. A camera at x 10 with box centre 0 and extent 4 gives 6 on that axis, adding 36.
// Without a box, the object's position stands in with zero size.
float ModelComponent::CameraDistance(const SceneContext& sceneContext, bool& aroundCamera) const
{
    aroundCamera = false;
    if (!sceneContext.pCamera)
        return 0.0f;
    const XMFLOAT4X4& eye = sceneContext.pCamera->GetViewInverse();
    const float camera[3] = {eye._41, eye._42, eye._43};
    float centre[3] = {0, 0, 0}, extents[3] = {0, 0, 0};
    if (m_HasWorldBox)
    {
        centre[0] = m_WorldBoxCentre.x, centre[1] = m_WorldBoxCentre.y, centre[2] = m_WorldBoxCentre.z;
        extents[0] = m_WorldBoxExtents.x, extents[1] = m_WorldBoxExtents.y, extents[2] = m_WorldBoxExtents.z;
    }
    else if (m_pGameObject)
    {
        const XMFLOAT4X4& world = m_pGameObject->GetTransform()->GetWorld();
        centre[0] = world._41, centre[1] = world._42, centre[2] = world._43;
    }
    float distance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float outside = std::max(0.0f, std::abs(camera[i] - centre[i]) - extents[i]);
        distance += outside * outside;
    }
    // Around-camera only with a real box: a bare position at the camera does not count.
    aroundCamera = m_HasWorldBox && distance == 0.0f;
    return distance;
}

void ModelComponent::UpdateMaterial(const SceneContext& sceneContext)
{
    if (!m_MaterialChanged)
        return;
    // Cleared before the lookup, so a missing id warns once, until the flag is set again.
    m_MaterialChanged = false;
    Material* pMaterial =
        sceneContext.pMaterialManager ? sceneContext.pMaterialManager->GetMaterial(m_MaterialId) : nullptr;
    if (!pMaterial)
    {
        Logger::LogFormat(LogLevel::Warning, L"ModelComponent::UpdateMaterial > Material with ID \"%i\" doesn't exist!",
                          m_MaterialId);
        return;
    }
    m_pMaterial = pMaterial;
    // Initialize returns at once for a material already initialised, so models sharing one do not
    // reload it.
    pMaterial->Initialize(sceneContext);
    // The buffer in the material's layout is built ahead of the first draw, so IssueDraw normally
    // finds it.
    if (m_pMeshFilter && pMaterial->CanDraw())
        m_pMeshFilter->BuildVertexBuffer(sceneContext, pMaterial->GetInputLayoutID(), pMaterial->GetInputLayoutSize(),
                                         pMaterial->GetInputLayoutElements());
}

void ModelComponent::Update(const SceneContext& sceneContext)
{
    if (!m_pMeshFilter)
        return;
    // Material first, so a material changed since the last frame applies before anything draws.
    UpdateMaterial(sceneContext);
    if (m_pAnimator)
        m_pAnimator->Update(sceneContext);
}

void ModelComponent::Draw(const SceneContext& sceneContext)
{
    // Transparent models draw from PostDraw instead.
    if (m_Transparent || !ReadyToDraw(sceneContext))
        return;
    ModelDrawQueue* pQueue = sceneContext.pModelDrawQueue;
    // The box was brought up to date for the view test, where the material
    // has one; the sight test needs it for every model.
    if (!m_HasWorldBox)
        UpdatePlaceBox();
    UpdateOpacity(sceneContext);
    // While fading back in, the model stays see-through. The queue gets its squared camera
    // distance and opacity; without a queue it draws at once with that opacity.
    if (m_Opacity < 1.0f)
    {
        bool aroundCamera = false;
        const float distance = CameraDistance(sceneContext, aroundCamera);
        if (pQueue)
            pQueue->AddSeeThrough(this, distance, m_Opacity);
        else
            IssueDraw(sceneContext, m_Opacity);
        return;
    }
    // Order-free draws are queued with their squared distance and whether the camera is inside
    // their box.
    if (pQueue && m_pMaterial->IsOrderFree())
    {
        bool aroundCamera = false;
        const float distance = CameraDistance(sceneContext, aroundCamera);
        pQueue->Add(this, distance, aroundCamera);
        return;
    }
    // This draw may depend on what the tree drew before it.
    if (pQueue)
        pQueue->Flush(sceneContext);
    IssueDraw(sceneContext);
}

void ModelComponent::PostDraw(const SceneContext& sceneContext)
{
    if (m_Transparent)
        DrawModel(sceneContext);
}

void ModelComponent::DrawModel(const SceneContext& sceneContext)
{
    if (ReadyToDraw(sceneContext))
        IssueDraw(sceneContext);
}

bool ModelComponent::ReadyToDraw(const SceneContext& sceneContext)
{
    if (!m_pMeshFilter)
        return false;
    if (!m_pMaterial)
    {
        // Drawn every frame: said once until the model has a material again.
        if (!m_NoMaterialLogged)
            Logger::LogWarning(L"ModelComponent::Draw() > No Material!");
        m_NoMaterialLogged = true;
        return false;
    }
    // Having a material again resets the flag, so a later loss is reported anew.
    m_NoMaterialLogged = false;
    // Looked up every draw: the cached pointer may have been removed.
    m_pMaterial = sceneContext.pMaterialManager ? sceneContext.pMaterialManager->GetMaterial(m_MaterialId) : nullptr;
    // Without an effect, technique or layout there is nothing to draw with.
    if (!m_pMaterial || !m_pMaterial->CanDraw() || !sceneContext.pDeviceContext)
        return false;
    // Culling comes last, once drawing is otherwise possible, since IsOutOfView needs the
    // material.
    return !IsOutOfView(sceneContext);
}

void ModelComponent::IssueDraw(const SceneContext& sceneContext, float opacity)
{
    // Sets the standard matrices and then the subclass's values before any pass is applied.
    m_pMaterial->SetEffectVariables(sceneContext, this);

    GpuDeviceContext* pContext = sceneContext.pDeviceContext;
    pContext->IASetInputLayout(m_pMaterial->GetInputLayout());
    const std::uint32_t layoutId = m_pMaterial->GetInputLayoutID();
    // -1 means the mesh has no vertex buffer in this layout yet.
    int index = m_pMeshFilter->GetVertexBufferIndex(layoutId);
    if (index == -1)
    {
        Logger::LogWarning(
            L"MeshFilter::GetVertexBufferInformation(...) => No VertexBufferInformation for this material "
            L"found! Building matching VertexBufferInformation (Performance Issue).");
        m_pMeshFilter->BuildVertexBuffer(sceneContext, layoutId, m_pMaterial->GetInputLayoutSize(),
                                         m_pMaterial->GetInputLayoutElements());
        // The build may have appended nothing (allocation refused).
        index = m_pMeshFilter->GetVertexBufferIndex(layoutId);
        if (index == -1)
            return;
    }
    const VertexBufferInformation& entry = m_pMeshFilter->GetVertexBufferInformation(index);
    GpuBuffer* pIndexBuffer = m_pMeshFilter->GetIndexBuffer();
    // A missing vertex or index buffer skips the draw without a message.
    if (!entry.pVertexBuffer || !pIndexBuffer)
        return;
    GpuBuffer* pVertexBuffer = entry.pVertexBuffer;
    const std::uint32_t stride = entry.VertexStride;
    const std::uint32_t offset = 0;
    pContext->IASetVertexBuffers(0, 1, &pVertexBuffer, &stride, &offset);
    // Indices are 32-bit and the mesh is drawn as a plain triangle list.
    pContext->IASetIndexBuffer(pIndexBuffer, GpuFormat::R32_UINT, 0);
    pContext->IASetPrimitiveTopology(GpuPrimitiveTopology::TriangleList);

    EffectTechnique* pTechnique = m_pMaterial->GetTechnique();
    EffectTechniqueDesc desc{};
    pTechnique->GetDesc(&desc);
    const std::uint32_t indexCount = m_pMeshFilter->GetDrawIndexCount();
    // Every pass draws the whole index range once.
    for (std::uint32_t p = 0; p < desc.Passes; ++p)
    {
        pTechnique->GetPassByIndex(p)->Apply(0, pContext);
        // Applied after the pass, so the see-through states replace the ones the pass set for this
        // draw.
        if (opacity < 1.0f && sceneContext.pModelDrawQueue)
            sceneContext.pModelDrawQueue->ApplySeeThroughStates(sceneContext, opacity);
        pContext->DrawIndexed(indexCount, 0, 0);
    }
}
