// The real game on levels whose files are missing, empty or damaged: each
// file that does not load must be named, with its path, in a WARNING or an
// ERROR on standard error, where the game writes its log.
#include "engine/app/SceneManager.h"
#include "engine/core/Logger.h"
#include "engine/core/StdErrSink.h"
#include "engine/graphics/TextComponent.h"
#include "engine/physics/ControllerComponent.h"
#include "game/scene/FileScene.h"
#include "main/MainGame.h"
#include "platform/files/RegularFile.h"
#include "platform/image/ImageData.h"
#include "platform/input/VirtualKeys.h"
#include "platform/strings/WideString.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/GameRun.h"
#include "tests/support/GameScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// What the game wrote on standard error, cut into messages: each starts at
// a level prefix and runs over the lines after it.
std::vector<std::string> Messages(const std::string& errors)
{
    std::vector<std::string> messages;
    std::size_t start = 0;
    while (start < errors.size())
    {
        std::size_t end = errors.find('\n', start);
        end = end == std::string::npos ? errors.size() : end + 1;
        const std::string line = errors.substr(start, end - start);
        const bool opens = line.starts_with("[INFO]    ") || line.starts_with("[WARNING] ") ||
                           line.starts_with("[ERROR]   ") || line.starts_with("[FIX-ME]   ");
        if (opens || messages.empty())
            messages.push_back(line);
        else
            messages.back() += line;
        start = end;
    }
    return messages;
}

bool IsProblem(const std::string& message)
{
    return message.starts_with("[WARNING] ") || message.starts_with("[ERROR]   ");
}

// The messages that name path.
std::vector<std::string> Naming(const std::vector<std::string>& messages, const std::string& path)
{
    std::vector<std::string> naming;
    for (const std::string& message : messages)
        if (message.find(path) != std::string::npos)
            naming.push_back(message);
    return naming;
}

// The game, as main() starts it, on the given level for a bounded number of
// frames (past the start-up reload); returns its standard error.
std::string RunGame(const std::string& level, int frames)
{
    Logger::SetSink(0, new StdErrSink);
    testing::internal::CaptureStderr();
    MainGame* pGame = new MainGame(level);
    EXPECT_EQ(gamerun::RunForFrames(*pGame, frames), S_OK);
    EXPECT_EQ(pGame->GetFrameCount(), frames) << "the game kept running";
    delete pGame;
    const std::string errors = testing::internal::GetCapturedStderr();
    Logger::SetSink(0, nullptr);
    return errors;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An uncompressed 24-bit TGA header claiming 64 x 64 texels, with only the
// first rows of data behind it.
std::string CutTga()
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = 64;
    bytes[14] = 64;
    bytes[16] = 24;
    return bytes + std::string(100, '\x7f');
}

// Little-endian bytes of a value.
template <class T>
std::string Bytes(T value)
{
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// A triangle mesh whose second position is not a number.
std::string NanMesh()
{
    std::string mesh = std::string("\x01\x01\x01", 3) + Bytes<std::uint32_t>(10) + "\x01n" + Bytes<std::uint32_t>(3) +
                       Bytes<std::uint32_t>(0) + "\x02" + Bytes<std::uint32_t>(36);
    for (int i = 0; i < 9; ++i)
        mesh += Bytes(i == 4 ? std::numeric_limits<float>::quiet_NaN() : 0.5f);
    return mesh + std::string(1, '\0');
}

// A 4 x 4 RGBA8 DDS header claiming 65,535 mip levels, and its top level.
std::string MipClaimDds()
{
    std::string dds = "DDS " + Bytes<std::uint32_t>(124) + Bytes<std::uint32_t>(0x21007) + Bytes<std::uint32_t>(4) +
                      Bytes<std::uint32_t>(4) + Bytes<std::uint32_t>(0) + Bytes<std::uint32_t>(0) +
                      Bytes<std::uint32_t>(65535) + std::string(44, '\0');
    for (std::uint32_t value : {32u, 0x41u, 0u, 32u, 0xffu, 0xff00u, 0xff0000u, 0xff000000u, 0x1000u, 0u, 0u, 0u, 0u})
        dds += Bytes(value);
    return dds + std::string(64, '\x7f');
}

// A WAV file of 255 channels, 4 frames of silence.
std::string WideWav()
{
    const std::uint32_t data = 4 * 255 * 2;
    return "RIFF" + Bytes<std::uint32_t>(36 + data) + "WAVEfmt " + Bytes<std::uint32_t>(16) + Bytes<std::uint16_t>(1) +
           Bytes<std::uint16_t>(255) + Bytes<std::uint32_t>(48000) + Bytes<std::uint32_t>(48000 * 255 * 2) +
           Bytes<std::uint16_t>(255 * 2) + Bytes<std::uint16_t>(16) + "data" + Bytes<std::uint32_t>(data) +
           std::string(data, '\0');
}

struct DamagedFile
{
    const char* pKind;
    const char* pName;
    std::optional<std::string> bytes; // none: the file is missing
    const char* pComponents;          // the object's members; ID and PATH are filled in
    const char* pMessage;             // what the message naming the file says
};

std::string Filled(std::string text, const std::string& key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}
}

