/*
 * Runs the file scene's update, then the host's play frame.
 */
#include "editor/PlayScene.h"

#include "editor/EditorHost.h"

void PlayScene::Update()
{
    FileScene::Update();
    m_Host.PlayFrame();
}
