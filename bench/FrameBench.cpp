// A frame as the game runs it (TarnwickGame::GameLoop on a level of N model
// boxes: clear, scene update, shadow-map clear, N model draws, Present)
// against the same GL work issued straight to GL: the shadow map and the
// back buffer cleared, the N boxes drawn with an equivalent program (the
// world-view-projection worked out per box and frame, as the engine does),
// the flipped blit to the window and the swap. Both run in the same context
// and take turns. Goal: the frame of 1,000 model draws within 1.2x raw GL.
// The main thread's CPU time is the engine's own work plus the driver's
// front end; the process time adds llvmpipe's rasteriser threads.
//
//   build/tests/bench/bench_frame [--rounds N] [--sizes 0,100,1000] [--frames K] [--quick]
// (under a display, or offscreen when DISPLAY is unset)
#include "bench/BenchLevel.h"
#include "bench/BenchSides.h"
#include "bench/RawGl.h"
#include "engine/content/MeshFilter.h"
#include "engine/content/TextureData.h"
#include "engine/content/VertexSemantic.h"
#include "engine/core/Logger.h"
#include "engine/graphics/DiffuseMaterial.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MaterialManager.h"
#include "engine/graphics/ModelComponent.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/ShadowMapRenderer.h"
#include "engine/scene/CameraComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TransformComponent.h"
#include "platform/gpu/GpuDeviceContext.h"
#include "platform/gpu/GpuInternal.h"
#include "platform/gpu/GpuReadBack.h"
#include "platform/gpu/VertexInputLocations.h"
#include "platform/math/XMath.h"
#include "platform/strings/WideString.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <epoxy/gl.h>
#include <vector>