TEST(DamagedFiles, EveryFileThatDoesNotLoadIsNamedOnStandardError)
{
    const std::string twm = std::string("\x01\x01\x01", 3) + std::string("\x09\0\0\0", 4) + std::string(1, '\0') +
                            std::string("\xff\xff\xff\x7f\x03\0\0\0", 8) + std::string("\x02\x10\0\0\0", 5) + "xyz";
    const char* model = R"("Model": {"id": ID, "AssetFile": "PATH"})";
    const char* sprite = R"("Sprite": {"id": ID, "SpriteAsset": "PATH"})";
    const char* sound = R"("Sound": {"id": ID, "SoundAsset": "PATH", "Is3D": false, "autoPlay": true})";
    const char* collider =
        R"("RigidBody": {"id": ID, "isStatic": true}, "MeshCollider": {"id": 1ID, "collPath": "PATH"})";
    const char* text = R"("Text": {"id": ID, "FontAsset": "PATH", "Text": "x"})";
    const char* prefab = R"("KillPlayer": {"id": ID, "DeathPrefab": "PATH"})";
    const DamagedFile files[] = {
        {"mesh", "missing.twm", std::nullopt, model, "Mesh file not found"},
        {"mesh", "empty.twm", "", model, "Damaged TWM file: the file ends inside the version bytes"},
        {"mesh", "damaged.twm", twm, model, "Damaged TWM file: a stream is longer than the rest of the file"},
        {"mesh", "nan.twm", NanMesh(), model, "a vertex is not a finite number (the position of vertex 1)"},
        {"texture", "missing.png", std::nullopt, sprite, "ContentManager> File not found!"},
        {"texture", "empty.png", "", sprite, "LoadFromWICFile Failed!"},
        {"texture", "cut.tga", CutTga(), sprite, "the picture is cut short"},
        {"texture", "mips.dds", MipClaimDds(), sprite,
         "it claims 65,535 mip levels, more than the 3 a 4 x 4 texture has"},
        {"texture", "bomb.bmp", FileBytes("tests/data/images/claims_16384_squared.bmp"), sprite,
         "more than the limit of 256 MiB"},
        {"texture", "bomb.tga", FileBytes("tests/data/images/claims_16384_squared.tga"), sprite,
         "more than the limit of 256 MiB"},
        {"sound", "missing.wav", std::nullopt, sound, "Cannot load the sound file"},
        {"sound", "empty.wav", "", sound, "Cannot load the sound file"},
        {"sound", "wide.wav", WideWav(), sound, "has more channels than are played"},
        {"sound", "cut.ogg", FileBytes("Resources/Sounds/Music.ogg").substr(0, 1000), sound,
         "Cannot load the sound file"},
        {"physics mesh", "missing.twpt", std::nullopt, collider, "names no existing .twpt file"},
        {"physics mesh", "empty.twpt", "", collider, "[MeshColliderEditor]"},
        {"physics mesh", "damaged.twpt", "TWPT\x01\0\0\0\xff\xff", collider, "[MeshColliderEditor]"},
        {"font", "missing.fnt", std::nullopt, text, "ContentManager> File not found!"},
        {"font", "empty.fnt", "", text, "Not a valid .fnt font"},
        {"font", "damaged.fnt", std::string("BMF\x03\x07\x05\0\0\0", 9), text, "corrupted file"},
        {"prefab", "missing.json", std::nullopt, prefab, "Prefab file doesn't exist"},
        // A name in UTF-8 reads back as its characters on standard error.
        {"prefab", "missing_caf\xC3\xA9.json", std::nullopt, prefab, "Prefab file doesn't exist"},
        {"prefab", "broken.json", R"({"GameObject": {"name": )", prefab, "does not parse"},
        {"prefab", "no_object.json", R"({"Other": {}})", prefab, "holds no GameObject member"},
    };
    TempFolder folder;
    std::string objects;
    int id = 100;
    for (const DamagedFile& file : files)
    {
        if (file.bytes)
        {
            ASSERT_TRUE(folder.Write(file.pName, *file.bytes));
        }
        const std::string components =
            Filled(Filled(file.pComponents, "ID", std::to_string(++id)), "PATH", folder.File(file.pName));
        objects += std::string(objects.empty() ? "" : ",") + "\"o" + std::to_string(id) + "\": {\"name\": \"" +
                   file.pName + "\", " + components + "}";
    }
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));

    LogCapture boxes;
    const std::vector<std::string> messages = Messages(RunGame(folder.File("level.json"), 30));
    for (const DamagedFile& file : files)
    {
        SCOPED_TRACE(std::string(file.pKind) + " " + file.pName);
        const std::string path = folder.File(file.pName);
        const bool named = std::any_of(messages.begin(), messages.end(),
                                       [&](const std::string& message)
                                       {
                                           return IsProblem(message) && message.find(path) != std::string::npos &&
                                                  message.find(file.pMessage) != std::string::npos;
                                       });
        EXPECT_TRUE(named) << "no WARNING or ERROR names " << path << " with \"" << file.pMessage << "\"";
    }
}

