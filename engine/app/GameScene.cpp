#include "engine/app/GameScene.h"

#include "engine/app/SceneManager.h"
#include "engine/app/TarnwickGame.h"
#include "engine/content/ContentPath.h"
#include "engine/core/GameTimer.h"
#include "engine/core/InputManager.h"
#include "engine/graphics/DebugRenderer.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelDrawQueue.h"
#include "engine/graphics/PostScreenCopy.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShadowMapRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextRenderer.h"
#include "engine/physics/PhysxProxy.h"
#include "engine/scene/BaseComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/FreeCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "engine/sound/SoundManager.h"
#include "platform/gpu/GpuDeviceContext.h"

#include <algorithm>

namespace
{
GameTimer::CounterSource g_TimerSource = nullptr;
std::int64_t g_TimerFrequency = 1;
}

GameScene::TimerSourceOverride::TimerSourceOverride(GameTimer::CounterSource source, std::int64_t frequency)
    : m_PreviousSource(g_TimerSource), m_PreviousFrequency(g_TimerFrequency)
{
    g_TimerSource = source;
    g_TimerFrequency = frequency > 0 ? frequency : 1;
}

GameScene::TimerSourceOverride::~TimerSourceOverride()
{
    g_TimerSource = m_PreviousSource;
    g_TimerFrequency = m_PreviousFrequency;
}

GameScene::GameScene(std::wstring name) : SceneGraph(this), m_SceneName(std::move(name)) {}

GameScene::~GameScene()
{
    delete m_SceneContext.pGameTime;
    m_SceneContext.pGameTime = nullptr;
    delete m_SceneContext.pInput;
    m_SceneContext.pInput = nullptr;
    // Every material, then the material manager (before the roots: model
    // destructors never touch their material).
    delete m_SceneContext.pMaterialManager;
    m_SceneContext.pMaterialManager = nullptr;
    // The shadow-map renderer with its material and target.
    delete m_SceneContext.pShadowMapRenderer;
    m_SceneContext.pShadowMapRenderer = nullptr;
    delete m_SceneContext.pModelDrawQueue;
    m_SceneContext.pModelDrawQueue = nullptr;

    // Queued objects are still in the tree, which deletes them; they must
    // not reach back into the queue while it goes.
    for (GameObject* pObject : m_pDeletionQueue)
        pObject->m_pQueuedIn = nullptr;
    m_pDeletionQueue.clear();
    m_pDefaultCamera = nullptr;
    m_pActiveCamera = nullptr;
    m_SceneContext.pCamera = nullptr;
    std::vector<GameObject*> roots;
    roots.swap(m_pRoots);
    for (GameObject* pRoot : roots)
    {
        pRoot->m_pScene = nullptr;
        delete pRoot;
    }
    // The physics proxy goes after the roots, so their components still
    // reach the physics scene while they are destroyed.
    delete m_pPhysxProxy;
    m_pPhysxProxy = nullptr;
    DeletePostProcessingEffects();
    delete m_pScreenCopy;
    m_pScreenCopy = nullptr;
}

void GameScene::SetActiveCamera(CameraComponent* pCamera)
{
    // The previous camera may have been deleted with its object (a level
    // reload deletes every named root first): ask the registry before
    // touching it.
    if (m_pActiveCamera && ReferenceType<BaseComponent>::IsRegistered(m_pActiveCamera))
        m_pActiveCamera->SetActive(false);
    // Gameplay may even have removed the free camera.
    if (m_pDefaultCamera && !ReferenceType<BaseComponent>::IsRegistered(m_pDefaultCamera))
        m_pDefaultCamera = nullptr;
    if (!pCamera)
        pCamera = m_pDefaultCamera;
    m_pActiveCamera = pCamera;
    if (m_pActiveCamera)
        m_pActiveCamera->SetActive(true);
    m_SceneContext.pCamera = m_pActiveCamera;
}

