#pragma once
#include "game/scene/FileScene.h"

class EditorHost;

// The level played from the editor: a file scene as the game's, reading the
// edited level's text in place of its file; the host draws its play bar in
// the scene's Update.
class PlayScene final : public FileScene
{
public:
    static constexpr const wchar_t* SceneName = L"PlayScene";

    explicit PlayScene(EditorHost& host) : FileScene(SceneName, ""), m_Host(host) {}

protected:
    void Update() override;

private:
    EditorHost& m_Host;
};