namespace
{
enum class Hostile
{
    Fifo,
    DevZero,
    Folder,
    TooLarge,
    LinkLoop,
};

// A FIFO blocks whoever opens it for reading, /dev/zero (a link to it is
// enough) never ends, a folder is no file, a file past its kind's limit
// is refused before it is read (a sparse one takes no disk), and a link to
// itself leads nowhere, though it is there.
bool MakeHostile(const TempFolder& folder, const std::string& name, Hostile kind, std::size_t limit)
{
    const std::filesystem::path path = folder.Path() / name;
    std::error_code error;
    switch (kind)
    {
    case Hostile::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case Hostile::DevZero: std::filesystem::create_symlink("/dev/zero", path, error); return !error;
    case Hostile::Folder: return std::filesystem::create_directory(path, error) && !error;
    case Hostile::TooLarge:
        if (!folder.Write(name, "x"))
            return false;
        std::filesystem::resize_file(path, limit + 1, error);
        return !error;
    case Hostile::LinkLoop: std::filesystem::create_symlink(path, path, error); return !error;
    }
    return false;
}
}

// Every kind of data file named as each hostile path: the game neither hangs
// in an open nor reads on and on, and one message per file, in the one load
// before the start-up reload, names it and the reason.
TEST(DamagedFiles, SpecialFilesAreRefusedAtOnceWithOneMessageNamingFileAndReason)
{
    constexpr std::size_t Text = RegularFile::TextLimit;
    constexpr std::size_t Binary = RegularFile::BinaryLimit;
    const char* notRegular = "not a regular file (a folder, FIFO or device)";
    const struct
    {
        const char* pKind;
        const char* pExtension;
        const char* pComponents; // ID and PATH are filled in
        std::size_t limit;
        const char* pReasons[5]; // per Hostile
    } kinds[] = {
        {"prefab",
         ".json",
         R"("KillPlayer": {"id": ID, "DeathPrefab": "PATH"})",
         Text,
         {"(a FIFO)", "(a character device)", "doesn't exist or is not a .json file", "larger than the limit",
          "a loop of symbolic links"}},
        {"picture",
         ".png",
         R"("Sprite": {"id": ID, "SpriteAsset": "PATH"})",
         ImageLimits::MaxBytes,
         {"(a FIFO)", "(a character device)", "(a folder)", "larger than the limit", "a loop of symbolic links"}},
        {"dds",
         ".dds",
         R"("Sprite": {"id": ID, "SpriteAsset": "PATH"})",
         ImageLimits::MaxBytes,
         {"(a FIFO)", "(a character device)", "(a folder)", "larger than the limit", "a loop of symbolic links"}},
        {"font",
         ".fnt",
         R"("Text": {"id": ID, "FontAsset": "PATH", "Text": "x"})",
         Binary,
         {"(a FIFO)", "(a character device)", "(a folder)", "larger than the limit", "a loop of symbolic links"}},
        {"mesh",
         ".twm",
         R"("Model": {"id": ID, "AssetFile": "PATH"})",
         Binary,
         {"(a FIFO)", "(a character device)", "Mesh file not found", "larger than the limit",
          "a loop of symbolic links"}},
        {"collider",
         ".twpt",
         R"("RigidBody": {"id": ID, "isStatic": true}, "MeshCollider": {"id": 1ID, "collPath": "PATH"})",
         Binary,
         {"(a FIFO)", "(a character device)", "names no existing .twpt file", "larger than the limit",
          "a loop of symbolic links"}},
        {"sound3d",
         ".wav",
         R"("Sound": {"id": ID, "SoundAsset": "PATH", "Is3D": true})",
         RegularFile::SoundLimit,
         {notRegular, notRegular, notRegular, "larger than the limit", "a loop of symbolic links"}},
        {"music",
         ".ogg",
         R"("Sound": {"id": ID, "SoundAsset": "PATH", "Is3D": false})",
         RegularFile::SoundLimit,
         {notRegular, notRegular, notRegular, "larger than the limit", "a loop of symbolic links"}},
    };
    const char* variants[] = {"fifo", "zero", "folder", "large", "loop"};
    TempFolder folder;
    std::string objects;
    int id = 100;
    for (const auto& kind : kinds)
        for (int variant = 0; variant < 5; ++variant)
        {
            const std::string name = std::string(kind.pKind) + "_" + variants[variant] + kind.pExtension;
            ASSERT_TRUE(MakeHostile(folder, name, static_cast<Hostile>(variant), kind.limit)) << name;
            const std::string components =
                Filled(Filled(kind.pComponents, "ID", std::to_string(++id)), "PATH", folder.File(name));
            objects += std::string(objects.empty() ? "" : ",") + "\"o" + std::to_string(id) + "\": {\"name\": \"" +
                       name + "\", " + components + "}";
        }
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));

    const std::vector<std::string> messages = Messages(RunGame(folder.File("level.json"), 10));
    for (const auto& kind : kinds)
        for (int variant = 0; variant < 5; ++variant)
        {
            const std::string name = std::string(kind.pKind) + "_" + variants[variant] + kind.pExtension;
            SCOPED_TRACE(name);
            const std::string path = folder.File(name);
            std::vector<std::string> naming;
            for (const std::string& message : messages)
                if (IsProblem(message) && message.find(path) != std::string::npos)
                    naming.push_back(message);
            ASSERT_EQ(naming.size(), 1u) << "one message names the file";
            EXPECT_NE(naming[0].find(kind.pReasons[variant]), std::string::npos) << naming[0];
        }
}

