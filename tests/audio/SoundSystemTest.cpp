#include "platform/audio/SoundLoader.h"
#include "platform/audio/SoundSystem.h"
#include "platform/files/RegularFile.h"
#include "tests/audio/AudioListening.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sndfile.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace
{
constexpr const char* kTone = "Resources/Sounds/Tone440.wav";      // 1 s mono 440 Hz, amplitude 0.5
constexpr const char* kStereo = "Resources/Sounds/StereoTone.wav"; // 0.5 s, left 440 Hz, right 660 Hz
constexpr const char* kMusic = "Resources/Sounds/Music.ogg";       // 8 s stereo

class SoundSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pSystem = MakeLoopbackSystem(); }
    void TearDown() override
    {
        for (Sound* pSound : m_Sounds)
            pSound->Release();
        if (m_pSystem)
            m_pSystem->Release();
    }

    Sound* Load(const char* pPath, unsigned mode, bool stream = false)
    {
        Sound* pSound = nullptr;
        const SoundResult result =
            stream ? m_pSystem->CreateStream(pPath, mode, &pSound) : m_pSystem->CreateSound(pPath, mode, &pSound);
        EXPECT_EQ(SOUND_OK, result) << pPath;
        if (pSound)
            m_Sounds.push_back(pSound);
        return pSound;
    }
    Channel Play(Sound* pSound, bool paused = false)
    {
        Channel channel;
        EXPECT_EQ(SOUND_OK, m_pSystem->PlaySound(pSound, nullptr, paused, &channel));
        return channel;
    }
    void Forget(Sound* pSound) { std::erase(m_Sounds, pSound); }

    SoundSystem* m_pSystem = nullptr;
    std::vector<Sound*> m_Sounds;
};

TEST_F(SoundSystemTest, A2DSoundIsHeardCentredAtItsPitchAndVolume)
{
    Channel channel = Play(Load(kTone, SOUND_DEFAULT));
    const Heard full = Listen(m_pSystem, 0.3);
    EXPECT_NEAR(440.0, full.Pitch(0, 0.05, 0.3), 10.0);
    EXPECT_GT(full.Rms(0, 0.05, 0.3), 0.1);
    EXPECT_NEAR(full.Rms(0, 0.05, 0.3), full.Rms(1, 0.05, 0.3), 1e-3);

    ASSERT_EQ(SOUND_OK, channel.SetVolume(0.5f));
    const Heard half = Listen(m_pSystem, 0.3);
    EXPECT_NEAR(0.5, half.Rms(0, 0.1, 0.3) / full.Rms(0, 0.05, 0.3), 0.02);
}

TEST_F(SoundSystemTest, A2DStereoSoundKeepsItsChannels)
{
    Play(Load(kStereo, SOUND_DEFAULT));
    const Heard heard = Listen(m_pSystem, 0.3);
    EXPECT_NEAR(440.0, heard.Pitch(0, 0.05, 0.3), 10.0);
    EXPECT_NEAR(660.0, heard.Pitch(1, 0.05, 0.3), 10.0);
}

TEST_F(SoundSystemTest, AFinishedChannelHandleFailsAndNeverReachesTheNextPlayback)
{
    Sound* pTone = Load(kTone, SOUND_DEFAULT);
    Channel first = Play(pTone);
    bool playing = false;
    ASSERT_EQ(SOUND_OK, first.IsPlaying(&playing));
    EXPECT_TRUE(playing);

    Listen(m_pSystem, 1.1);
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, first.IsPlaying(&playing));
    EXPECT_FALSE(playing);
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, first.SetVolume(0.2f));

    // The same voice is reused; the old handle must not steer it.
    Channel second = Play(pTone);
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, first.Stop());
    EXPECT_EQ(SOUND_OK, second.IsPlaying(&playing));
    EXPECT_TRUE(playing);

    EXPECT_EQ(SOUND_OK, second.Stop());
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, second.Stop());
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, Channel().SetPaused(true));
}

