#include "tests/filescene/SceneFuzzBody.h"

#include "tests/filescene/FileSceneTestSupport.h"

#include "game/references/PendingReferences.h"

#include <string>

using namespace filescenetest;

void RunSceneFuzzInput(const std::uint8_t* pData, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(pData), size);
    SceneRun run("fuzz-input-has-no-file.json");
    FileScene& scene = run.Scene();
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
