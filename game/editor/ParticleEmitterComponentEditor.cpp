#include "game/editor/ParticleEmitterComponentEditor.h"

#include "engine/core/Logger.h"
#include "game/editor/ParticleSettingsMembers.h"

#include <imgui.h>
#include <string>

namespace
{
// A count above the limit would hold the load for minutes and take
// gigabytes: refused, and the field keeps its value.
bool WithinLimit(const char* pKey, long long count)
{
    if (count <= static_cast<long long>(ParticleEmitterComponent::MaxParticles))
        return true;
    Logger::LogWarning(L"ParticleEmitterComponentEditor> \"" +
                       std::wstring(pKey, pKey + std::char_traits<char>::length(pKey)) + L"\" " +
                       std::to_wstring(count) + L" is above the limit of " +
                       std::to_wstring(ParticleEmitterComponent::MaxParticles) + L" particles: refused");
    return false;
}
}

void ParticleEmitterComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    // Only stored here: the pool, buffer and texture are made when the
    // component initialises, after the whole record is read.
    ParticleEmitterComponent* pEmitter = GetTarget();
    JsonReadParticleSettings(pEmitter->GetSettings(), "Settings", object);
    int count = pEmitter->GetParticleCount();
    if (JsonReadInt(count, "ParticleCount", object) && WithinLimit("ParticleCount", count))
        pEmitter->SetParticleCount(count);
    unsigned int start = pEmitter->GetStartParticles();
    if (JsonReadUInt(start, "StartParticles", object) && WithinLimit("StartParticles", start))
        pEmitter->SetStartParticles(start);
    std::wstring asset = pEmitter->GetAssetFile();
    if (JsonReadWideString(asset, "AssetFile", object))
        pEmitter->SetAssetFile(asset);
    // The key says "Reactivate" but its true stops re-emission.
    bool dontReactivate = pEmitter->GetDontReactivate();
    if (JsonReadBool(dontReactivate, "Reactivate", object))
        pEmitter->SetDontReactivate(dontReactivate);
}

void ParticleEmitterComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const ParticleEmitterComponent* pEmitter = GetTarget();
    JsonWriteParticleSettings(pEmitter->GetSettings(), "Settings", object, allocator);
    JsonWriteInt(pEmitter->GetParticleCount(), "ParticleCount", object, allocator);
    JsonWriteUInt(pEmitter->GetStartParticles(), "StartParticles", object, allocator);
    JsonWriteWideString(pEmitter->GetAssetFile(), "AssetFile", object, allocator);
    JsonWriteBool(pEmitter->GetDontReactivate(), "Reactivate", object, allocator);
}

void ParticleEmitterComponentEditor::DrawContents()
{
    ParticleEmitterComponent* pEmitter = GetTarget();
    EditorGui::ParticleSettingsFields(pEmitter->GetSettings());
    // The pool is not rebuilt: a new count takes effect with a new component.
    int count = pEmitter->GetParticleCount();
    if (ImGui::DragInt("ParticleCount", &count, 1.0f, 0, 0, "%d"))
        pEmitter->SetParticleCount(count);
    std::uint32_t start = pEmitter->GetStartParticles();
    if (ImGui::DragScalar("Start Particles", ImGuiDataType_U32, &start, 1.0f))
        pEmitter->SetStartParticles(start);
    bool dontReactivate = pEmitter->GetDontReactivate();
    if (ImGui::Checkbox("Dont Reactivate", &dontReactivate))
        pEmitter->SetDontReactivate(dontReactivate);
    std::wstring asset = pEmitter->GetAssetFile();
    EditorGui::InputWideString(asset, "AssetFile", true);
    // A dropped texture path is only stored; the texture loads with the next
    // Initialize.
    if (EditorGui::PathDropTarget(asset, "sprite"))
        pEmitter->SetAssetFile(asset);
}