TEST_F(SoundSystemTest, TheOldestPlaybackIsStolenWhenEveryVoiceIsBusy)
{
    Sound* pTone = Load(kTone, SOUND_LOOP_NORMAL);
    std::vector<Channel> channels;
    for (int i = 0; i < 33; ++i)
        channels.push_back(Play(pTone));
    bool playing = false;
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channels[0].IsPlaying(&playing));
    for (int i = 1; i < 33; ++i)
        EXPECT_EQ(SOUND_OK, channels[static_cast<size_t>(i)].IsPlaying(&playing)) << i;
    int count = 0;
    EXPECT_EQ(SOUND_OK, m_pSystem->GetChannelsPlaying(&count));
    EXPECT_EQ(32, count);
}

TEST_F(SoundSystemTest, ReleasingASoundEndsItsChannels)
{
    Sound* pTone = Load(kTone, SOUND_LOOP_NORMAL);
    Channel channel = Play(pTone);
    Listen(m_pSystem, 0.1);
    Forget(pTone);
    ASSERT_EQ(SOUND_OK, pTone->Release());
    bool playing = true;
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.IsPlaying(&playing));
    EXPECT_LT(Listen(m_pSystem, 0.2).Rms(0), 1e-6);
}

TEST_F(SoundSystemTest, HandlesAndSoundsOutliveTheSystemSafely)
{
    Sound* pTone = Load(kTone, SOUND_DEFAULT);
    Channel channel = Play(pTone);
    ChannelGroup* pMaster = nullptr;
    ASSERT_EQ(SOUND_OK, m_pSystem->GetMasterChannelGroup(&pMaster));
    m_pSystem->Release();
    m_pSystem = nullptr;
    bool playing = true;
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.IsPlaying(&playing));
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.Set3DAttributes(nullptr, nullptr));
    // Released by TearDown after the system is gone.
}

TEST_F(SoundSystemTest, MasterPauseSilencesAllAndResumeKeepsChannelsOwnPause)
{
    Sound* pTone = Load(kTone, SOUND_LOOP_NORMAL);
    Sound* pStereo = Load(kStereo, SOUND_LOOP_NORMAL);
    Channel tone = Play(pTone);
    Channel stereo = Play(pStereo);
    ASSERT_EQ(SOUND_OK, tone.SetPaused(true));
    ChannelGroup* pMaster = nullptr;
    ASSERT_EQ(SOUND_OK, m_pSystem->GetMasterChannelGroup(&pMaster));

    ASSERT_EQ(SOUND_OK, pMaster->SetPaused(true));
    EXPECT_LT(Listen(m_pSystem, 0.2).Rms(1, 0.05), 1e-4);
    // Started into the paused group: waits for the group.
    Channel late = Play(Load(kTone, SOUND_LOOP_NORMAL));
    EXPECT_LT(Listen(m_pSystem, 0.2).Rms(0, 0.05), 1e-4);

    ASSERT_EQ(SOUND_OK, pMaster->SetPaused(false));
    const Heard heard = Listen(m_pSystem, 0.3);
    bool paused = false;
    EXPECT_EQ(SOUND_OK, tone.GetPaused(&paused));
    EXPECT_TRUE(paused);
    EXPECT_NEAR(660.0, heard.Pitch(1, 0.1), 10.0); // the stereo sound plays on
    EXPECT_GT(heard.Rms(0, 0.1), 0.1);             // and so does the late tone
    bool playing = false;
    EXPECT_EQ(SOUND_OK, late.IsPlaying(&playing));

    // Paused channels keep their place: the tone resumes where it stopped.
    ASSERT_EQ(SOUND_OK, tone.SetPaused(false));
    EXPECT_EQ(SOUND_OK, tone.IsPlaying(&playing));
    EXPECT_TRUE(playing);
}

