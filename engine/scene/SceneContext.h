#pragma once

class GameTimer;
class CameraComponent;
class GpuDevice;
class GpuDeviceContext;
class InputManager;
class MaterialManager;
class ModelDrawQueue;
class RenderTargetHost;
class ShadowMapRenderer;

// What every Initialize, Update and Draw of objects, components and post
// effects receives. Nothing here is owned by the context: the scene owns the
// timer, input manager, material manager, shadow-map renderer and model
// draw queue. Any of the
// pointers may be null (no device in tests without a window; no shadow-map
// renderer yet), so users test them.
struct SceneContext
{
    GameTimer* pGameTime = nullptr;
    // The camera of this frame, refreshed from the scene's active camera.
    CameraComponent* pCamera = nullptr;
    GpuDevice* pDevice = nullptr;
    GpuDeviceContext* pDeviceContext = nullptr;
    InputManager* pInput = nullptr;
    MaterialManager* pMaterialManager = nullptr;
    ShadowMapRenderer* pShadowMapRenderer = nullptr;
    // Where opaque models put draws that may be reordered; null: they draw
    // at once, in the tree's order.
    ModelDrawQueue* pModelDrawQueue = nullptr;
    // The game that keeps the current render target; null where none runs
    // (tools, tests), and targets are bound directly.
    RenderTargetHost* pRenderTargetHost = nullptr;
};
