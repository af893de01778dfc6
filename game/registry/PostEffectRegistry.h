#pragma once
#include <string>
#include <vector>

class IPostProcessingMaterial;

using PostEffectCreator = IPostProcessingMaterial* (*)();

// Post-effect names to creators; the caller owns the effect.
class PostEffectRegistry final
{
public:
    // Exact; an unknown key gives null, silently.
    static IPostProcessingMaterial* Create(const std::string& key);
    static bool Contains(const std::string& key);
    static std::vector<std::string> Keys();

    static void Register(const std::string& key, PostEffectCreator creator);
};
