#include "gameplay/events/EventLoadScene.h"

#include "engine/core/FileReport.h"
#include "engine/core/Logger.h"
#include "game/scene/SceneDocument.h"
#include "gameplay/components/OwnerScene.h"
#include "platform/strings/WideString.h"

void EventLoadScene::Activate()
{
    Activation activation(*this);
    if (!activation)
        return;
    // An owner outside any file scene (not attached yet) has nothing to ask.
    if (FileScene* pScene = OwnerFileScene(*this))
    {
        // Checked before the request, which would unload the level: one that
        // cannot be read leaves the level running, said once per load.
        const std::string problem = SceneDocument::FileProblem(NarrowBytes(SceneName));
        if (problem.empty())
            pScene->RequestLoadScene(SceneName);
        else
        {
            const FileReport report("level", SceneName);
            Logger::LogWarning(L"EventLoadScene> Level " + SceneName + L" is not loaded (" + WidenBytes(problem) +
                               L"): the current level goes on");
        }
    }
    RunChain(ChainEvent);
}