// The engine is left-handed (x right, y up, z forward): facing +x, the right
// ear points along -z. Without flipping z the sound would come from the left.
TEST_F(SoundSystemTest, ThreeDPanningFollowsTheListenerInTheEnginesHandedness)
{
    Sound* pTone = Load(kTone, SOUND_3D | SOUND_LOOP_NORMAL);
    ASSERT_EQ(SOUND_OK, pTone->Set3DMinMaxDistance(1.0f, 100.0f));
    Channel channel = Play(pTone);
    const SoundVector origin{};
    const SoundVector up{0.0f, 1.0f, 0.0f};
    struct Case
    {
        SoundVector source;
        SoundVector forward;
        bool rightLouder;
    };
    const Case cases[] = {
        {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true}, // facing +z, source to the right
        {{-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false},
        {{0.0f, 0.0f, -3.0f}, {1.0f, 0.0f, 0.0f}, true}, // facing +x: -z is right
        {{0.0f, 0.0f, -3.0f}, {-1.0f, 0.0f, 0.0f}, false},
        {{0.0f, 0.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(SOUND_OK, m_pSystem->Set3DListenerAttributes(0, &origin, nullptr, &c.forward, &up));
        ASSERT_EQ(SOUND_OK, channel.Set3DAttributes(&c.source, nullptr));
        const Heard heard = Listen(m_pSystem, 0.2);
        const double left = heard.Rms(0, 0.1);
        const double right = heard.Rms(1, 0.1);
        EXPECT_GT(left + right, 0.01);
        if (c.rightLouder)
            EXPECT_GT(right, 2.0 * left) << c.source.x << "," << c.source.z;
        else
            EXPECT_GT(left, 2.0 * right) << c.source.x << "," << c.source.z;
    }
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, m_pSystem->Set3DListenerAttributes(1, &origin, nullptr, nullptr, nullptr));
}

TEST_F(SoundSystemTest, AStereoFileMadeThreeDIsPlacedInSpace)
{
    Sound* pStereo = Load(kStereo, SOUND_3D | SOUND_LOOP_NORMAL);
    EXPECT_EQ(1, pStereo->GetChannelCount());
    Channel channel = Play(pStereo);
    const SoundVector right{4.0f, 0.0f, 0.0f};
    ASSERT_EQ(SOUND_OK, channel.Set3DAttributes(&right, nullptr));
    const Heard heard = Listen(m_pSystem, 0.2);
    EXPECT_GT(heard.Rms(1, 0.1), 2.0 * heard.Rms(0, 0.1));
}

TEST_F(SoundSystemTest, LinearRolloffFallsFromOneAtMinToZeroAtMax)
{
    Sound* pTone = Load(kTone, SOUND_3D | SOUND_3D_LINEARROLLOFF | SOUND_LOOP_NORMAL);
    ASSERT_EQ(SOUND_OK, pTone->Set3DMinMaxDistance(2.0f, 10.0f));
    Channel channel = Play(pTone);
    auto levelAt = [&](float distance)
    {
        const SoundVector ahead{0.0f, 0.0f, distance};
        EXPECT_EQ(SOUND_OK, channel.Set3DAttributes(&ahead, nullptr));
        const Heard heard = Listen(m_pSystem, 0.2);
        return heard.Rms(0, 0.1) + heard.Rms(1, 0.1);
    };
    const double reference = levelAt(2.0f);
    ASSERT_GT(reference, 0.05);
    const struct
    {
        float distance;
        double gain;
    } cases[] = {{0.0f, 1.0}, {1.0f, 1.0}, {6.0f, 0.5}, {8.0f, 0.25}, {10.0f, 0.0}, {20.0f, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(c.gain, levelAt(c.distance) / reference, 0.02) << c.distance;
}

TEST_F(SoundSystemTest, AStreamPlaysToItsEndOrLoopsWithoutGaps)
{
    Sound* pMusic = Load(kMusic, SOUND_DEFAULT, true);
    ASSERT_TRUE(pMusic->IsStream());
    unsigned length = 0;
    ASSERT_EQ(SOUND_OK, pMusic->GetLength(&length));
    EXPECT_NEAR(8000.0, length, 5.0);

    Channel once = Play(pMusic);
    const Heard first = Listen(m_pSystem, 8.5);
    EXPECT_GT(first.Rms(0, 7.5, 7.9), 0.01);
    EXPECT_LT(first.Rms(0, 8.1), 1e-6);
    bool playing = true;
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, once.IsPlaying(&playing));

    ASSERT_EQ(SOUND_OK, pMusic->SetMode(SOUND_LOOP_NORMAL));
    Channel looped = Play(pMusic);
    const Heard heard = Listen(m_pSystem, 17.0);
    for (double t = 0.0; t < 16.9; t += 0.05)
        ASSERT_GT(heard.Rms(0, t, t + 0.05), 0.01) << "gap at " << t;
    EXPECT_EQ(SOUND_OK, looped.IsPlaying(&playing));

    // One decoder: a second playback of a stream takes over from the first.
    Channel again = Play(pMusic);
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, looped.IsPlaying(&playing));
    EXPECT_EQ(SOUND_OK, again.IsPlaying(&playing));
}

// A long sound loaded whole is decoded off the caller's thread: it is made
// at once, its playbacks count as playing from the start and are heard from
// the sound's beginning once the data is in (rendering waits for it), a
// paused one waits paused, and releasing one still decoding is harmless.
TEST_F(SoundSystemTest, ALongWholeSoundDecodesInTheBackgroundAndPlaysFromItsStart)
{
    Sound* pTone = Load(kTone, SOUND_3D);
    EXPECT_FALSE(pTone->IsLoading()) << "short sounds are decoded at once";

    Sound* pMusic = Load(kMusic, SOUND_DEFAULT);
    ASSERT_FALSE(pMusic->IsStream());
    EXPECT_TRUE(pMusic->IsLoading());
    unsigned length = 0;
    ASSERT_EQ(SOUND_OK, pMusic->GetLength(&length));
    EXPECT_NEAR(8000.0, length, 5.0);
    Channel channel = Play(pMusic);
    Channel paused = Play(pMusic, true);
    bool playing = false;
    EXPECT_EQ(SOUND_OK, channel.IsPlaying(&playing));
    EXPECT_TRUE(playing);
    ASSERT_EQ(SOUND_OK, paused.SetVolume(0.0f));

    const Heard heard = Listen(m_pSystem, 1.0);
    EXPECT_FALSE(pMusic->IsLoading());
    EXPECT_GT(heard.Rms(0, 0.0, 0.5), 0.01) << "heard from the start";
    EXPECT_EQ(SOUND_OK, paused.GetPaused(&playing));
    EXPECT_TRUE(playing) << "the paused one still waits";
    ASSERT_EQ(SOUND_OK, pMusic->GetLength(&length));
    EXPECT_NEAR(8000.0, length, 5.0);

    Sound* pGone = nullptr;
    ASSERT_EQ(SOUND_OK, m_pSystem->CreateSound(kMusic, SOUND_3D | SOUND_LOOP_NORMAL, &pGone));
    Channel gone = Play(pGone);
    EXPECT_EQ(SOUND_OK, pGone->Release());
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, gone.IsPlaying(&playing));
    EXPECT_EQ(SOUND_OK, m_pSystem->Update());
}

// A game's start-up holds decoding until its first frame is shown: a long
// sound made meanwhile keeps waiting through the frames' updates, and one
// that is heard is decoded at once and heard from its start.
TEST_F(SoundSystemTest, HeldLoadsWaitUntilTheSoundIsHeard)
{
    struct Hold
    {
        Hold() { SoundLoader::HoldAll(true); }
        ~Hold() { SoundLoader::HoldAll(false); }
    } hold;
    Sound* pMusic = Load(kMusic, SOUND_DEFAULT);
    ASSERT_TRUE(pMusic->IsLoading());
    for (int frame = 0; frame < 10; ++frame)
        ASSERT_EQ(SOUND_OK, m_pSystem->Update());
    EXPECT_TRUE(pMusic->IsLoading()) << "held";
    Channel channel = Play(pMusic);
    const Heard heard = Listen(m_pSystem, 0.5);
    EXPECT_FALSE(pMusic->IsLoading());
    EXPECT_GT(heard.Rms(0, 0.0, 0.5), 0.01) << "heard from the start";
}

// A small file may hold hours of sound (silence packs tight): decoded whole
// it would take memory in proportion to its length, and the frame that makes
// it would wait for the decode. Longer than a whole sound may be, or of an
// unknown length, it streams from its file, 2D or 3D, and plays at once; a
// stream of float samples has its peak measured off the caller's thread and
// is heard from its start all the same.
TEST_F(SoundSystemTest, ALongSoundStreamsFromItsFileAndPlaysAtOnce)
{
    TempFolder folder;
    // Two minutes at 384 kHz mono (46 million frames, 92 MB decoded): a tone
    // for half a second, then silence. The file is about 200 kB.
    const std::string path = folder.File("long.flac");
    {
        SF_INFO info{};
        info.samplerate = 384000;
        info.channels = 1;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(nullptr, pFile) << path;
        std::vector<short> block(384000, 0);
        for (std::size_t i = 0; i < block.size() / 2; ++i)
            block[i] = static_cast<short>(16000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / 384000.0));
        bool written = true;
        for (int second = 0; second < 120 && written; ++second)
        {
            written = sf_writef_short(pFile, block.data(), 384000) == 384000;
            if (second == 0)
                std::fill(block.begin(), block.end(), 0);
        }
        EXPECT_TRUE(written) << path;
        ASSERT_EQ(0, sf_close(pFile));
    }
    ASSERT_GT(46080000 * 2ll, SOUND_MAX_WHOLE_BYTES);
    // The same file with its length unknown (no total in its header).
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 26u);
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(22 + i)] = 0;
    bytes[21] = static_cast<char>(bytes[21] & 0xF0);
    ASSERT_TRUE(folder.Write("unknown.flac", bytes));

    for (const std::string& file : {path, folder.File("unknown.flac")})
        for (const unsigned mode : {unsigned{SOUND_3D}, unsigned{SOUND_DEFAULT}})
        {
            SCOPED_TRACE(file + (mode == SOUND_3D ? " 3D" : " 2D"));
            Sound* pSound = Load(file.c_str(), mode);
            ASSERT_NE(nullptr, pSound);
            EXPECT_TRUE(pSound->IsStream());
            EXPECT_FALSE(pSound->IsLoading()) << "16-bit samples need no peak";
            unsigned length = 0;
            ASSERT_EQ(SOUND_OK, pSound->GetLength(&length));
            EXPECT_EQ(file == path ? 120000u : UINT_MAX, length) << "an unknown length is as long as can be";
            Channel channel = Play(pSound);
            const Heard heard = Listen(m_pSystem, 0.8);
            EXPECT_GT(heard.Rms(0, 0.05, 0.45), 0.05);
            EXPECT_LT(heard.Rms(0, 0.6), 1e-4);
            bool playing = false;
            EXPECT_EQ(SOUND_OK, channel.IsPlaying(&playing));
            EXPECT_TRUE(playing);
            Forget(pSound);
            EXPECT_EQ(SOUND_OK, pSound->Release());
        }

    Sound* pMusic = Load(kMusic, SOUND_DEFAULT, true);
    ASSERT_NE(nullptr, pMusic);
    EXPECT_TRUE(pMusic->IsLoading()) << "its peak is measured on the loader's thread";
    Channel music = Play(pMusic);
    EXPECT_GT(Listen(m_pSystem, 0.5).Rms(0, 0.0, 0.25), 0.01) << "heard from the start";
    EXPECT_FALSE(pMusic->IsLoading());
    Sound* pGone = Load(kMusic, SOUND_DEFAULT, true);
    Play(pGone);
    Forget(pGone);
    EXPECT_EQ(SOUND_OK, pGone->Release()) << "released while its peak is measured";
}

