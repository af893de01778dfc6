#include "gameplay/events/EventLoadScene.h"

#include "gameplay/components/OwnerScene.h"

void EventLoadScene::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    // An owner outside any file scene (not attached yet) has nothing to ask.
    if (FileScene* pScene = OwnerFileScene(*this))
        pScene->RequestLoadScene(SceneName);
    RunChain(ChainEvent);
}
