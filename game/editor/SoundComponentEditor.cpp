#include "game/editor/SoundComponentEditor.h"

#include <imgui.h>

void SoundComponentEditor::DeserializeFields(const rapidjson::Value& object)
{
    SoundComponent* pSound = GetTarget();
    std::wstring asset = pSound->GetSoundAsset();
    bool is3D = pSound->GetIs3D();
    bool loop = pSound->GetLoop();
    bool autoPlay = pSound->GetAutoPlay();
    float volume = pSound->GetVolume();
    float minDistance = pSound->GetMinDistance();
    float maxDistance = pSound->GetMaxDistance();
    JsonReadWideString(asset, "SoundAsset", object);
    JsonReadBool(is3D, "Is3D", object);
    JsonReadBool(loop, "Loop", object);
    JsonReadBool(autoPlay, "autoPlay", object);
    JsonReadFloat(volume, "Volume", object);
    JsonReadFloat(minDistance, "MinDist", object);
    JsonReadFloat(maxDistance, "MaxDist", object);
    pSound->SetSoundAsset(asset);
    pSound->SetIs3D(is3D);
    pSound->SetLoop(loop);
    pSound->SetAutoPlay(autoPlay);
    pSound->SetVolume(volume);
    pSound->SetMinDistance(minDistance);
    pSound->SetMaxDistance(maxDistance);
}

void SoundComponentEditor::SerializeFields(rapidjson::Value& object, JsonAllocator& allocator)
{
    const SoundComponent* pSound = GetTarget();
    JsonWriteWideString(pSound->GetSoundAsset(), "SoundAsset", object, allocator);
    JsonWriteBool(pSound->GetIs3D(), "Is3D", object, allocator);
    JsonWriteBool(pSound->GetLoop(), "Loop", object, allocator);
    JsonWriteBool(pSound->GetAutoPlay(), "autoPlay", object, allocator);
    JsonWriteFloat(pSound->GetVolume(), "Volume", object, allocator);
    JsonWriteFloat(pSound->GetMinDistance(), "MinDist", object, allocator);
    JsonWriteFloat(pSound->GetMaxDistance(), "MaxDist", object, allocator);
}

void SoundComponentEditor::DrawContents()
{
    SoundComponent* pSound = GetTarget();
    std::wstring asset = pSound->GetSoundAsset();
    if (EditorGui::InputWideString(asset, "SoundAsset", false))
        pSound->SetSoundAsset(asset);
    float volume = pSound->GetVolume();
    if (ImGui::DragFloat("Volume", &volume, 1.0f, 0.0f, 0.0f, "%.3f"))
        pSound->SetVolume(volume);
    bool loop = pSound->GetLoop();
    if (ImGui::Checkbox("Loop", &loop))
        pSound->SetLoop(loop);
    bool autoPlay = pSound->GetAutoPlay();
    if (ImGui::Checkbox("Auto Play", &autoPlay))
        pSound->SetAutoPlay(autoPlay);
    bool is3D = pSound->GetIs3D();
    if (ImGui::Checkbox("Is3D", &is3D))
        pSound->SetIs3D(is3D);
    if (pSound->GetIs3D())
    {
        ImGui::Indent(30.0f);
        float minDistance = pSound->GetMinDistance();
        if (ImGui::DragFloat("Min distance", &minDistance, 1.0f, 0.0f, 0.0f, "%.3f"))
            pSound->SetMinDistance(minDistance);
        float maxDistance = pSound->GetMaxDistance();
        if (ImGui::DragFloat("Max distance", &maxDistance, 1.0f, 0.0f, 0.0f, "%.3f"))
            pSound->SetMaxDistance(maxDistance);
        ImGui::Unindent(30.0f);
    }
}

void SoundComponentEditor::Update(const SceneContext&)
{
    if (m_PausedOnce)
        return;
    m_PausedOnce = true;
    const Channel& channel = GetTarget()->GetChannel();
    if (channel.IsSet())
        channel.SetPaused(true);
}