// Each ERROR is a modal box. A file that fails is one box, however many
// components use it and however many loads find it unchanged: four sprites
// of one missing picture and fifteen texts of one damaged font give one box
// each over the start-up load, its reload and an F2. Mended before F2, the
// font loads then.
TEST(DamagedFiles, AFileThatFailsIsOneBoxHoweverManyUseIt)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("bad.fnt", std::string("BMF\x03\x07\x05\0\0\0", 9)));
    std::string objects = R"("script": {"name": "Script", "TestScript": {}})";
    for (int i = 0; i < 4; ++i)
        objects += ",\"s" + std::to_string(i) + R"(": {"name": "S", "Sprite": {"SpriteAsset": ")" +
                   folder.File("missing.png") + "\"}}";
    for (int i = 0; i < 15; ++i)
        objects += ",\"t" + std::to_string(i) + R"(": {"name": "T", "Text": {"FontAsset": ")" + folder.File("bad.fnt") +
                   R"(", "Text": "x"}})";
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));

    MainGame* pGame = new MainGame(folder.File("level.json"));
    bool mended = true;
    int fontsAfterF2 = -1;
    gamescript::RegisterScript(
        [&](int frame)
        {
            if (frame == 30)
            {
                mended = folder.Write("bad.fnt", FileBytes("Resources/Fonts/DejaVuSans_24.fnt")) &&
                         folder.Write("DejaVuSans_24_0.png", FileBytes("Resources/Fonts/DejaVuSans_24_0.png"));
                LPARAM keyUp = 1 | KEY_LPARAM_PREVIOUS_DOWN | KEY_LPARAM_RELEASED;
                TarnwickGame::WindowProcedure(pGame->GetWindowHandle(), WM_KEYUP, VK_F2, keyUp);
            }
            FileScene* pScene = gamescript::ActiveFileScene();
            if (pScene->GetLoadCount() < 3 || frame < 50)
                return;
            fontsAfterF2 = 0;
            for (const GameObject* pRoot : pScene->GetRoots())
                if (const auto* pText = pRoot->GetComponent<TextComponent>())
                    fontsAfterF2 += pText->GetFont() ? 1 : 0;
            PostQuitMessage(0);
        });
    LogCapture log;
    EXPECT_EQ(gamerun::RunScripted(*pGame, 200), S_OK);
    gamescript::ScriptComponent::Script = nullptr;
    EXPECT_EQ(gamescript::ActiveFileScene()->GetLoadCount(), 3);
    delete pGame;
    EXPECT_TRUE(mended);
    const auto boxesNaming = [&](const std::string& file)
    {
        const std::wstring path = WidenBytes(folder.File(file));
        return std::count_if(log.Boxes().begin(), log.Boxes().end(),
                             [&](const std::wstring& box) { return box.find(path) != std::wstring::npos; });
    };
    EXPECT_EQ(boxesNaming("missing.png"), 1);
    EXPECT_EQ(boxesNaming("bad.fnt"), 1);
    EXPECT_EQ(log.Boxes().size(), 2u);
    EXPECT_EQ(fontsAfterF2, 15);
}

