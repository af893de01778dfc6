#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ModelComponent;
struct SceneContext;

// The draw pass's opaque model draws whose order does not change the picture
// (Material::IsOrderFree), held back and drawn nearest first, so that the
// depth test turns away what lies behind before it is shaded. Models whose
// box holds the camera (a sky dome around the level) go last, where only the
// pixels nothing else covered reach their shader. A draw that depends on what
// was drawn before it flushes the queue first.
class ModelDrawQueue final
{
public:
    // distance: squared, from the camera to the model's box.
    void Add(ModelComponent* pModel, float distance, bool aroundCamera);
    // Draws what is held, in that order, and empties the queue.
    void Flush(const SceneContext& sceneContext);
    void Clear() { m_Entries.clear(); }
    std::size_t GetSize() const { return m_Entries.size(); }

private:
    struct Entry
    {
        bool AroundCamera;
        float Distance;
        std::uint32_t Order; // the tree's order, among equals
        ModelComponent* pModel;
    };
    std::vector<Entry> m_Entries;
};
