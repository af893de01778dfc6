#pragma once
#include "game/editor/EditingScene.h"

#include <string>

class EditorHost;

// The scene a level is edited in. It reads levels only when the host asks
// (never on its own activation), its timer stands still, and its objects are
// not run: each frame the inspectors update (the transforms' world values
// among them) and the engine's models and cameras, so the level draws as
// the game draws it, but nothing of the gameplay moves, spawns or captures
// the mouse. The host draws its panels in the scene's Update.
class HostScene final : public EditingScene
{
public:
    static constexpr const wchar_t* SceneName = L"EditorScene";

    // The level's first text is set (SetSceneText) before the scene is
    // added to the manager, whose initialisation reads it.
    explicit HostScene(EditorHost& host);

    // The level replaced by text (read from path; "" for a new level).
    // Returns the index of the first root the read made.
    std::size_t LoadLevel(const std::string& path, const std::string& text);
    // Roots that came before the level's: its first root at Initialize.
    std::size_t GetFirstLevelRoot() const { return m_FirstLevelRoot; }

protected:
    void Initialize() override;
    void Update() override;
    void UpdateRoots() override;
    void SceneActivated() override;

private:
    void UpdateEdited(GameObject* pObject);
    void StopTimer();

    EditorHost& m_Host;
    std::size_t m_FirstLevelRoot = 0;
};
