#include "gameplay/components/GameState.h"

#include "engine/core/GameTimer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneContext.h"
#include "game/scene/FileScene.h"

GameState* GameState::s_pCurrent = nullptr;

GameState::~GameState()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void GameState::Initialize(const SceneContext& context)
{
    // Only a file scene has an editing mode; any other scene plays.
    const GameScene* pScene = m_pGameObject ? m_pGameObject->GetScene() : nullptr;
    const auto* pFileScene = dynamic_cast<const FileScene*>(pScene);
    if (pFileScene && pFileScene->IsEditingMode())
        return;
    if (!s_pCurrent)
        s_pCurrent = this;
}

void GameState::Update(const SceneContext& context)
{
    // The timer reports exactly 0 for every frame while it stands still.
    IsPaused = context.pGameTime && context.pGameTime->GetElapsed() == 0.0f;
}