void GameScene::ValidateActiveCamera()
{
    if (!m_pActiveCamera || ReferenceType<BaseComponent>::IsRegistered(m_pActiveCamera))
        return;
    m_pActiveCamera = nullptr;
    m_SceneContext.pCamera = nullptr;
    SetActiveCamera(nullptr);
}

void GameScene::RootInitialize(GpuDevice* pDevice, GpuDeviceContext* pDeviceContext)
{
    if (m_IsInitialized)
        return;

    // 1. The default camera, attached before the context has a device.
    FreeCamera* pFreeCamera = new FreeCamera();
    if (pFreeCamera->GetTransform()->CheckConstraints())
        pFreeCamera->GetTransform()->Translate(0, 50, -80);
    AddChild(pFreeCamera);
    // 2.
    m_pDefaultCamera = pFreeCamera->GetComponent<CameraComponent>();
    m_pActiveCamera = m_pDefaultCamera;
    m_SceneContext.pCamera = m_pDefaultCamera;
    // 3. Stopped until a switch or the window's activation starts it.
    m_SceneContext.pGameTime = g_TimerSource ? new GameTimer(g_TimerSource, g_TimerFrequency) : new GameTimer();
    m_SceneContext.pGameTime->Reset();
    m_SceneContext.pGameTime->Stop();
    // 4.
    m_SceneContext.pInput = new InputManager();
    // 5.
    m_SceneContext.pMaterialManager = new MaterialManager();
    // 6.
    m_SceneContext.pDevice = pDevice;
    m_SceneContext.pDeviceContext = pDeviceContext;
    m_SceneContext.pRenderTargetHost = SceneManager::GetInstance()->GetGame();
    m_SceneContext.pShadowMapRenderer = new ShadowMapRenderer();
    m_SceneContext.pShadowMapRenderer->Initialize(m_SceneContext);
    m_SceneContext.pModelDrawQueue = new ModelDrawQueue();
    // 7.
    m_pPhysxProxy = new PhysxProxy();
    m_pPhysxProxy->Initialize(this);
    // 8.
    Initialize();
    // 9. Objects already initialised (the free camera) are skipped.
    for (std::size_t i = 0, end = m_pRoots.size(); i < end && i < m_pRoots.size(); ++i)
        m_pRoots[i]->RootInitialize(m_SceneContext);
    // 10. Effects listed by the subclass's Initialize; initialising twice
    //     does nothing.
    for (std::size_t i = 0; i < m_pPostProcessingEffects.size(); ++i)
        m_pPostProcessingEffects[i]->Initialize(m_SceneContext);
    m_IsInitialized = true;
}

void GameScene::RootUpdate()
{
    // 1, 2.
    if (m_SceneContext.pGameTime)
        m_SceneContext.pGameTime->Update();
    if (m_SceneContext.pInput)
        m_SceneContext.pInput->Update();

    // 3. Deleting an object also takes its queued descendants out of the
    //    queue (their destructors do), so nothing is deleted twice.
    while (!m_pDeletionQueue.empty())
    {
        GameObject* pObject = m_pDeletionQueue.front();
        m_pDeletionQueue.erase(m_pDeletionQueue.begin());
        pObject->m_pQueuedIn = nullptr;
        pObject->Detach();
        delete pObject;
    }
    ValidateActiveCamera();

    // 4, 5.
    Update();
    ValidateActiveCamera();
    m_SceneContext.pCamera = m_pActiveCamera;

    // 6. Created on first use when the application has not made it yet.
    SoundManager::GetInstance()->Update();

    // 7.
    UpdateRoots();

    // 8. Unstable on purpose: equal indices have no promised order.
    std::sort(m_pPostProcessingEffects.begin(), m_pPostProcessingEffects.end(),
              [](const IPostProcessingMaterial* a, const IPostProcessingMaterial* b)
              { return a->GetRenderIndex() < b->GetRenderIndex(); });
    // 9.
    if (m_pPhysxProxy)
        m_pPhysxProxy->Update(m_SceneContext);
}

