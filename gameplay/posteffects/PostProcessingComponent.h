#pragma once
#include "engine/scene/BaseComponent.h"

#include <string>
#include <unordered_map>

class GameScene;
class IPostProcessingMaterial;

// How a level turns post effects on: its inspector creates the named
// effects while the file is read and hands them to the active scene, which
// owns and draws them. The component only remembers what it added.
class PostProcessingComponent final : public BaseComponent
{
public:
    PostProcessingComponent() = default;
    PostProcessingComponent(const PostProcessingComponent&) = delete;
    PostProcessingComponent& operator=(const PostProcessingComponent&) = delete;
    // An object deleted while its level goes on (the editor deletes, undoes
    // and rebuilds objects) takes its effects with it: left in the scene's
    // list they would go on drawing, and come twice once the object is read
    // again. At a level's unload the scene has deleted them already.
    ~PostProcessingComponent() override;

    // False when the name is taken, or there is no active scene to own the
    // effect: the caller still owns it then.
    bool AddEffect(IPostProcessingMaterial* pEffect, const std::string& name);
    // Out of the scene's list; the caller deletes the effect.
    void RemoveEffect(const std::string& name);

    // Not owned: the scene may have deleted them since (a level unload).
    const std::unordered_map<std::string, IPostProcessingMaterial*>& GetEffects() const { return m_Effects; }

private:
    std::unordered_map<std::string, IPostProcessingMaterial*> m_Effects;
    // The scene the effects were handed to: the one that was active then.
    GameScene* m_pScene = nullptr;
};
