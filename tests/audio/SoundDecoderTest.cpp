#include "platform/audio/SoundDecoder.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <vector>

namespace
{
// A quiet float sound (peak 0.25): the decoder scales float sources to
// their peak, which libsndfile measures over the whole file.
std::string WriteQuietFloatWav(const TempFolder& folder)
{
    const std::string path = folder.File("quiet.wav");
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(nullptr, pFile) << path;
    if (!pFile)
        return {};
    std::vector<float> samples(22050);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f) * (i < 11025 ? 0.5f : 1.0f);
    EXPECT_EQ(static_cast<sf_count_t>(samples.size()),
              sf_writef_float(pFile, samples.data(), static_cast<sf_count_t>(samples.size())));
    EXPECT_EQ(0, sf_close(pFile));
    return path;
}

// What the file reads as with the scaling set at open.
std::vector<std::int16_t> ReadScaledAtOpen(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* pFile = sf_open(path.c_str(), SFM_READ, &info);
    if (!pFile)
        return {};
    sf_command(pFile, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    std::vector<std::int16_t> out(static_cast<std::size_t>(info.frames * info.channels));
    out.resize(static_cast<std::size_t>(sf_readf_short(pFile, out.data(), info.frames) * info.channels));
    sf_close(pFile);
    return out;
}
}

// The peak is measured before the first read (a long sound's on the
// loader's thread, where it can be cancelled): the samples must be what
// libsndfile reads with its scaling set at open, in pieces or after a rewind.
TEST(SoundDecoder, ScalesFloatSourcesToTheirMeasuredPeakAsLibsndfileDoes)
{
    TempFolder folder;
    const std::string path = WriteQuietFloatWav(folder);
    ASSERT_FALSE(path.empty());
    const std::vector<std::int16_t> expected = ReadScaledAtOpen(path);
    ASSERT_EQ(22050u, expected.size());
    // Scaled to the peak: the quiet file fills the 16-bit range.
    const auto [low, high] = std::minmax_element(expected.begin(), expected.end());
    EXPECT_GT(std::max(-static_cast<int>(*low), static_cast<int>(*high)), 32000);

    for (const bool rewindFirst : {false, true})
    {
        SCOPED_TRACE(rewindFirst ? "rewound before the first read" : "read at once");
        SoundDecoder decoder;
        ASSERT_EQ(SOUND_OK, decoder.Open(path.c_str(), false));
        EXPECT_EQ(22050, decoder.GetFrames());
        EXPECT_TRUE(decoder.NeedsPeak());
        ASSERT_TRUE(decoder.MeasurePeak(LLONG_MAX));
        EXPECT_FALSE(decoder.NeedsPeak());
        if (rewindFirst)
        {
            EXPECT_TRUE(decoder.Rewind());
        }
        std::vector<std::int16_t> pcm;
        EXPECT_EQ(1000, decoder.Read(pcm, 1000));
        EXPECT_EQ(21050, decoder.Read(pcm, LLONG_MAX));
        EXPECT_EQ(expected, pcm);
    }
}

// The scan looks no further than it is told (what will be decoded), a
// cancel ends it before it reads anything more, and a float source read
// before any scan plays at its own level, clipped rather than wrapped.
TEST(SoundDecoder, APeakScanIsBoundedAndCancelled)
{
    TempFolder folder;
    const std::string path = WriteQuietFloatWav(folder); // the first half at half the level
    ASSERT_FALSE(path.empty());
    const auto peakOf = [](const std::vector<std::int16_t>& pcm)
    {
        int peak = 0;
        for (const std::int16_t sample : pcm)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    };

    SoundDecoder halfScanned;
    ASSERT_EQ(SOUND_OK, halfScanned.Open(path.c_str(), false));
    ASSERT_TRUE(halfScanned.MeasurePeak(11025));
    std::vector<std::int16_t> pcm;
    ASSERT_EQ(22050, halfScanned.Read(pcm, LLONG_MAX));
    EXPECT_GT(peakOf({pcm.begin(), pcm.begin() + 11025}), 32000);
    EXPECT_GE(peakOf(pcm), 32767) << "louder than the scanned part: clipped";

    SoundDecoder cancelled;
    ASSERT_EQ(SOUND_OK, cancelled.Open(path.c_str(), false));
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(cancelled.MeasurePeak(LLONG_MAX, &cancel));
    EXPECT_TRUE(cancelled.NeedsPeak());
    pcm.clear();
    ASSERT_EQ(22050, cancelled.Read(pcm, LLONG_MAX));
    EXPECT_NEAR(peakOf(pcm), 0.25 * 32767, 2.0) << "unscanned: its own level";
}
