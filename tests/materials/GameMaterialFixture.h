#pragma once
// The game materials read from "Materials" entries through the registries
// and drawn on the GPU layer (the null back end where no pixel is read): a
// 64 x 64 target, a camera 2.2 units in front of the origin, one model
// object at a time, and a temporary folder of the test's own for texture and
// mesh files.
#include "engine/content/ContentManager.h"
#include "engine/graphics/Material.h"
#include "game/json/JsonHelpers.h"
#include "game/registry/Editor.h"
#include "game/scene/MaterialEntry.h"
#include "game/scene/MaterialEntryReader.h"
#include "main/RegisterGameTypes.h"
#include "tests/content/DdsBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelDrawFixture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

class GameMaterialFixture : public ModelDrawFixture
{
protected:
    static constexpr std::uint32_t Size = 64;
    static constexpr std::array<float, 4> Clear{0.0f, 0.0f, 0.0f, 1.0f};

    explicit GameMaterialFixture(GpuDriverType driverType = GpuDriverType::Hardware)
        : ModelDrawFixture(Size, driverType)
    {
    }

    void SetUp() override
    {
        ModelDrawFixture::SetUp();
        RegisterGameTypes();
        m_Folder =
            std::filesystem::temp_directory_path() / ("tarnwick_materials_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
        ASSERT_TRUE(std::filesystem::create_directories(m_Folder)) << m_Folder;
        PlaceCamera(0.0f, 0.0f, -2.2f);
    }

    void TearDown() override
    {
        DeleteObjects();
        for (MaterialEntry& entry : m_Entries)
        {
            delete entry.Editor;
            m_Materials.RemoveMaterial(static_cast<int>(entry.Id));
        }
        m_Entries.clear();
        ModelDrawFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // One "Materials" entry, read as the file scene reads it; its material
    // joins the manager under its id.
    MaterialEntry& ReadEntry(const std::string& json)
    {
        rapidjson::Document document;
        document.Parse(json.c_str());
        EXPECT_FALSE(document.HasParseError()) << json;
        MaterialEntry entry;
        EXPECT_TRUE(JsonReadMaterialEntry(entry, document)) << json;
        if (entry.Material)
            m_Materials.AddMaterial(entry.Material, static_cast<int>(entry.Id));
        m_Entries.push_back(entry);
        return m_Entries.back();
    }

    template <typename T>
    T* ReadMaterial(const std::string& json)
    {
        T* pMaterial = dynamic_cast<T*>(ReadEntry(json).Material);
        EXPECT_NE(pMaterial, nullptr) << json;
        return pMaterial;
    }

    static std::string Written(const MaterialEntry& entry)
    {
        rapidjson::Document document(rapidjson::kObjectType);
        if (entry.Editor)
            entry.Editor->Serialize(document, document.GetAllocator());
        return JsonToString(document);
    }

    // Replaces the model object: a model of the mesh with the material id,
    // and the other components, attached together.
    ModelComponent* PlaceModel(const std::wstring& mesh, int materialId,
                               std::initializer_list<BaseComponent*> others = {})
    {
        delete m_pModelObject;
        m_pModelObject = new GameObject();
        auto* pModel = new ModelComponent(mesh, false);
        pModel->SetMaterial(materialId);
        m_pModelObject->AddComponent(pModel);
        for (BaseComponent* pOther : others)
            m_pModelObject->AddComponent(pOther);
        m_pModelObject->RootInitialize(m_Context);
        m_pModelObject->RootPostInitialize(m_Context);
        return pModel;
    }

    void Frame()
    {
        m_pModelObject->RootUpdate(m_Context);
        DrawModel(Clear, true);
    }

    std::array<int, 4> Centre() { return Pixel(Size / 2, Size / 2); }

    std::filesystem::path File(const std::string& name) const { return m_Folder / name; }

    bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return out.good();
    }

    // An 8 x 8 RGBA8 DDS whose texel (x, y) is texel(x, y) (red in the low
    // byte); its path as data names it.
    std::string WriteTexture(const std::string& name, const std::function<std::uint32_t(int, int)>& texel) const
    {
        DdsHeader header;
        header.Width = 8;
        header.Height = 8;
        ByteWriter w = header.Write();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                w.U32(texel(x, y));
        EXPECT_TRUE(WriteBytes(File(name), w.Bytes())) << name;
        return File(name).string();
    }

    std::string WriteSolidTexture(const std::string& name, std::uint32_t rgba) const
    {
        return WriteTexture(name, [rgba](int, int) { return rgba; });
    }

    static int Count(const LogCapture& log, const std::wstring& fragment)
    {
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                              [&](const std::wstring& line)
                                              { return line.find(fragment) != std::wstring::npos; }));
    }

    std::filesystem::path m_Folder;
    std::deque<MaterialEntry> m_Entries;
};
