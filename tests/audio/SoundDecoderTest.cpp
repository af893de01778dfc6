#include "platform/audio/SoundDecoder.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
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

// The peak is measured at the first read, not at open (a long sound reads
// on the loader's thread): the samples must be what an open that scaled at
// once reads, whether the first read comes in pieces or after a rewind.
TEST(SoundDecoder, ScalesFloatSourcesAtTheFirstReadAsAtOpen)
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
