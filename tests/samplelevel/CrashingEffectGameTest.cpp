// The real game with an effect that crashes the shader compiler in place of
// the default material's: the error names the file and the game runs on.
#include "main/MainGame.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/FileSceneTestSupport.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace filescenetest;
using namespace gamescript;

namespace
{
namespace fs = std::filesystem;

// glslang crashes on a clip distance nested in a struct that a geometry
// shader reads.
const char* kCrashingEffect = R"(
float4x4 gWorldViewProj : WORLDVIEWPROJECTION;
struct Inner { float3 c : SV_ClipDistance0; };
struct VSOut { float4 pos : SV_POSITION; Inner inner; };
VSOut VS(float3 p : POSITION) { VSOut o; o.pos = mul(float4(p, 1), gWorldViewProj); o.inner.c = p; return o; }
[maxvertexcount(3)]
void GS(triangle VSOut input[3], inout TriangleStream<VSOut> stream) { for (int i = 0; i < 3; ++i) stream.Append(input[i]); }
float4 PS(VSOut i) : SV_TARGET { return 1; }
technique11 Default { pass P0 { SetVertexShader(CompileShader(vs_4_0, VS()));
    SetGeometryShader(CompileShader(gs_4_0, GS())); SetPixelShader(CompileShader(ps_4_0, PS())); } }
)";

TEST(CrashingEffectGame, TheGameRunsOnAndTheErrorNamesTheFile)
{
    // Kept so the working directory can be restored after the game has run from the temporary
    // folder.
    const fs::path home = fs::current_path();
    TempFolder temp;
    const fs::path& folder = temp.Path();
    // Copying the resources lets the crashing effect replace the default material's effect in the
    // copy only, leaving the shared files untouched.
    fs::copy(home / "Resources", folder / "Resources", fs::copy_options::recursive);
    ASSERT_TRUE(temp.Write("Resources/Effects/PosNormTex3D.fx", std::string(kCrashingEffect)));
    ASSERT_TRUE(WriteLevelWithScript("tests/data/scenes/sandbox.json", temp, "level.json"));
    // The game loads "level.json" and its resources by relative path, so it must run from inside
    // the temporary folder.
    ASSERT_EQ(::chdir(folder.c_str()), 0);

    RegisterTestTypes();
    int last = 0;
    // The script records the last frame it saw and asks to quit at frame 60, so reaching 60 proves
    // the loop kept going after the failed compile.
    RegisterScript(
        [&](int frame)
        {
            last = frame;
            if (frame >= 60)
                PostQuitMessage(0);
        });
    LogCapture log;
    MainGame* pGame = new MainGame("level.json");
    EXPECT_EQ(pGame->Run(nullptr), 0);
    // Clears the shared script so no later game calls this lambda, which refers to this test's
    // locals.
    ScriptComponent::Script = nullptr;
    delete pGame;
    EXPECT_EQ(::chdir(home.c_str()), 0);

    EXPECT_GE(last, 60) << "the game went on after the compiler crashed";
    bool named = false;
    // An error box counts only if it names both the effect file and its technique.
    for (const std::wstring& box : log.Boxes())
        named = named || (box.find(L"Resources/Effects/PosNormTex3D.fx: error: the shader compiler crashed") !=
                              std::wstring::npos &&
                          box.find(L"technique 'Default'") != std::wstring::npos);
    EXPECT_TRUE(named) << "no error box names the effect file";
}
}