// The level itself: missing, not JSON, or no regular file. A file that does
// not parse is one ERROR naming it with the byte offset and the parser's
// message, before the errors of the members it lacks.
TEST(DamagedFiles, ALevelThatDoesNotLoadIsNamedOnStandardError)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("broken.json", R"({"Materials": {}, "GameObjects": {"a": {"name": "A"})"));
    ASSERT_TRUE(MakeHostile(folder, "fifo.json", Hostile::Fifo, 0));
    ASSERT_TRUE(MakeHostile(folder, "zero.json", Hostile::DevZero, 0));
    ASSERT_TRUE(MakeHostile(folder, "large.json", Hostile::TooLarge, RegularFile::TextLimit));
    const struct
    {
        const char* pName;
        std::vector<std::string> messages; // in this order, each naming the file where it has %s
    } levels[] = {
        {"missing.json", {"[WARNING] Scene file doesn't exist: %s"}},
        {"broken.json",
         {"[ERROR]   JSON file %s does not parse: Missing a comma or '}' after an object member. (at byte 52)",
          "[ERROR]   File does not contain Materials property!",
          "[ERROR]   File does not contain GameObjects property!"}},
        {"fifo.json", {"[ERROR]   Scene file %s cannot be read: not a regular file (a FIFO)"}},
        {"zero.json", {"[ERROR]   Scene file %s cannot be read: not a regular file (a character device)"}},
        {"large.json", {"[ERROR]   Scene file %s cannot be read: larger than the limit for its kind"}},
    };
    for (const auto& level : levels)
    {
        SCOPED_TRACE(level.pName);
        const std::string path = folder.File(level.pName);
        const std::vector<std::string> messages = Messages(RunGame(path, 30));
        auto at = messages.begin();
        for (std::string expected : level.messages)
        {
            if (const std::size_t hole = expected.find("%s"); hole != std::string::npos)
                expected.replace(hole, 2, path);
            at = std::find_if(at, messages.end(), [&](const std::string& m) { return m.starts_with(expected); });
            EXPECT_NE(at, messages.end()) << "missing, or out of order: " << expected;
        }
    }
}

