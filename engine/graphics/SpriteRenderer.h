#pragma once
#include "engine/graphics/SpriteEffectBase.h"
#include "engine/graphics/SpriteVertex.h"
#include "platform/math/XMath.h"

#include <cstdint>
#include <vector>

class GpuBuffer;
class GpuDevice;
class GpuShaderResourceView;
class TextureData;
struct SceneContext;

// Screen-space images. Components queue sprites during the draw pass; Draw
// sorts them back to front (greatest depth first) and issues one draw call
// per run of sprites sharing a texture. The effect's geometry stage turns
// each point into a quad. Positions are pixels of the back buffer.
class SpriteRenderer final : private SpriteEffectBase
{
public:
    // One draw call of the last Draw: a run of sprites with one texture.
    struct Batch
    {
        std::uint32_t TextureId = 0;
        std::uint32_t Start = 0;
        std::uint32_t Count = 0;
    };

    static SpriteRenderer* GetInstance();
    // Releases the layout and both vertex buffers and deletes the renderer.
    static void DestroyInstance();
    static bool HasInstance() { return m_pInstance != nullptr; }

    SpriteRenderer(const SpriteRenderer&) = delete;
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // Loads the sprite effect, finds its variables and builds the layout.
    // Without an effect or a variable the renderer draws nothing.
    void Initialize(GpuDevice* pDevice);

    // A null texture is ignored.
    void DrawSprite(TextureData* pTexture, XMFLOAT2 position, XMFLOAT4 color = {1.0f, 1.0f, 1.0f, 1.0f},
                    XMFLOAT2 pivot = {0.0f, 0.0f}, XMFLOAT2 scale = {1.0f, 1.0f}, float rotation = 0.0f,
                    float depth = 0.0f);
    // Draws and empties the queue.
    void Draw(const SceneContext& sceneContext);
    // Sorts the queue and uploads it, growing the buffer when it is too small.
    void UpdateBuffer(const SceneContext& sceneContext);
    // Draws one texture at once (the post-processing chain's final copy). The
    // one-vertex buffer is rewritten only when the vertex changes.
    void DrawImmediate(const SceneContext& sceneContext, GpuShaderResourceView* pShaderResourceView, XMFLOAT2 position,
                       XMFLOAT4 color, XMFLOAT2 pivot, XMFLOAT2 scale, float rotation);

    bool CanDraw() const { return m_pTechnique != nullptr && m_pInputLayout != nullptr; }
    const std::vector<SpriteVertex>& GetQueue() const { return m_Sprites; }
    const std::vector<TextureData*>& GetTextures() const { return m_Textures; }
    const std::vector<Batch>& GetLastBatches() const { return m_LastBatches; }
    // Bytes of the sprite vertex buffer; 0 while there is none.
    std::uint32_t GetBufferByteWidth() const;
    // How often the immediate vertex was written to its buffer.
    std::uint32_t GetImmediateUploadCount() const { return m_ImmediateUploads; }
    const XMFLOAT4X4& GetTransform() const { return m_Transform; }

    static constexpr std::uint32_t VertexStride = sizeof(SpriteVertex);

private:
    SpriteRenderer() = default;
    ~SpriteRenderer();

    void ApplyAndDraw(GpuShaderResourceView* pView, XMFLOAT2 textureSize, const SceneContext& sceneContext,
                      std::uint32_t count, std::uint32_t start);
    GpuDevice* DeviceOf(const SceneContext& sceneContext) const;

    static inline SpriteRenderer* m_pInstance = nullptr;

    std::vector<SpriteVertex> m_Sprites;
    std::vector<TextureData*> m_Textures;
    std::vector<Batch> m_LastBatches;
    GpuBuffer* m_pVertexBuffer = nullptr;
    GpuBuffer* m_pImmediateVertexBuffer = nullptr;
    SpriteVertex m_LastImmediateVertex{};
    std::uint32_t m_ImmediateUploads = 0;
};