void GameScene::UpdateRoots()
{
    // Components that install their mesh every frame (a ColorModel does) ask
    // about the same few files thousands of times: once per path and frame
    // is enough.
    const FileCheckScope fileChecks;
    for (std::size_t i = 0, end = m_pRoots.size(); i < end && i < m_pRoots.size(); ++i)
        if (m_pRoots[i]->IsActive())
            m_pRoots[i]->RootUpdate(m_SceneContext);
}

void GameScene::RootDraw()
{
    // 1. The shadow map, sampled through slot 1 last frame, is about to be
    //    a render target again.
    if (m_SceneContext.pDeviceContext)
    {
        GpuShaderResourceView* const pNone = nullptr;
        m_SceneContext.pDeviceContext->PSSetShaderResources(1, 1, &pNone);
    }

    // 2. Shadow pass: the shadow-map renderer's target bound and cleared
    //    (nothing draws into it yet, but the frame keeps it fresh), then the
    //    components of every active root.
    TarnwickGame* pGame = SceneManager::GetInstance()->GetGame();
    if (m_SceneContext.pShadowMapRenderer)
        if (RenderTarget* pShadowMap = m_SceneContext.pShadowMapRenderer->GetShadowMap())
        {
            if (pGame)
                pGame->SetRenderTarget(pShadowMap);
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            pShadowMap->Clear(m_SceneContext.pDeviceContext, white);
        }
    for (std::size_t i = 0, end = m_pRoots.size(); i < end && i < m_pRoots.size(); ++i)
        if (m_pRoots[i]->IsActive())
            m_pRoots[i]->RootDrawShadowMap(m_SceneContext);

    // 3. The application's default target (none in tests without a window);
    //    with post effects to follow, the scene image, cleared as the default
    //    target was, so that the chain's last effect can draw onto the latter.
    if (pGame)
    {
        const bool postEffects =
            std::any_of(m_pPostProcessingEffects.begin(), m_pPostProcessingEffects.end(),
                        [](const IPostProcessingMaterial* pEffect) { return pEffect->IsEnabled(); });
        pGame->SetRenderTarget(postEffects ? pGame->GetSceneImage() : nullptr);
        if (pGame->GetRenderTarget() != pGame->GetDefaultRenderTarget())
            pGame->ClearRenderTarget();
    }

    // 4, 5, 6. All Draw work of the tree precedes all PostDraw work.
    Draw();
    for (std::size_t i = 0, end = m_pRoots.size(); i < end && i < m_pRoots.size(); ++i)
        if (m_pRoots[i]->IsActive())
            m_pRoots[i]->RootDraw(m_SceneContext);
    // The opaque draws the models held back, nearest first; then what stands
    // in the camera's sight of its subject, see-through over all of them.
    if (m_SceneContext.pModelDrawQueue)
    {
        m_SceneContext.pModelDrawQueue->Flush(m_SceneContext);
        m_SceneContext.pModelDrawQueue->FlushSeeThrough(m_SceneContext);
    }
    for (std::size_t i = 0, end = m_pRoots.size(); i < end && i < m_pRoots.size(); ++i)
        if (m_pRoots[i]->IsActive())
            m_pRoots[i]->RootPostDraw(m_SceneContext);

    // 7. The physics lines; DrawLine tests the enabled flag for each one.
    if (m_pPhysxProxy && m_pPhysxProxy->GetPhysicsDebugDrawing() && DebugRenderer::IsEnabled())
        DebugRenderer::DrawPhysX(m_pPhysxProxy->GetPhysxScene());
    // 8. Debug lines, then the sprite and text renderers.
    DebugRenderer::Draw(m_SceneContext);
    SpriteRenderer::GetInstance()->Draw(m_SceneContext);
    TextRenderer::GetInstance()->Draw(m_SceneContext);
    // 9.
    DrawPostProcessing();

    // 10.
    PostDraw();
}