namespace
{
// Handed to the logger as its message box presenter; it does nothing, so no box is shown during a
// benchmark run.
void IgnoreBox(const std::wstring&, const std::wstring&) {}

// The level's GL work without the engine: built from the objects the engine
// loaded (the same buffers, texture and targets).
class RawFrame
{
public:
    // Collects every root with a model component that has a mesh filter, plus each one's diffuse
    // texture name, or 0 when the material is not diffuse or has no texture. The sample is the
    // first model with a nonzero material id, or else the first model. Its mesh alone sets up the
    // vertex array and index count, so every model is drawn with the sample's mesh.
    RawFrame(MainGame& game, FileScene& scene) : m_Game(game), m_Scene(scene)
    {
        const SceneContext& context = scene.GetSceneContext();
        for (GameObject* pRoot : scene.GetRoots())
            if (ModelComponent* pModel = pRoot->GetComponent<ModelComponent>(); pModel && pModel->GetMeshFilter())
            {
                m_Models.push_back(pModel);
                const auto* pDiffuse = dynamic_cast<const DiffuseMaterial*>(pModel->GetMaterial());
                const TextureData* pTexture = pDiffuse ? pDiffuse->GetDiffuseTexture() : nullptr;
                m_Textures.push_back(pTexture ? GpuInternal::NativeOf(pTexture->GetShaderResourceView()) : 0);
                if (!m_pSample && pModel->GetMaterialId() != 0)
                    m_pSample = pModel;
            }
        if (!m_pSample && !m_Models.empty())
            m_pSample = m_Models.front();
        m_Program = RawProgram();
        m_uWorld = glGetUniformLocation(m_Program, "uWorld");
        m_uWvp = glGetUniformLocation(m_Program, "uWorldViewProj");
        // The light direction is set once on the program. Each component is about 1/√3, so the
        // vector has unit length.
        glProgramUniform3f(m_Program, glGetUniformLocation(m_Program, "uLight"), -0.577f, -0.577f, 0.577f);
        glCreateVertexArrays(1, &m_Vao);
        glCreateSamplers(1, &m_Sampler);
        // Trilinear filtering with repeat wrapping, bound to unit 0 in every raw frame.
        glSamplerParameteri(m_Sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(m_Sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(m_Sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
        RenderTarget* pBack = game.GetDefaultRenderTarget();
        glCreateFramebuffers(1, &m_BackFbo);
        // The raw frame renders into the engine's own default target textures, so reading that
        // colour texture afterwards shows either side's picture.
        glNamedFramebufferTexture(m_BackFbo, GL_COLOR_ATTACHMENT0, GpuInternal::NativeOf(pBack->GetColorTexture()), 0);
        glNamedFramebufferTexture(m_BackFbo, GL_DEPTH_ATTACHMENT, GpuInternal::NativeOf(pBack->GetDepthTexture()), 0);
        // The shadow framebuffer exists only when the scene has a shadow map renderer with a map;
        // otherwise m_ShadowFbo stays 0, and Frame and the destructor skip it.
        if (context.pShadowMapRenderer && context.pShadowMapRenderer->GetShadowMap())
        {
            glCreateFramebuffers(1, &m_ShadowFbo);
            glNamedFramebufferTexture(
                m_ShadowFbo, GL_DEPTH_ATTACHMENT,
                GpuInternal::NativeOf(context.pShadowMapRenderer->GetShadowMap()->GetDepthTexture()), 0);
        }
        // On either early return m_IndexCount stays 0, so Frame draws no boxes and DrawCount
        // reports 0, though the clears, blit and swap still run.
        if (!m_pSample)
            return;
        MeshFilter* pMesh = m_pSample->GetMeshFilter();
        Material* pMaterial = m_pSample->GetMaterial();
        const int index = pMaterial ? pMesh->GetVertexBufferIndex(pMaterial->GetInputLayoutID()) : -1;
        if (index < 0)
            return;
        const VertexBufferInformation& info = pMesh->GetVertexBufferInformation(index);
        std::uint32_t offset = 0;
        // Attributes are packed in the material's element order, and the offset grows by each
        // element's byte Size even for semantics not mapped here. For example, 12-byte POSITION,
        // NORMAL and 8-byte TEXCOORD give offsets 0, 12 and 24, with Size/4 floats each.
        for (const InputLayoutElement& element : pMaterial->GetInputLayoutElements())
        {
            const char* semantic = element.Semantic == VertexSemantic::POSITION   ? "POSITION"
                                   : element.Semantic == VertexSemantic::NORMAL   ? "NORMAL"
                                   : element.Semantic == VertexSemantic::TEXCOORD ? "TEXCOORD"
                                                                                  : nullptr;
            if (semantic)
            {
                const auto location = static_cast<GLuint>(GpuVertexInputLocation(semantic, element.SemanticIndex));
                glEnableVertexArrayAttrib(m_Vao, location);
                glVertexArrayAttribFormat(m_Vao, location, static_cast<GLint>(element.Size / 4), GL_FLOAT, GL_FALSE,
                                          offset);
                glVertexArrayAttribBinding(m_Vao, location, 0);
            }
            offset += element.Size;
        }
        // All attributes read binding point 0 with the mesh's vertex stride, and indices come from
        // the mesh's index buffer.
        glVertexArrayVertexBuffer(m_Vao, 0, GpuInternal::NativeOf(info.pVertexBuffer), 0,
                                  static_cast<GLsizei>(info.VertexStride));
        glVertexArrayElementBuffer(m_Vao, GpuInternal::NativeOf(pMesh->GetIndexBuffer()));
        m_IndexCount = static_cast<GLsizei>(pMesh->GetDrawIndexCount());
    }
    ~RawFrame()
    {
        glDeleteProgram(m_Program);
        glDeleteVertexArrays(1, &m_Vao);
        glDeleteSamplers(1, &m_Sampler);
        glDeleteFramebuffers(1, &m_BackFbo);
        if (m_ShadowFbo)
            glDeleteFramebuffers(1, &m_ShadowFbo);
    }
    RawFrame(const RawFrame&) = delete;
    RawFrame& operator=(const RawFrame&) = delete;

    // GL state is set in full each frame because the engine's frames run between turns and leave
    // their own state behind.
    void Frame()
    {
        const float one = 1.0f;
        const float clear[4] = {0.392157f, 0.584314f, 0.929412f, 1.0f};
        if (m_ShadowFbo)
            glClearNamedFramebufferfv(m_ShadowFbo, GL_DEPTH, 0, &one);
        glBindFramebuffer(GL_FRAMEBUFFER, m_BackFbo);
        glViewport(0, 0, AppSettings::Width, AppSettings::Height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glClearNamedFramebufferfv(m_BackFbo, GL_COLOR, 0, clear);
        glClearNamedFramebufferfv(m_BackFbo, GL_DEPTH, 0, &one);
        glUseProgram(m_Program);
        glBindVertexArray(m_Vao);
        glBindSampler(0, m_Sampler);
        // ~0u is not a texture name that could be bound, so the first model always binds its
        // texture, including name 0.
        GLuint bound = ~0u;
        const CameraComponent* pCamera = m_Scene.GetSceneContext().pCamera;
        // Without a camera the view-projection is identity, so each box's wvp equals its world
        // matrix.
        const XMMATRIX viewProjection = pCamera ? XMLoadFloat4x4(&pCamera->GetViewProjection()) : XMMatrixIdentity();
        if (m_IndexCount > 0)
            for (std::size_t i = 0; i < m_Models.size(); ++i)
            {
                // The texture of each box's material, bound when it changes.
                if (m_Textures[i] != bound)
                    glBindTextureUnit(0, bound = m_Textures[i]);
                const XMFLOAT4X4& world = m_Models[i]->GetGameObject()->GetTransform()->GetWorld();
                XMFLOAT4X4 wvp;
                // As in the engine, the product is recomputed for every box on every frame rather
                // than cached.
                XMStoreFloat4x4(&wvp, XMLoadFloat4x4(&world) * viewProjection);
                // Row-major matrices for row vectors: read column by column,
                // GL sees their transpose, the matrix for column vectors.
                glUniformMatrix4fv(m_uWorld, 1, GL_FALSE, &world.m[0][0]);
                glUniformMatrix4fv(m_uWvp, 1, GL_FALSE, &wvp.m[0][0]);
                glDrawElements(GL_TRIANGLES, m_IndexCount, GL_UNSIGNED_INT, nullptr);
            }
        auto* pWindow = static_cast<SDL_Window*>(m_Game.GetWindowHandle()->SdlWindow());
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(pWindow, &width, &height);
        // As the swap chain presents: the bytes copied as they are, flipped.
        glDisable(GL_FRAMEBUFFER_SRGB);
        // The destination rectangle runs from y = height to 0, which flips the picture, and it
        // spans the drawable size, so the blit scales if that differs from the settings' size.
        glBlitNamedFramebuffer(m_BackFbo, 0, 0, 0, AppSettings::Width, AppSettings::Height, 0, height, width, 0,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glEnable(GL_FRAMEBUFFER_SRGB);
        SDL_GL_SwapWindow(pWindow);
        // Under SDL's offscreen video driver, glFinish makes the frame's GL work complete inside
        // this call.
        if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "offscreen") == 0)
            glFinish();
        GpuInternal::InvalidateState(m_Game.GetDeviceContext()); // GL was changed behind the engine's context
    }

    // This is the number of boxes the raw side actually draws: 0 when no vertex layout could be
    // built.
    std::size_t DrawCount() const { return m_IndexCount > 0 ? m_Models.size() : 0; }

private:
    MainGame& m_Game;
    FileScene& m_Scene;
    std::vector<const ModelComponent*> m_Models;
    std::vector<GLuint> m_Textures;
    const ModelComponent* m_pSample = nullptr;
    GLuint m_Program = 0, m_Vao = 0, m_Sampler = 0, m_BackFbo = 0, m_ShadowFbo = 0;
    GLint m_uWorld = -1, m_uWvp = -1;
    GLsizei m_IndexCount = 0;
};

// The level is loaded and warmed up before RawFrame is built, because RawFrame reads the loaded
// scene's models, textures and targets. Both sides are then read back once from the same colour
// texture, and only after that are they timed in turns.
void CompareFrames(bench::BenchHost& host, const std::string& level, int boxes, int rounds, int frames)
{
    FileScene* pScene = bench::BenchHost::Scene();
    pScene->LoadSceneNow(WidenBytes(level));
    MainGame& game = host.Game();
    for (int i = 0; i < 3; ++i) // llvmpipe compiles each program at its first draw
        game.GameLoop();
    RawFrame raw(game, *pScene);
    // Both sides must draw the same picture: compared once, pixel by pixel.
    std::vector<std::uint8_t> enginePixels, rawPixels;
    GpuTexture2D* pBack = game.GetDefaultRenderTarget()->GetColorTexture();
    game.GameLoop();
    GpuReadTexture(game.GetDeviceContext(), pBack, 0, 0, enginePixels);
    raw.Frame();
    GpuReadTexture(game.GetDeviceContext(), pBack, 0, 0, rawPixels);
    std::size_t covered = 0, differing = 0;
    for (std::size_t i = 0; i + 3 < enginePixels.size() && i + 3 < rawPixels.size(); i += 4)
    {
        // A pixel counts as covered when it differs from the raw side's clear colour in bytes:
        // 0.392157×255 ≈ 100, 0.584314×255 ≈ 149 and 0.929412×255 ≈ 237.
        covered += (enginePixels[i] != 100 || enginePixels[i + 1] != 149 || enginePixels[i + 2] != 237) ? 1 : 0;
        int diff = 0;
        for (int c = 0; c < 3; ++c)
            diff = std::max(diff, std::abs(enginePixels[i + c] - rawPixels[i + c]));
        differing += diff > 8 ? 1 : 0;
    }
    std::printf("\n  pictures: %zu of %zu pixels drawn by the engine, %zu differ from the raw side's\n", covered,
                enginePixels.size() / 4, differing);
    bench::Comparison comparison("frame, " + std::to_string(boxes) + " model boxes (" +
                                     std::to_string(raw.DrawCount()) + " raw draws), " + std::to_string(frames) +
                                     " frames per run",
                                 rounds, frames, "frame");
    comparison.Side("engine (GameLoop)",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        for (int i = 0; i < frames; ++i)
                            game.GameLoop();
                        // glFinish after the K frames puts the last queued GPU work inside the
                        // side's time.
                        glFinish();
                        watch.Stop();
                    });
    comparison.Side("raw GL",
                    [&](bench::Stopwatch& watch)
                    {
                        watch.Start();
                        for (int i = 0; i < frames; ++i)
                            raw.Frame();
                        glFinish();
                        watch.Stop();
                    });
    comparison.Run();
    comparison.Print();
}
}

int main(int argc, char** argv)
{
    // The logger is set up before anything that might log, and it is released only after the host
    // has been destroyed.
    Logger::Initialize();
    Logger::SetMessageBoxPresenter(&IgnoreBox);
    const bool quick = bench::Quick(argc, argv);
    // With --quick the defaults drop from 7 rounds and 20 frames per run to 2 and 5.
    const int rounds = bench::Rounds(argc, argv, quick ? 2 : 7);
    const int frames = bench::Frames(argc, argv, quick ? 5 : 20, 1);
    {
        // The inner block destroys the host and the temporary folder before Logger::Release runs.
        bench::TempFolder folder;
        bench::BenchHost host(folder);
        for (int boxes : bench::Sizes(argc, argv, {0, 100, 1000}, 100))
        {
            bench::LevelOptions options;
            options.Boxes = boxes;
            options.Physics = false;
            options.ColorModels = false;
            CompareFrames(host, bench::WriteBoxLevel(folder, "frame" + std::to_string(boxes), options), boxes, rounds,
                          frames);
        }
        // The last level's scene is unloaded while the host still exists.
        bench::BenchHost::Scene()->Unload();
    }
    Logger::Release();
    return 0;
}
