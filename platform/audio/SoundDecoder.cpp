#include "platform/audio/SoundDecoder.h"

#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <unistd.h>

namespace
{
constexpr long long kChunk = 4096;
constexpr int MaxChannels = 64;

bool IsFloatSource(int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS: return true;
    default: return false;
    }
}

std::int16_t ToSample(float value)
{
    const long rounded = std::lrintf(value);
    return static_cast<std::int16_t>(std::clamp(rounded, -32768L, 32767L));
}
}

SoundDecoder::~SoundDecoder()
{
    if (m_pFile)
        sf_close(static_cast<SNDFILE*>(m_pFile));
    if (m_Fd >= 0)
        ::close(m_Fd);
}

SoundResult SoundDecoder::Open(const char* pPath, bool forceMono)
{
    if (!pPath)
        return SOUND_ERR_INVALID_PARAM;
    if (pPath[0] == '\0')
        return SOUND_ERR_FILE_NOTFOUND;
    // Only a regular file: a FIFO would block the open, a device be read on
    // and on, and sounds stream from their file while they play.
    int fd = -1;
    switch (RegularFile::Open(pPath, RegularFile::SoundLimit, fd))
    {
    case RegularFile::Status::Ok: break;
    case RegularFile::Status::NotFound: return SOUND_ERR_FILE_NOTFOUND;
    case RegularFile::Status::NotRegular: return SOUND_ERR_FILE_NOTREGULAR;
    case RegularFile::Status::TooLarge: return SOUND_ERR_FILE_TOOLARGE;
    case RegularFile::Status::NoAccess: return SOUND_ERR_FILE_NOACCESS;
    case RegularFile::Status::LinkLoop: return SOUND_ERR_FILE_LINKLOOP;
    case RegularFile::Status::NameTooLong: return SOUND_ERR_FILE_NAMETOOLONG;
    case RegularFile::Status::ReadError: return SOUND_ERR_FILE_READ;
    }

    SF_INFO format{};
    SNDFILE* pFile = sf_open_fd(fd, SFM_READ, &format, SF_FALSE);
    if (!pFile)
    {
        ::close(fd);
        // An unknown or unsupported kind of file is no damage; a file of a
        // known kind that the library cannot read through is.
        switch (sf_error(nullptr))
        {
        case SF_ERR_UNRECOGNISED_FORMAT:
        case SF_ERR_UNSUPPORTED_ENCODING: return SOUND_ERR_FORMAT;
        case SF_ERR_SYSTEM: return SOUND_ERR_FILE_READ;
        default: return SOUND_ERR_FILE_BAD;
        }
    }
    // Header values come from the file. Channels and rates past these are
    // valid sounds, but more than are played; a negative length is damage.
    SoundResult refusal = SOUND_OK;
    if (format.channels < 1 || format.frames < 0)
        refusal = SOUND_ERR_FILE_BAD;
    else if (format.channels > MaxChannels)
        refusal = SOUND_ERR_CHANNELS;
    else if (format.samplerate < 1000 || format.samplerate > 384000)
        refusal = SOUND_ERR_SAMPLERATE;
    if (refusal != SOUND_OK)
    {
        sf_close(pFile);
        ::close(fd);
        return refusal;
    }
    m_pFile = pFile;
    m_Fd = fd;
    m_FileChannels = format.channels;
    m_OutChannels = (forceMono || format.channels == 1) ? 1 : 2;
    m_SampleRate = format.samplerate;
    m_Frames = format.frames;
    m_IsFloat = IsFloatSource(format.format);
    return SOUND_OK;
}

bool SoundDecoder::MeasurePeak(long long maxFrames, const std::atomic<bool>* pCancel)
{
    if (!m_pFile || !m_IsFloat)
        return true;
    auto* pFile = static_cast<SNDFILE*>(m_pFile);
    // The scan reads the sound once more, so it is bounded by what will be
    // decoded and looks for a cancel at every chunk.
    double peak = 0.0;
    m_FloatScratch.resize(static_cast<size_t>(kChunk * m_FileChannels));
    for (long long done = 0; done < maxFrames;)
    {
        if (pCancel && pCancel->load(std::memory_order_relaxed))
            return false;
        const sf_count_t got = sf_readf_float(pFile, m_FloatScratch.data(), std::min(kChunk, maxFrames - done));
        if (got <= 0)
            break;
        for (sf_count_t i = 0; i < got * m_FileChannels; ++i)
            peak = std::max(peak, std::fabs(static_cast<double>(m_FloatScratch[static_cast<size_t>(i)])));
        done += got;
    }
    // The scale libsndfile would set from the whole file's peak: the peak
    // just inside the 16-bit range.
    const double max = (32768.0 / 32767.0) * peak;
    m_Scale = max > 0.0 ? static_cast<float>(0x7FFF / max) : 1.0f;
    m_HasPeak = true;
    return Rewind();
}

long long SoundDecoder::ReadFileFrames(long long frames)
{
    auto* pFile = static_cast<SNDFILE*>(m_pFile);
    const size_t samples = static_cast<size_t>(frames * m_FileChannels);
    m_Scratch.resize(samples);
    if (!m_IsFloat)
        return sf_readf_short(pFile, m_Scratch.data(), frames);
    m_FloatScratch.resize(samples);
    const sf_count_t got = sf_readf_float(pFile, m_FloatScratch.data(), frames);
    for (sf_count_t i = 0; i < got * m_FileChannels; ++i)
        m_Scratch[static_cast<size_t>(i)] = ToSample(m_Scale * m_FloatScratch[static_cast<size_t>(i)]);
    return got;
}

long long SoundDecoder::Read(std::vector<std::int16_t>& out, long long maxFrames)
{
    if (!m_pFile || maxFrames <= 0)
        return 0;
    long long total = 0;
    while (total < maxFrames)
    {
        const long long want = std::min(kChunk, maxFrames - total);
        const long long got = ReadFileFrames(want);
        if (got <= 0)
            break;
        const size_t base = out.size();
        out.resize(base + static_cast<size_t>(got * m_OutChannels));
        for (long long f = 0; f < got; ++f)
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
