/*
 * Reads, writes and draws the ground marker's three references and its TrackPlayer flag, with the
 * same keys in the same order in all three methods.
 */
#include "gameplay/components/ProjectGroundComponentEditor.h"

#include <imgui.h>

void ProjectGroundComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    ProjectGroundComponent* pProject = GetTarget();
    // A saved TrackObject is followed from the first frame; if it is left empty with TrackPlayer
    // on, the component fills it, and CollisionController, from the spawner's player.
    ReadReference(pProject->TrackObject, "TrackObject", object);
    ReadReference(pProject->CollisionController, "CollisionController", object);
    // CollisionBody is set only here; when valid, its filter word replaces the controller's in the
    // ground ray.
    ReadReference(pProject->CollisionBody, "CollisionBody", object);
    JsonReadBool(pProject->TrackPlayer, "TrackPlayer", object);
}

void ProjectGroundComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ProjectGroundComponent* pProject = GetTarget();
    GenericPointerRef::Serialize(pProject->TrackObject, "TrackObject", object, allocator);
    GenericPointerRef::Serialize(pProject->CollisionController, "CollisionController", object, allocator);
    GenericPointerRef::Serialize(pProject->CollisionBody, "CollisionBody", object, allocator);
    JsonWriteBool(pProject->TrackPlayer, "TrackPlayer", object, allocator);
}

void ProjectGroundComponentEditor::DrawContents()
{
    ProjectGroundComponent* pProject = GetTarget();
    PointerReference<TransformComponent>::DrawField(&pProject->TrackObject, "TrackObject");
    PointerReference<ControllerComponent>::DrawField(&pProject->CollisionController, "CollisionController");
    PointerReference<RigidBodyComponent>::DrawField(&pProject->CollisionBody, "CollisionBody");
    ImGui::Checkbox("TrackPlayer", &pProject->TrackPlayer);
}
