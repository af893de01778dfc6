#pragma once
#include "engine/graphics/DebugLineVertex.h"

#include <cstdint>
#include <vector>

class Effect;
class EffectMatrixVariable;
class EffectTechnique;
class GpuBuffer;
class GpuDevice;
class GpuInputLayout;
class PhysScene;
struct SceneContext;

// World-space debug lines: a fixed grid with the three axes, plus the lines
// queued during the frame (the physics scene's debug lines). One process-wide
// switch: while disabled nothing is queued and nothing is drawn.
class DebugRenderer final
{
public:
    DebugRenderer() = delete;

    static void Initialize(GpuDevice* pDevice);
    // Releases the input layout and the vertex buffer.
    static void Release();

    static void DrawLine(XMFLOAT3 start, XMFLOAT4 startColor, XMFLOAT3 end, XMFLOAT4 endColor);
    // Every line of the scene's debug render buffer; nothing for a null scene.
    static void DrawPhysX(PhysScene* pScene);
    static XMFLOAT4 ConvertPxColor(std::uint32_t color);
    static void Draw(const SceneContext& sceneContext);

    static bool IsEnabled() { return m_IsEnabled; }
    static void SetEnabled(bool enabled) { m_IsEnabled = enabled; }
    static void ToggleEnabled() { m_IsEnabled = !m_IsEnabled; }

    // For tests: room for queued vertices, the fixed vertex count, the
    // vertices waiting for this frame, the vertex buffer and the count the
    // last Draw drew.
    static std::uint32_t GetBufferSize() { return m_BufferSize; }
    static std::uint32_t GetFixedVertexCount() { return m_FixedVertexCount; }
    static std::size_t GetQueuedVertexCount() { return m_LineList.size(); }
    static GpuBuffer* GetVertexBuffer() { return m_pVertexBuffer; }
    static std::uint32_t GetLastDrawnVertexCount() { return m_LastDrawnVertexCount; }

private:
    static void CreateFixedLineList();
    static void CreateVertexBuffer(GpuDevice* pDevice);

    static inline bool m_IsEnabled = true;
    static inline std::uint32_t m_BufferSize = 100;
    static inline std::vector<DebugLineVertex> m_FixedLineList;
    static inline std::uint32_t m_FixedVertexCount = 0;
    static inline std::vector<DebugLineVertex> m_LineList;
    static inline Effect* m_pEffect = nullptr;
    static inline EffectTechnique* m_pTechnique = nullptr;
    static inline EffectMatrixVariable* m_pWvpVariable = nullptr;
    static inline GpuInputLayout* m_pInputLayout = nullptr;
    static inline GpuBuffer* m_pVertexBuffer = nullptr;
    static inline std::uint32_t m_LastDrawnVertexCount = 0;
};
