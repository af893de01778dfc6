#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class GpuBlendState;
class GpuDepthStencilState;
class ModelComponent;
struct SceneContext;

// The draw pass's opaque model draws whose order does not change the picture
// (Material::IsOrderFree), held back and drawn nearest first, so that the
// depth test turns away what lies behind before it is shaded. Models whose
// box holds the camera (a sky dome around the level) go last, where only the
// pixels nothing else covered reach their shader. A draw that depends on what
// was drawn before it flushes the queue first.
//
// Models that stand between the camera and what it keeps in sight draw
// see-through: held in a list of their own and drawn after every opaque
// draw of the pass (FlushSeeThrough), farthest first, each blended over
// what lies behind it by its opacity and without writing depth.
class ModelDrawQueue final
{
public:
    ModelDrawQueue() = default;
    ~ModelDrawQueue();
    ModelDrawQueue(const ModelDrawQueue&) = delete;
    ModelDrawQueue& operator=(const ModelDrawQueue&) = delete;

    // distance: squared, from the camera to the model's box.
    void Add(ModelComponent* pModel, float distance, bool aroundCamera);
    // Draws what is held, in that order, and empties the queue.
    void Flush(const SceneContext& sceneContext);
    void Clear()
    {
        m_Entries.clear();
        m_SeeThrough.clear();
    }
    std::size_t GetSize() const { return m_Entries.size(); }

    // opacity: below 1, what the model's pixels keep of their colour.
    void AddSeeThrough(ModelComponent* pModel, float distance, float opacity);
    void FlushSeeThrough(const SceneContext& sceneContext);
    std::size_t GetSeeThroughSize() const { return m_SeeThrough.size(); }
    // The states a see-through draw puts in place of its pass's own, made on
    // first use; null without a device that makes them.
    void ApplySeeThroughStates(const SceneContext& sceneContext, float opacity);

private:
    struct SeeThroughEntry
    {
        float Distance;
        float Opacity;
        std::uint32_t Order;
        ModelComponent* pModel;
    };
    std::vector<SeeThroughEntry> m_SeeThrough;
    GpuBlendState* m_pBlend = nullptr;
    GpuDepthStencilState* m_pDepth = nullptr;
    bool m_StatesTried = false;

    struct Entry
    {
        bool AroundCamera;
        float Distance;
        std::uint32_t Order; // the tree's order, among equals
        ModelComponent* pModel;
    };
    std::vector<Entry> m_Entries;
};
