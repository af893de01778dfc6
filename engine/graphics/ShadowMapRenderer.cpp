/*
 * Creates the shadow-pass resources once: the shadow material and, when the scene has a device, a
 * depth-only render target the size of the application window whose depth can be read as a
 * texture.
 */
#include "engine/graphics/ShadowMapRenderer.h"

#include "engine/core/AppSettings.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShadowMapMaterial.h"
#include "engine/scene/SceneContext.h"

ShadowMapRenderer::~ShadowMapRenderer()
{
    delete m_pShadowMat;
    m_pShadowMat = nullptr;
    // The target's resources are cleaned up before deletion, and without a device there is no
    // target to clean up.
    if (m_pShadowRT)
        m_pShadowRT->CleanUp();
    delete m_pShadowRT;
    m_pShadowRT = nullptr;
}

void ShadowMapRenderer::Initialize(const SceneContext& sceneContext)
{
    if (m_IsInitialized)
        return;
    m_pShadowMat = new ShadowMapMaterial();
    m_pShadowMat->Initialize(sceneContext);
    // A scene without a device (tests without a window) has no target to bind.
    if (sceneContext.pDevice)
    {
        m_pShadowRT = new RenderTarget(sceneContext.pDevice);
        RenderTargetDesc desc;
        desc.Width = AppSettings::Width;
        desc.Height = AppSettings::Height;
        desc.EnableDepthBuffer = true;
        desc.EnableDepthSRV = true;
        desc.EnableColorBuffer = false;
        desc.EnableColorSRV = false;
        desc.GenerateMipMaps = false;
        desc.DepthFormat = GpuFormat::D32_FLOAT;
        desc.ColorFormat = GpuFormat::R8G8B8A8_UNORM;
        m_pShadowRT->Create(desc);
    }
    // This is set even without a device, so a later call that has one returns early and creates no
    // target.
    m_IsInitialized = true;
}
