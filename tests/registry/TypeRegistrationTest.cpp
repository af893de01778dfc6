// The modules' registrations, from empty registries: a lookup registers
// nothing, each module adds keys no other module claims, and the game's
// start-up registration made again changes nothing. A program of its own:
// only a fresh process starts with empty registries.
#include "game/editor/RegisterEngineTypes.h"
#include "game/registry/ComponentRegistry.h"
#include "game/registry/EditorRegistry.h"
#include "game/registry/EditorWindowRegistry.h"
#include "game/registry/MaterialRegistry.h"
#include "game/registry/PostEffectRegistry.h"
#include "gameplay/components/RegisterGameplayComponents.h"
#include "gameplay/events/RegisterGameplayEvents.h"
#include "gameplay/materials/RegisterGameplayMaterials.h"
#include "gameplay/posteffects/RegisterGameplayPostEffects.h"
#include "main/RegisterGameTypes.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using Creators = std::map<std::string, EditorCreator>;

// Every component, material and post-effect key has an inspector, so the
// inspector creators show what each registration added or replaced.
Creators InspectorCreators()
{
    Creators creators;
    for (EditorTarget kind : {EditorTarget::Component, EditorTarget::Material, EditorTarget::PostEffect})
        for (const std::string& key : EditorRegistry::Keys(kind))
            creators[key] = EditorRegistry::FindCreator(key);
    return creators;
}
}

TEST(TypeRegistration, EachModuleRegistersKeysOfItsOwnAndTwiceChangesNothing)
{
    {
        LogCapture log;
        EXPECT_EQ(ComponentRegistry::Create("Transform"), nullptr);
        EXPECT_TRUE(log.Contains(L"Object of type Transform not serializeable!"));
        EXPECT_EQ(MaterialRegistry::Create("DiffuseMaterial"), nullptr);
        EXPECT_EQ(PostEffectRegistry::Create("Bloom"), nullptr);
        EXPECT_EQ(EditorWindowRegistry::Create("Font", nullptr), nullptr);
    }
    // The lookups above registered nothing.
    EXPECT_TRUE(ComponentRegistry::Keys().empty());
    EXPECT_TRUE(MaterialRegistry::Keys().empty());
    EXPECT_TRUE(PostEffectRegistry::Keys().empty());
    EXPECT_TRUE(EditorWindowRegistry::Keys().empty());
    EXPECT_TRUE(InspectorCreators().empty());

    struct Module
    {
        const char* name;
        void (*Register)();
        const char* oneKey;
    };
    const Module modules[] = {
        {"engine", &RegisterEngineTypes, "Transform"},
        {"gameplay components", &RegisterGameplayComponents, "Character"},
        {"gameplay events", &RegisterGameplayEvents, "EventActivate"},
        {"gameplay materials", &RegisterGameplayMaterials, "EmissionMaterial"},
        {"gameplay post effects", &RegisterGameplayPostEffects, "Bloom"},
    };
    for (const Module& module : modules)
    {
        SCOPED_TRACE(module.name);
        const Creators before = InspectorCreators();
        module.Register();
        const Creators after = InspectorCreators();
        EXPECT_FALSE(before.count(module.oneKey));
        EXPECT_TRUE(after.count(module.oneKey));
        // A key another module registered first is neither dropped nor replaced.
        for (const auto& [key, creator] : before)
        {
            const auto it = after.find(key);
            EXPECT_TRUE(it != after.end() && it->second == creator) << key;
        }
    }
    EXPECT_EQ(EditorWindowRegistry::Keys(),
              (std::vector<std::string>{"Font", "Material", "Model", "Prefab", "Sprite"}));

    // The game's start-up registration, twice, over what the modules made.
    const Creators all = InspectorCreators();
    const std::vector<std::string> components = ComponentRegistry::Keys();
    const std::vector<std::string> materials = MaterialRegistry::Keys();
    const std::vector<std::string> effects = PostEffectRegistry::Keys();
    RegisterGameTypes();
    RegisterGameTypes();
    EXPECT_EQ(InspectorCreators(), all);
    EXPECT_EQ(ComponentRegistry::Keys(), components);
    EXPECT_EQ(MaterialRegistry::Keys(), materials);
    EXPECT_EQ(PostEffectRegistry::Keys(), effects);
}