namespace
{
// A 16-bit PCM WAV file of 4 frames of silence: valid whatever it claims.
std::string PcmWav(std::uint16_t channels, std::uint32_t rate)
{
    const auto u16 = [](std::uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    const auto u32 = [&](std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const std::uint32_t data = 4u * channels * 2u;
    return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(rate) +
           u32(rate * channels * 2u) + u16(channels * 2u) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}
}

TEST_F(SoundSystemTest, BadFilesAreRefusedWithTheirReason)
{
    TempFolder folder;
    const std::string garbage = folder.File("garbage.wav");
    ASSERT_TRUE(folder.Write("garbage.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk"));
    const std::string empty = folder.File("empty.ogg");
    ASSERT_TRUE(folder.Write("empty.ogg", ""));
    const auto firstBytes = [](const char* pPath, std::size_t count)
    {
        std::ifstream in(pPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), count) << pPath;
        return bytes.substr(0, count);
    };
    // A real header cut short: whatever can be read is kept, nothing crashes.
    const std::string cut = folder.File("cut.wav");
    ASSERT_TRUE(folder.Write("cut.wav", firstBytes(kTone, 1000)));
    // Cut inside its Vorbis headers, an Ogg file does not open.
    const std::string cutOgg = folder.File("cut.ogg");
    ASSERT_TRUE(folder.Write("cut.ogg", firstBytes("Resources/Sounds/Music.ogg", 1000)));
    // What is no regular file, or too large for a sound, is refused before
    // anything is read (a FIFO would block the open, /dev/zero never end).
    const std::string fifo = folder.File("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.File("zero.wav");
    std::error_code error;
    std::filesystem::create_symlink("/dev/zero", zero, error);
    ASSERT_FALSE(error) << error.message();
    const std::string huge = folder.File("huge.wav");
    ASSERT_TRUE(folder.Write("huge.wav", "RIFF"));
    std::filesystem::resize_file(huge, RegularFile::SoundLimit + 1, error); // sparse: no disk taken
    ASSERT_FALSE(error) << error.message();
    // Valid sounds, but more channels or another rate than are played.
    const std::string wide = folder.File("wide.wav");
    ASSERT_TRUE(folder.Write("wide.wav", PcmWav(255, 48000)));
    const std::string slow = folder.File("slow.wav");
    ASSERT_TRUE(folder.Write("slow.wav", PcmWav(1, 500)));
    // A path that leads back to itself is no missing file.
    const std::string loop = folder.File("loop.wav");
    std::filesystem::create_symlink(loop, loop, error);
    ASSERT_FALSE(error) << error.message();
    const struct
    {
        const char* pPath;
        SoundResult result;
    } cases[] = {
        {wide.c_str(), SOUND_ERR_CHANNELS},
        {slow.c_str(), SOUND_ERR_SAMPLERATE},
        {loop.c_str(), SOUND_ERR_FILE_LINKLOOP},
        {"Resources/Sounds/Missing.wav", SOUND_ERR_FILE_NOTFOUND},
        {"", SOUND_ERR_FILE_NOTFOUND},
        {"Resources/Sounds", SOUND_ERR_FILE_NOTREGULAR},
        {fifo.c_str(), SOUND_ERR_FILE_NOTREGULAR},
        {zero.c_str(), SOUND_ERR_FILE_NOTREGULAR},
        {huge.c_str(), SOUND_ERR_FILE_TOOLARGE},
        {garbage.c_str(), SOUND_ERR_FORMAT},
        {empty.c_str(), SOUND_ERR_FORMAT},
        {cutOgg.c_str(), SOUND_ERR_FILE_BAD}, // a known kind of file, cut short
        {nullptr, SOUND_ERR_INVALID_PARAM},
    };
    for (const auto& c : cases)
        for (bool stream : {false, true})
        {
            Sound* pSound = reinterpret_cast<Sound*>(1);
            const SoundResult result = stream ? m_pSystem->CreateStream(c.pPath, SOUND_DEFAULT, &pSound)
                                              : m_pSystem->CreateSound(c.pPath, SOUND_3D, &pSound);
            EXPECT_EQ(c.result, result) << (c.pPath ? c.pPath : "null");
            EXPECT_EQ(nullptr, pSound);
        }
    Sound* pCut = Load(cut.c_str(), SOUND_DEFAULT);
    ASSERT_NE(nullptr, pCut);
    Play(pCut);
    Listen(m_pSystem, 0.1);
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, m_pSystem->PlaySound(nullptr, nullptr, false, nullptr));
}

TEST_F(SoundSystemTest, ParametersOutsideTheirRangeAreRefused)
{
    Sound* p3D = Load(kTone, SOUND_3D);
    Sound* p2D = Load(kTone, SOUND_DEFAULT);
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, p3D->Set3DMinMaxDistance(5.0f, 1.0f));
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, p3D->Set3DMinMaxDistance(-1.0f, 1.0f));
    EXPECT_EQ(SOUND_OK, p3D->Set3DMinMaxDistance(0.0f, 30.0f));
    EXPECT_EQ(SOUND_ERR_NEEDS3D, p2D->Set3DMinMaxDistance(0.0f, 30.0f));
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, p2D->SetMode(SOUND_LOOP_OFF | SOUND_LOOP_NORMAL));
    Channel flat = Play(p2D);
    const SoundVector far{100.0f, 0.0f, 0.0f};
    EXPECT_EQ(SOUND_ERR_NEEDS3D, flat.Set3DAttributes(&far, nullptr));
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, flat.SetVolume(std::nanf("")));
}

