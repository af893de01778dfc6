// Every type the game registers (but the two test types) is used by some
// shipped level or prefab, and every type the files name is registered: a
// new type that no level uses, or a misspelt key, is noticed here first.
#include "game/registry/ComponentRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/registry/PostEffectRegistry.h"
#include "main/RegisterGameTypes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Names gathered from every shipped file, along with the paths of the files that were read.
struct Usage
{
    std::set<std::string> components, materials, effects;
    std::set<std::string> files;
};

// A game object's members: children, the transform and components by key;
// a post-processing component's members name its effects.
void CollectObject(const rapidjson::Value& object, Usage& usage)
{
    for (const auto& member : object.GetObject())
    {
        // Only object-valued members are children or components; plain fields are skipped.
        if (!member.value.IsObject())
            continue;
        const std::string key = member.name.GetString();
        // A nested GameObject member is a child and is searched with the same rules.
        if (key == "GameObject")
        {
            CollectObject(member.value, usage);
            continue;
        }
        // Files key the transform as TransformComponent, but the name compared with the registry
        // is Transform.
        usage.components.insert(key == "TransformComponent" ? "Transform" : key);
        // Each object member of a Processing component is an effect name; non-object members there
        // are ignored.
        if (key == "Processing")
            for (const auto& effect : member.value.GetObject())
                if (effect.value.IsObject())
                    usage.effects.insert(effect.name.GetString());
    }
}

// A missing or unreadable file gives empty text, which does not parse. Only a top-level object
// counts as parsed.
bool Parse(const std::filesystem::path& path, rapidjson::Document& document)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    document.Parse(text.str().c_str());
    return !document.HasParseError() && document.IsObject();
}

Usage CollectShipped()
{
    Usage usage;
    // Only the top level of each folder is listed, and a missing folder makes directory_iterator
    // throw.
    for (const char* folder : {"Resources/Scenes", "Resources/Prefabs"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            if (entry.path().extension() != ".json")
                continue;
            const std::string name = entry.path().string();
            usage.files.insert(name);
            rapidjson::Document document;
            EXPECT_TRUE(Parse(entry.path(), document)) << name << " does not parse";
            if (!document.IsObject())
                continue;
            // Both a single GameObject root and a GameObjects object of named roots are searched,
            // so either layout is covered.
            if (document.HasMember("GameObject") && document["GameObject"].IsObject())
                CollectObject(document["GameObject"], usage);
            if (document.HasMember("GameObjects") && document["GameObjects"].IsObject())
                for (const auto& root : document["GameObjects"].GetObject())
                    if (root.value.IsObject())
                        CollectObject(root.value, usage);
            // A material counts by its type string, not by its key in Materials.
            if (document.HasMember("Materials") && document["Materials"].IsObject())
                for (const auto& material : document["Materials"].GetObject())
                    if (material.value.IsObject() && material.value.HasMember("type") &&
                        material.value["type"].IsString())
                        usage.materials.insert(material.value["type"].GetString());
        }
    return usage;
}

std::string Join(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// What the registry has and the files do not, and the reverse.
void ExpectSameTypes(const char* kind, std::vector<std::string> registered, const std::set<std::string>& used,
                     const std::set<std::string>& exempt)
{
    std::set<std::string> unused, unknown;
    // Exempt keys only excuse a type from being used; they are still registered, so files may name
    // them.
    for (const std::string& key : registered)
        if (!used.count(key) && !exempt.count(key))
            unused.insert(key);
    const std::set<std::string> known(registered.begin(), registered.end());
    for (const std::string& key : used)
        if (!known.count(key))
            unknown.insert(key);
    EXPECT_TRUE(unused.empty()) << kind << " types no shipped level or prefab uses: " << Join(unused);
    EXPECT_TRUE(unknown.empty()) << kind << " types the files name but nothing registers: " << Join(unknown);
}
}

TEST(ShippedLevels, UseEveryRegisteredType)
{
    // Registration must run first, or the Keys lists below would be empty of game types.
    RegisterGameTypes();
    const Usage usage = CollectShipped();
    ASSERT_TRUE(usage.files.count("Resources/Scenes/Startup.json"));
    EXPECT_GE(usage.files.size(), 4u) << "the start level, two more and their prefabs";
    ExpectSameTypes("Component", ComponentRegistry::Keys(), usage.components, {"TestEditor"});
    ExpectSameTypes("Material", MaterialRegistry::Keys(), usage.materials, {"TestPBRMaterial"});
    ExpectSameTypes("Post-effect", PostEffectRegistry::Keys(), usage.effects, {});
}
