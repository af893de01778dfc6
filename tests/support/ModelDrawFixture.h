#pragma once
// Models drawn on the GPU layer into a square colour + depth target: a
// device (of the GL back end, or of the null back end for tests that read no
// pixels), a scene context with a material manager, one camera object and
// one model object at a time, and the read-back of single pixels.
#include "engine/content/ContentManager.h"
#include "engine/core/AppSettings.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "engine/scene/TransformComponent.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/GpuShaderResourceView.h"
#include "tests/support/GpuTestDevice.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class ModelDrawFixture : public ::testing::Test
{
protected:
    explicit ModelDrawFixture(std::uint32_t size, GpuDriverType driverType = GpuDriverType::Hardware)
        : m_Size(size), m_DriverType(driverType)
    {
    }

    void SetUp() override
    {
        ASSERT_EQ(GpuCreateDevice(nullptr, m_DriverType, &m_pDevice, nullptr, &m_pContext), S_OK);
        m_pTarget = std::make_unique<GpuTestTarget>(m_pDevice, m_Size, m_Size, true);
        m_pColor = m_pTarget->pTexture;
        m_pColorView = m_pTarget->pView;
        m_pDepthView = m_pTarget->pDepthView;
        AppSettings::AspectRatio = 1.0f;
        ContentManager::Initialize(m_pDevice);
        m_Context.pDevice = m_pDevice;
        m_Context.pDeviceContext = m_pContext;
        m_Context.pMaterialManager = &m_Materials;
    }

    void TearDown() override
    {
        DeleteObjects();
        ContentManager::Release();
        m_pTarget.reset();
        GpuSafeRelease(m_pContext);
        GpuSafeRelease(m_pDevice);
        AppSettings::AspectRatio = 1.7777778f;
    }

    void DeleteObjects()
    {
        delete m_pModelObject;
        m_pModelObject = nullptr;
        delete m_pCameraObject;
        m_pCameraObject = nullptr;
        m_pCamera = nullptr;
    }

    // Replaces the camera; it becomes the context's camera.
    void PlaceCamera(float x, float y, float z)
    {
        delete m_pCameraObject;
        m_pCameraObject = new GameObject();
        m_pCamera = new CameraComponent();
        m_pCameraObject->AddComponent(m_pCamera);
        m_pCameraObject->GetTransform()->Translate(x, y, z);
        m_pCameraObject->RootInitialize(m_Context);
        m_pCameraObject->RootPostInitialize(m_Context);
        m_pCameraObject->RootUpdate(m_Context);
        m_Context.pCamera = m_pCamera;
    }

    // Replaces the model object: one model of the mesh with the material id.
    ModelComponent* AddModel(const std::wstring& mesh, int materialId)
    {
        delete m_pModelObject;
        m_pModelObject = new GameObject();
        auto* pModel = new ModelComponent(mesh);
        pModel->SetMaterial(materialId);
        m_pModelObject->AddComponent(pModel);
        m_pModelObject->RootInitialize(m_Context);
        m_pModelObject->RootPostInitialize(m_Context);
        m_pModelObject->RootUpdate(m_Context);
        return pModel;
    }

    // Binds and clears the target over the whole viewport.
    void BeginFrame(const std::array<float, 4>& clear)
    {
        m_pContext->OMSetRenderTargets(1, &m_pColorView, m_pDepthView);
        GpuViewport viewport;
        viewport.Width = static_cast<float>(m_Size);
        viewport.Height = static_cast<float>(m_Size);
        m_pContext->RSSetViewports(1, &viewport);
        m_pContext->ClearRenderTargetView(m_pColorView, clear.data());
        m_pContext->ClearDepthStencilView(m_pDepthView, GPU_CLEAR_DEPTH, 1.0f, 0);
    }

    void DrawModel(const std::array<float, 4>& clear, bool postDraw)
    {
        BeginFrame(clear);
        m_pModelObject->RootDraw(m_Context);
        if (postDraw)
            m_pModelObject->RootPostDraw(m_Context);
    }

    std::array<int, 4> Pixel(float x, float y)
    {
        return m_pTarget->Pixel(m_pContext, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    }

    const std::uint32_t m_Size;
    const GpuDriverType m_DriverType;
    GpuDevice* m_pDevice = nullptr;
    GpuDeviceContext* m_pContext = nullptr;
    std::unique_ptr<GpuTestTarget> m_pTarget;
    // The target's own objects, for the tests' draws and reads.
    GpuTexture2D* m_pColor = nullptr;
    GpuRenderTargetView* m_pColorView = nullptr;
    GpuDepthStencilView* m_pDepthView = nullptr;
    MaterialManager m_Materials;
    SceneContext m_Context;
    GameObject* m_pCameraObject = nullptr;
    CameraComponent* m_pCamera = nullptr;
    GameObject* m_pModelObject = nullptr;
};