// A character whose controller cannot be made (its radius is negative) is
// refused once at creation; its moves, every frame, show one box, not one
// per frame, and the game keeps running.
TEST(DamagedFiles, ABrokenControllerShowsOneBoxAndTheGameRuns)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {
        "state": {"name": "State", "GameState": {"id": 1}},
        "player": {"name": "Player", "Tag": 1, "Transform": {"position": [0, 2, 0]},
                   "Controller": {"id": 2, "Radius": -0.5, "Height": 2},
                   "Character": {"id": 3, "Controller": 2}}}})"));
    LogCapture log;
    const std::string errors = RunGame(folder.File("level.json"), 200);
    const auto count = [&](const std::wstring& text)
    {
        return std::count_if(log.Boxes().begin(), log.Boxes().end(),
                             [&](const std::wstring& box) { return box.find(text) != std::wstring::npos; });
    };
    // The level is read twice (start-up and its reload): once per load.
    EXPECT_EQ(count(L"[ControllerComponent] Failed to create controller: radius -0.5 and height 2"), 2);
    EXPECT_EQ(count(L"[ControllerComponent] Cannot Move. No controller present"), 2);
    EXPECT_NE(errors.find("[ERROR]   [ControllerComponent] Cannot Move. No controller present"), std::string::npos);
}

