#include "tests/filescene/SceneFuzzBody.h"

#include "game/references/PendingReferences.h"
#include "tests/support/FileSceneTestSupport.h"

#include <memory>
#include <string>

using namespace filescenetest;

void RunSceneFuzzInput(const std::uint8_t* pData, std::size_t size, bool keepScene)
{
    const std::string text(reinterpret_cast<const char*>(pData), size);
    // The fuzzer keeps one scene for every input (made once, kept to the end
    // of the process): each input unloads the previous level, as a reload
    // does. Otherwise each input gets a scene of its own.
    static SceneRun* pKept = nullptr;
    if (keepScene && !pKept)
        pKept = new SceneRun("fuzz-input-has-no-file.json");
    std::unique_ptr<SceneRun> pOwn(keepScene ? nullptr : new SceneRun("fuzz-input-has-no-file.json"));
    SceneRun& run = keepScene ? *pKept : *pOwn;
    FileScene& scene = run.Scene();
    scene.Unload();
    scene.LoadSceneText(text, L"fuzz input");
    run.Frame();

    rapidjson::Document written(rapidjson::kObjectType);
    for (GameObject* pRoot : scene.GetRoots())
        scene.SaveGameObject(written, pRoot, written.GetAllocator());
    (void)JsonToString(written);

    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError() && document.IsObject())
    {
        const rapidjson::Value* pPrefab = JsonFindMember(document, "GameObject");
        PendingReferences::SetIdOffset(12345);
        scene.LoadGameObject(pPrefab ? *pPrefab : document, nullptr, false);
        PendingReferences::Drain();
        PendingReferences::SetIdOffset(0);
        scene.DeleteInspectors(true);
        run.Frame();
    }
}