TEST(SoundSystem, CallsBeforeInitFailAsUninitialised)
{
    SoundSystem* pSystem = nullptr;
    ASSERT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
    unsigned version = 0;
    EXPECT_EQ(SOUND_OK, pSystem->GetVersion(&version));
    EXPECT_GE(version, 0x00010608u);
    Sound* pSound = nullptr;
    EXPECT_EQ(SOUND_ERR_UNINITIALIZED, pSystem->CreateSound(kTone, SOUND_DEFAULT, &pSound));
    EXPECT_EQ(SOUND_ERR_UNINITIALIZED, pSystem->Update());
    ChannelGroup* pGroup = nullptr;
    EXPECT_EQ(SOUND_ERR_UNINITIALIZED, pSystem->GetMasterChannelGroup(&pGroup));
    EXPECT_EQ(SOUND_ERR_UNINITIALIZED, pSystem->Set3DListenerAttributes(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(SOUND_ERR_INVALID_PARAM, pSystem->Init(0, SOUND_INIT_NORMAL));
    ASSERT_EQ(SOUND_OK, pSystem->SetOutput(SoundOutput::Loopback));
    ASSERT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
    EXPECT_EQ(SOUND_ERR_INITIALIZED, pSystem->Init(32, SOUND_INIT_NORMAL));
    EXPECT_EQ(SOUND_ERR_INITIALIZED, pSystem->SetOutput(SoundOutput::Auto));
    pSystem->Release();
}

// The test main selects the library's null device: a real device path that
// mixes in real time without a sound card.
TEST(SoundSystem, TheDefaultDeviceOpensAndPlaysInRealTime)
{
    SoundSystem* pSystem = nullptr;
    ASSERT_EQ(SOUND_OK, SoundSystem::Create(&pSystem));
    int drivers = 0;
    ASSERT_EQ(SOUND_OK, pSystem->GetNumDrivers(&drivers));
    EXPECT_GE(drivers, 1);
    ASSERT_EQ(SOUND_OK, pSystem->Init(32, SOUND_INIT_NORMAL));
    EXPECT_FALSE(pSystem->FellBackToNoSound());
    Sound* pSound = nullptr;
    ASSERT_EQ(SOUND_OK, pSystem->CreateSound("Resources/Sounds/Pickup.wav", SOUND_DEFAULT, &pSound));
    Channel channel;
    ASSERT_EQ(SOUND_OK, pSystem->PlaySound(pSound, nullptr, false, &channel));
    bool playing = false;
    EXPECT_EQ(SOUND_OK, channel.IsPlaying(&playing));
    // 0.3 s of sound: over well within two seconds.
    for (int i = 0; i < 200 && channel.IsPlaying(&playing) == SOUND_OK; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pSystem->Update();
    }
    EXPECT_EQ(SOUND_ERR_INVALID_HANDLE, channel.IsPlaying(&playing));
    pSound->Release();
    pSystem->Release();
}

TEST(SoundResultText, DescribesEveryCodeAndNamesTheRestUnknown)
{
    for (int code = 0; code < SOUND_RESULT_COUNT; ++code)
        EXPECT_STRNE(L"Unknown error.", SoundResultText(code)) << code;
    EXPECT_STREQ(L"Unknown error.", SoundResultText(SOUND_RESULT_COUNT));
    EXPECT_STREQ(L"Unknown error.", SoundResultText(-1));
    EXPECT_STREQ(L"Unknown error.", SoundResultText(9999));
}
}