// A texture a material names that cannot be used (missing, a folder, an
// extension the texture members do not take, in letter case too) leaves the
// surface untextured: one WARNING per file in the load names the file, why,
// and the first material naming it with its level, however many name it.
TEST(DamagedFiles, AMaterialTextureThatCannotBeUsedIsNamedOncePerLoad)
{
    TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder.Path() / "folder.dds"));
    ASSERT_TRUE(folder.Write("upper.DDS", FileBytes("Resources/Textures/Stone.dds")));
    ASSERT_TRUE(folder.Write("picture.tga", CutTga()));
    const struct
    {
        const char* pName;
        const char* pMaterials; // ID and PATH are filled in; the first one is named
        const char* pNamed;
        const char* pReason;
    } textures[] = {
        {"missing.dds",
         R"("aID": {"id": ID, "name": "Stone", "type": "DiffuseMaterial", "DiffuseMap": "PATH"},
            "bID": {"id": 1ID, "name": "Other", "type": "DiffuseMaterial", "DiffuseMap": "PATH"})",
         R"(Material "Stone" (id ID, DiffuseMaterial))", "not found"},
        {"folder.dds", R"("aID": {"id": ID, "name": "Gold", "type": "ColorMultiplierMaterial", "CubeMap": "PATH"})",
         R"(Material "Gold" (id ID, ColorMultiplierMaterial))", "names a folder"},
        {"upper.DDS", R"("aID": {"id": ID, "name": "Beam", "type": "LaserMaterial", "Tex": "PATH"})",
         R"(Material "Beam" (id ID, LaserMaterial))", "does not end in .png, .jpg, .dds (letter case counts)"},
        {"picture.tga", R"("aID": {"id": ID, "name": "Neon", "type": "NeonPropMaterial", "NormalMap": "PATH"})",
         R"(Material "Neon" (id ID, NeonPropMaterial))", "does not end in .png, .jpg, .dds (letter case counts)"},
    };
    std::string materials;
    int id = 10;
    for (const auto& texture : textures)
    {
        ++id;
        materials += std::string(materials.empty() ? "" : ",") +
                     Filled(Filled(texture.pMaterials, "ID", std::to_string(id)), "PATH", folder.File(texture.pName));
    }
    // Besides: a material without the key, and one with the path an entry
    // without it is written back with, name no texture and say nothing.
    materials += R"(, "plain": {"id": 40, "name": "Plain", "type": "DiffuseMaterial"},
                    "placeholder": {"id": 41, "name": "Placeholder", "type": "DiffuseMaterial",
                                    "DiffuseMap": "Resources/Textures/"})";
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {)" + materials + R"(}, "GameObjects": {}})"));

    // Ten frames: the one load before the start-up reload.
    const std::vector<std::string> messages = Messages(RunGame(folder.File("level.json"), 10));
    id = 10;
    for (const auto& texture : textures)
    {
        SCOPED_TRACE(texture.pName);
        const std::string path = folder.File(texture.pName);
        const std::vector<std::string> naming = Naming(messages, path);
        ASSERT_EQ(naming.size(), 1u) << "one message names the file";
        EXPECT_TRUE(naming[0].starts_with("[WARNING] ")) << naming[0];
        EXPECT_NE(naming[0].find(Filled(texture.pNamed, "ID", std::to_string(++id))), std::string::npos) << naming[0];
        EXPECT_NE(naming[0].find(texture.pReason), std::string::npos) << naming[0];
        EXPECT_NE(naming[0].find("of " + folder.File("level.json")), std::string::npos) << naming[0];
    }
    for (const std::string& message : messages)
    {
        EXPECT_EQ(message.find("\"Plain\""), std::string::npos) << message;
        EXPECT_EQ(message.find("\"Placeholder\""), std::string::npos) << message;
    }
}

// An event that asks for a level that cannot be read (missing, a folder, a
// FIFO, no JSON file) asks for nothing: one WARNING in the load names the
// level and why, however often the event fires (every frame here), and the
// level that runs goes on (a FIFO was taken for a level and unloaded it).
TEST(DamagedFiles, ALevelAnEventCannotLoadIsNamedOnceAndTheLevelGoesOn)
{
    TempFolder folder;
    ASSERT_TRUE(std::filesystem::create_directory(folder.Path() / "folder.json"));
    ASSERT_TRUE(MakeHostile(folder, "fifo.json", Hostile::Fifo, 0));
    ASSERT_TRUE(folder.Write("level.txt", R"({"Materials": {}, "GameObjects": {}})"));
    const struct
    {
        const char* pName;
        const char* pReason;
    } levels[] = {
        {"missing.json", "not found"},
        {"folder.json", "not a regular file (a folder)"},
        {"fifo.json", "not a regular file (a FIFO)"},
        {"level.txt", "not a .json file"},
    };
    std::string objects = R"("script": {"name": "Script", "TestScript": {}})";
    int id = 100;
    for (const auto& level : levels)
    {
        const std::string load = std::to_string(++id);
        const std::string timer = std::to_string(++id);
        objects += ",\"o" + load + R"(": {"name": "Asks", "EventLoadScene": {"id": )" + load + R"(, "SceneName": ")" +
                   folder.File(level.pName) + R"("}, "AfterTimeEvent": {"id": )" + timer + R"(, "Event": )" + load +
                   R"(, "EventTime": 0, "Repeat": true}})";
    }
    const std::string level = folder.File("level.json");
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {)" + objects + "}}"));

    // Fewer frames than the reload guard: the one load before the start-up
    // reload, which a request would also have to wait for.
    constexpr int Frames = 15;
    std::string scenePath;
    int loads = -1;
    gamescript::RegisterScript(
        [&](int frame)
        {
            if (frame != Frames - 1)
                return;
            const FileScene* pScene = gamescript::ActiveFileScene();
            scenePath = pScene->GetScenePath();
            loads = pScene->GetLoadCount();
        });
    const std::vector<std::string> messages = Messages(RunGame(level, Frames));
    gamescript::ScriptComponent::Script = nullptr;
    EXPECT_EQ(scenePath, level);
    EXPECT_EQ(loads, 1);
    for (const auto& entry : levels)
    {
        SCOPED_TRACE(entry.pName);
        const std::string path = folder.File(entry.pName);
        const std::vector<std::string> naming = Naming(messages, path);
        ASSERT_EQ(naming.size(), 1u) << "one message names the level";
        EXPECT_EQ(naming[0], "[WARNING] EventLoadScene> Level " + path + " is not loaded (" + entry.pReason +
                                 "): the current level goes on\n");
    }
}