void GameScene::AddPostProcessingEffect(IPostProcessingMaterial* pEffect)
{
    if (!pEffect || std::find(m_pPostProcessingEffects.begin(), m_pPostProcessingEffects.end(), pEffect) !=
                        m_pPostProcessingEffects.end())
        return;
    m_pPostProcessingEffects.push_back(pEffect);
    pEffect->Initialize(m_SceneContext);
}

void GameScene::RemovePostProcessingEffect(IPostProcessingMaterial* pEffect)
{
    const auto it = std::find(m_pPostProcessingEffects.begin(), m_pPostProcessingEffects.end(), pEffect);
    if (it != m_pPostProcessingEffects.end())
        m_pPostProcessingEffects.erase(it);
}

void GameScene::DeletePostProcessingEffects()
{
    std::vector<IPostProcessingMaterial*> effects;
    effects.swap(m_pPostProcessingEffects);
    for (IPostProcessingMaterial* pEffect : effects)
        delete pEffect;
}

void GameScene::DrawPostProcessing()
{
    if (m_pPostProcessingEffects.empty())
        return;
    TarnwickGame* pGame = SceneManager::GetInstance()->GetGame();
    // The chain reads the image the scene was drawn into and ends on the
    // default target.
    RenderTarget* const pInitial = pGame ? pGame->GetRenderTarget() : nullptr;
    RenderTarget* const pOutput = pGame ? pGame->GetDefaultRenderTarget() : nullptr;
    std::size_t last = m_pPostProcessingEffects.size();
    for (std::size_t i = 0; i < m_pPostProcessingEffects.size(); ++i)
        if (m_pPostProcessingEffects[i]->IsEnabled())
            last = i;
    RenderTarget* pPrevious = pInitial;
    IPostProcessingMaterial::Scale scale;
    for (std::size_t i = 0, end = m_pPostProcessingEffects.size(); i < end; ++i)
    {
        IPostProcessingMaterial* pEffect = m_pPostProcessingEffects[i];
        if (!pEffect->IsEnabled())
            continue;
        // The last one draws onto the default target where it can.
        if (i == last && pOutput && pEffect->DrawAsLast(m_SceneContext, pPrevious, pOutput))
        {
            pPrevious = pOutput;
            break;
        }
        pEffect->Draw(m_SceneContext, pPrevious);
        // An effect without an image (its effect file failed) passes the
        // previous one on instead of handing the next one nothing.
        if (RenderTarget* pTarget = pEffect->GetRenderTarget())
        {
            pPrevious = pTarget;
            scale = pEffect->GetScale();
        }
    }
    if (!m_SceneContext.pDeviceContext)
        return;
    // No image of the chain stays bound for reading: the next frame draws
    // into them.
    GpuShaderResourceView* const pNone = nullptr;
    m_SceneContext.pDeviceContext->PSSetShaderResources(0, 1, &pNone);
    if (pGame)
        pGame->SetRenderTarget(pOutput);
    if (pPrevious == (pOutput ? pOutput : pInitial) || !pPrevious)
        return;
    SpriteRenderer* pSprites = SpriteRenderer::GetInstance();
    if (pSprites->CanDraw())
    {
        pSprites->DrawImmediate(m_SceneContext, pPrevious->GetShaderResourceView(), XMFLOAT2{0.0f, 0.0f},
                                XMFLOAT4{1.0f, 1.0f, 1.0f, 1.0f}, XMFLOAT2{0.0f, 0.0f},
                                XMFLOAT2{1.0f / scale.x, 1.0f / scale.y}, 0.0f);
        return;
    }
    // Without the sprite effect the image still reaches the screen.
    if (!m_pScreenCopy)
    {
        m_pScreenCopy = new PostScreenCopy();
        m_pScreenCopy->Initialize(m_SceneContext);
    }
    m_pScreenCopy->DrawOnto(m_SceneContext, pPrevious, scale);
}
