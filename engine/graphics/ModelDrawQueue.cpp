#include "engine/graphics/ModelDrawQueue.h"

#include "engine/graphics/ModelComponent.h"

#include <algorithm>

void ModelDrawQueue::Add(ModelComponent* pModel, float distance, bool aroundCamera)
{
    m_Entries.push_back(
        {aroundCamera, aroundCamera ? 0.0f : distance, static_cast<std::uint32_t>(m_Entries.size()), pModel});
}

void ModelDrawQueue::Flush(const SceneContext& sceneContext)
{
    if (m_Entries.empty())
        return;
    std::sort(m_Entries.begin(), m_Entries.end(),
              [](const Entry& a, const Entry& b)
              {
                  if (a.AroundCamera != b.AroundCamera)
                      return b.AroundCamera;
                  if (a.Distance != b.Distance)
                      return a.Distance < b.Distance;
                  return a.Order < b.Order;
              });
    for (const Entry& entry : m_Entries)
        entry.pModel->DrawQueued(sceneContext);
    m_Entries.clear();
}