// A reference whose id names a component of the wrong kind is left empty, as
// the id rule says, and one WARNING per load names the file, the holder, the
// key and the id: the game state's player spawner naming a transform leaves
// the level without a player. A prefab spawned every frame with such a
// reference is named once in the load, with the prefab's own file and id.
// Ids that name nothing, and an event chained to itself (the right kind),
// are no such fault.
TEST(DamagedFiles, AReferenceOfTheWrongKindIsNamedOncePerLoad)
{
    TempFolder folder;
    ASSERT_TRUE(folder.Write("spawned.json", R"({"GameObject": {"name": "Spawned",
        "EventPause": {"id": 20, "ChainEvent": 21}, "Transform": {"id": 21}}})"));
    const std::string prefab = folder.File("spawned.json");
    ASSERT_TRUE(folder.Write("level.json", R"({"Materials": {}, "GameObjects": {
        "state": {"name": "State", "GameState": {"id": 1, "PlayerSpawner": 3}},
        "marker": {"name": "Marker", "Transform": {"id": 3}},
        "spawner": {"name": "Spawner", "PlayerSpawner": {"id": 4, "RespawnPoint": 4, "OnDeathEvent": 3}},
        "loop": {"name": "Loop", "EventPause": {"id": 6, "ChainEvent": 6}},
        "gone": {"name": "Gone", "EventPause": {"id": 7, "ChainEvent": 999}},
        "spawn": {"name": "Spawn", "Transform": {"id": 10},
                  "EventSpawnPrefab": {"id": 8, "SpawnPoint": 10, "Prefab": ")" +
                                               prefab + R"("},
                  "AfterTimeEvent": {"id": 9, "Event": 8, "EventTime": 0, "Repeat": true}}}})"));
    const std::string level = folder.File("level.json");
    // 30 frames: the start-up load and its reload.
    const std::vector<std::string> messages = Messages(RunGame(level, 30));
    const std::string head = "[WARNING] ReferenceReport> File ";
    const std::string tail = ": the reference is left empty\n";
    const std::string expected[] = {
        head + level +
            ": the reference \"PlayerSpawner\" of the GameState component of object \"State\" names id 3, the "
            "Transform component of object \"Marker\", which is not a player spawner" +
            tail,
        head + level +
            ": the reference \"OnDeathEvent\" of the PlayerSpawner component of object \"Spawner\" names id 3, the "
            "Transform component of object \"Marker\", which is not an event" +
            tail,
        head + level +
            ": the reference \"RespawnPoint\" of the PlayerSpawner component of object \"Spawner\" names id 4, its "
            "own holder, which is not a transform" +
            tail,
        head + prefab +
            ": the reference \"ChainEvent\" of the EventPause component of object \"Spawned\" names id 21, the "
            "Transform component of object \"Spawned\", which is not an event" +
            tail,
    };
    for (const std::string& message : expected)
        EXPECT_EQ(std::count(messages.begin(), messages.end(), message), 2) << message;
    std::size_t named = 0;
    for (const std::string& message : messages)
        named += message.find("ReferenceReport>") != std::string::npos ? 1 : 0;
    EXPECT_EQ(named, 2 * std::size(expected));
}
