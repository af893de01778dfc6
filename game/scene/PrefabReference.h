#pragma once
#include "engine/core/LevelBudget.h"
#include "game/json/RapidJson.h"
#include "game/scene/PrefabLineage.h"
#include "platform/math/XMath.h"

#include <string>

class GameObject;

// A game object description kept in a JSON file of its own ({"GameObject":
// {...}}), loaded once and turned into any number of live instances. Every
// instance is read with its own random id offset, so its references point
// into itself, and is attached by the file scene's next Update.
class PrefabReference final
{
public:
    // The folder the editor lists prefabs from.
    static constexpr const char* PrefabFolder = "Resources/Prefabs/";

    explicit PrefabReference(const std::string& path = "");
    PrefabReference(const PrefabReference&) = delete;
    PrefabReference& operator=(const PrefabReference&) = delete;

    // "" empties the reference; a path that names no readable ".json" file
    // changes nothing but the path of a reference that holds nothing (so
    // that the path read is written back). Read inside an instance, the reference takes the
    // instance's lineage. Otherwise the file's "GameObject" becomes the
    // description (a non-object one when the file has none or does not
    // parse: holders test GetDescription().IsObject()).
    void Load(const std::string& path);

    // The unattached root of a new instance placed at position (local to
    // parent), or null when nothing is loaded, the root's name is empty, no
    // file scene is active, the instance would be a copy of a prefab whose
    // copies are at their bound (PrefabCopyLimit), or its objects do not fit
    // the level's object budget (each object holds its share while it lives).
    GameObject* Instantiate(const XMFLOAT3& position, GameObject* pParent);
    GameObject* Instantiate(const XMFLOAT3& position, const XMFLOAT4& rotation, GameObject* pParent);

    const std::string& GetPath() const { return m_Path; }
    const rapidjson::Value& GetDescription() const { return *m_pDescription; }
    bool IsLoaded() const { return m_IsLoaded; }

private:
    // The whole parsed file: the description points into it, and instances
    // read it in place (reading never changes it), so no deep copy is made.
    rapidjson::Document m_Document;
    // What the document holds, drawn from the level's budget of parsed files.
    LevelBudget::Grant m_DocumentBytes;
    const rapidjson::Value* m_pDescription;
    // The most objects an instance is made of; 0 until the first instance counts them.
    std::uint64_t m_Objects = 0;
    std::string m_Path;
    PrefabLineage::Paths m_Lineage;
    bool m_IsLoaded = false;
};
