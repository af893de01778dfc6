#include "platform/audio/SoundDecoder.h"

#include <algorithm>
#include <sndfile.h>
#include <sys/stat.h>

SoundDecoder::~SoundDecoder()
{
    if (m_pFile)
        sf_close(static_cast<SNDFILE*>(m_pFile));
}

SoundResult SoundDecoder::Open(const char* pPath, bool forceMono)
{
    if (!pPath)
        return SOUND_ERR_INVALID_PARAM;
    struct stat info
    {
    };
    if (pPath[0] == '\0' || stat(pPath, &info) != 0 || !S_ISREG(info.st_mode))
        return SOUND_ERR_FILE_NOTFOUND;

    SF_INFO format{};
    SNDFILE* pFile = sf_open(pPath, SFM_READ, &format);
    if (!pFile)
        return SOUND_ERR_FORMAT;
    // Header values come from the file: refuse what no real sound has.
    if (format.channels < 1 || format.channels > 64 || format.samplerate < 1000 || format.samplerate > 384000 ||
        format.frames < 0)
    {
        sf_close(pFile);
        return SOUND_ERR_FILE_BAD;
    }
    m_pFile = pFile;
    m_FileChannels = format.channels;
    m_OutChannels = (forceMono || format.channels == 1) ? 1 : 2;
    m_SampleRate = format.samplerate;
    m_Frames = format.frames;
    return SOUND_OK;
}

long long SoundDecoder::Read(std::vector<std::int16_t>& out, long long maxFrames)
{
    if (!m_pFile || maxFrames <= 0)
        return 0;
    if (!m_Scaled)
    {
        // Float sources are scaled into the 16-bit range rather than wrapped.
        // That measures the file's peak, a decode of the whole file, so it
        // waits for the first read: a long sound reads on the loader's thread.
        sf_command(static_cast<SNDFILE*>(m_pFile), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
        m_Scaled = true;
    }
    constexpr long long kChunk = 4096;
    long long total = 0;
    while (total < maxFrames)
    {
        const long long want = std::min(kChunk, maxFrames - total);
        m_Scratch.resize(static_cast<size_t>(want * m_FileChannels));
        const sf_count_t got = sf_readf_short(static_cast<SNDFILE*>(m_pFile), m_Scratch.data(), want);
        if (got <= 0)
            break;
        const size_t base = out.size();
        out.resize(base + static_cast<size_t>(got * m_OutChannels));
        for (sf_count_t f = 0; f < got; ++f)
        {
            const std::int16_t* pFrame = m_Scratch.data() + f * m_FileChannels;
            if (m_OutChannels == 1)
            {
                int sum = 0;
                for (int c = 0; c < m_FileChannels; ++c)
                    sum += pFrame[c];
                out[base + static_cast<size_t>(f)] = static_cast<std::int16_t>(sum / m_FileChannels);
            }
            else
            {
                out[base + static_cast<size_t>(f * 2)] = pFrame[0];
                out[base + static_cast<size_t>(f * 2 + 1)] = pFrame[1];
            }
        }
        total += got;
        if (got < want)
            break;
    }
    return total;
}

bool SoundDecoder::Rewind() { return m_pFile && sf_seek(static_cast<SNDFILE*>(m_pFile), 0, SEEK_SET) == 0; }
