#pragma once

class RenderTarget;
class ShadowMapMaterial;
struct SceneContext;

// A scene's shadow pass: the depth-only material and a window-sized depth
// target, which the frame binds and clears before the objects' shadow draws.
class ShadowMapRenderer final
{
public:
    ShadowMapRenderer() = default;
    ~ShadowMapRenderer();
    ShadowMapRenderer(const ShadowMapRenderer&) = delete;
    ShadowMapRenderer& operator=(const ShadowMapRenderer&) = delete;

    // Once per renderer.
    void Initialize(const SceneContext& sceneContext);

    bool IsInitialized() const { return m_IsInitialized; }
    ShadowMapMaterial* GetMaterial() const { return m_pShadowMat; }
    // Null until initialised, or without a device.
    RenderTarget* GetShadowMap() const { return m_pShadowRT; }

private:
    ShadowMapMaterial* m_pShadowMat = nullptr;
    RenderTarget* m_pShadowRT = nullptr;
    bool m_IsInitialized = false;
};
