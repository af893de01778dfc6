// Effect variables the materials cannot find: each missing one is warned
// about with the material's class name, once per instance that initialises
// (class-wide handles are looked up again by every later instance while
// still missing), never at a draw, and never for the optional gCurveWorld.
// The materials' own effect paths are relative, so the test runs in a
// folder of its own whose Resources/Effects hold cut-down effects.
#include "tests/materials/GameMaterialFixture.h"

namespace
{
// A one-pass effect declaring decls and using use (a float3) in its colour.
std::string CutDownEffect(const std::string& decls, const std::string& use)
{
    return "float4x4 gWorldViewProj : WORLDVIEWPROJECTION;\n"
           "SamplerState samLinear { Filter = MIN_MAG_MIP_LINEAR; };\n" +
           decls +
           "\nfloat4 VS(float3 pos : POSITION) : SV_POSITION { return mul(float4(pos, 1.0f), gWorldViewProj); }\n"
           "float4 PS(float4 position : SV_POSITION) : SV_TARGET { return float4(" +
           use +
           ", 1.0f); }\n"
           "technique11 Default { pass P0 {\n"
           "  SetVertexShader(CompileShader(vs_4_0, VS()));\n"
           "  SetGeometryShader(NULL);\n"
           "  SetPixelShader(CompileShader(ps_4_0, PS()));\n"
           "} }\n";
}

const std::string ColorMultiplierDecls = "Texture2D gTexture; float4 gColor; bool gRenderInUI; float2 gScreenSize;";
const std::string ColorMultiplierUse =
    "gTexture.Sample(samLinear, gScreenSize).rgb * gColor.rgb + (gRenderInUI ? 0.5f : 0.0f)";

class MaterialVariablesTest : public GameMaterialFixture
{
protected:
    MaterialVariablesTest() : GameMaterialFixture(GpuDriverType::Null) {}
    void SetUp() override
    {
        GameMaterialFixture::SetUp();
        m_Cube = std::filesystem::absolute("Resources/Meshes/Cube.twm").wstring();
        m_Home = std::filesystem::current_path();
        const std::filesystem::path effects = m_Folder / "Resources" / "Effects";
        ASSERT_TRUE(std::filesystem::create_directories(effects));
        // The colour multipliers lack gCubeEnv and gCurveWorld, the skinned
        // one gBones too; the emission lacks gEmission, the jump box
        // gIntensity.
        const std::pair<const char*, std::string> files[] = {
            {"ColorMultiplier.fx", CutDownEffect(ColorMultiplierDecls, ColorMultiplierUse)},
            {"ColorMultiplier_Skinned.fx", CutDownEffect(ColorMultiplierDecls, ColorMultiplierUse)},
            {"ColorEmission.fx", CutDownEffect("float3 gColor;", "gColor")},
            {"JumpBox.fx", CutDownEffect("Texture2D gTexture; float4 gColor;",
                                         "gTexture.Sample(samLinear, float2(0.5f, 0.5f)).rgb * gColor.rgb")},
        };
        for (const auto& [name, text] : files)
        {
            std::ofstream out(effects / name);
            out << text;
            out.close();
            ASSERT_TRUE(out.good()) << name;
        }
        std::filesystem::current_path(m_Folder);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_Home);
        GameMaterialFixture::TearDown();
    }

    // Reads an entry of the type and draws a cube with it twice.
    void DrawTwice(const char* type)
    {
        const int id = m_NextId++;
        ReadEntry("{\"id\": " + std::to_string(id) + R"(, "type": ")" + type + "\"}");
        PlaceModel(m_Cube, id);
        Frame();
        Frame();
    }

    std::wstring m_Cube;
    std::filesystem::path m_Home;
    int m_NextId = 1;
};
}

TEST_F(MaterialVariablesTest, EachMissingVariableIsWarnedOncePerInstance)
{
    struct Row
    {
        const char* type;
        std::vector<std::wstring> warnings; // each expected once per instance
    };
    const Row rows[] = {
        {"EmissionMaterial", {L"EmissionMaterial::LoadEffectVariables() > 'gEmission' variable not found!"}},
        {"JumpBoxMaterial", {L"JumpBoxMaterial::LoadEffectVariables() > 'gIntensity' variable not found!"}},
        {"ColorMultiplierMaterial",
         {L"ColorMultiplierMaterial::LoadEffectVariables() > 'gCubeEnv' variable not found!"}},
        {"SkinnedColorMultiplierMaterial",
         {L"ColorMultiplierMaterial::LoadEffectVariables() > 'gCubeEnv' variable not found!",
          L"SkinnedColorMultiplierMaterial::LoadEffectVariables() > 'gBones' variable not found!"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        LogCapture log;
        DrawTwice(row.type);
        DrawTwice(row.type);
        for (const std::wstring& warning : row.warnings)
            EXPECT_EQ(Count(log, warning), 2) << warning;
        // Nothing else: the optional curve and the variables found are quiet.
        EXPECT_EQ(Count(log, L"variable not found!"), static_cast<int>(2 * row.warnings.size()));
        EXPECT_EQ(Count(log, L"gCurveWorld"), 0);
        EXPECT_TRUE(log.Boxes().empty());
        // The model still draws with what was found.
        EXPECT_NE(Centre(), (std::array<int, 4>{0, 0, 0, 255}));
    }
}
