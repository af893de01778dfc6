#pragma once
// A level file run headless with real physics: the file scene of the game,
// Bullet stepped by the scene, a timer that advances 16 ms per frame, and
// keys written straight into the input layer's key array.
#include "engine/physics/PhysxManager.h"
#include "main/RegisterGameTypes.h"
#include "platform/input/InputState.h"
#include "tests/support/FileSceneTestSupport.h"

#include <string>

namespace playertest
{
class LevelRun
{
public:
    explicit LevelRun(const std::string& path) : m_Run((Prepare(), path)) {}
    ~LevelRun() { InputClearKeys(); }

    FileScene& Scene() const { return m_Run.Scene(); }
    void Frame(int count = 1, int milliseconds = 16) { m_Run.Frame(count, milliseconds); }
    GameObject* Root(const std::wstring& name) const { return m_Run.Root(name); }

    // Frames until the predicate holds; false when it never did.
    template <typename Predicate>
    bool FrameUntil(Predicate done, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    template <typename T>
    T* Find(const std::wstring& name) const
    {
        GameObject* pObject = Root(name);
        return pObject ? pObject->GetComponent<T>() : nullptr;
    }

private:
    static void Prepare()
    {
        RegisterGameTypes();
        PhysxManager::GetInstance()->Init();
        InputClearKeys();
    }

    filescenetest::SceneRun m_Run;
};

inline void Key(int virtualKey, bool down) { InputSetKeyDown(virtualKey, down); }
}
