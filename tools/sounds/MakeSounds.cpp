// Writes the sample game's and the tests' sounds into Resources/Sounds/:
//   make_sounds [output folder]
// Everything is synthesised from fixed formulas and a fixed noise seed, so a
// rerun gives the same files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <sndfile.h>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

struct Noise
{
    std::uint32_t state = 0x1234567u;
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return (static_cast<double>(state >> 8) / 8388608.0) - 1.0;
    }
};

bool Write(const std::string& path, int format, int channels, int rate, const std::vector<float>& samples,
           double vorbisQuality = 0.3)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* pFile = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!pFile)
    {
        std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS)
        sf_command(pFile, SFC_SET_VBR_ENCODING_QUALITY, &vorbisQuality, sizeof(vorbisQuality));
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_float(pFile, samples.data(), frames) == frames;
    sf_close(pFile);
    std::printf("%s: %lld frames, %d channel(s), %d Hz\n", path.c_str(), static_cast<long long>(frames), channels,
                rate);
    return ok;
}

// A plain sine: what the tests listen for (level, panning, distance).
std::vector<float> Tone(double hz, double seconds, int rate, double amplitude)
{
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2.0 * kPi * hz * static_cast<double>(i) / rate));
    return out;
}

// Left 440 Hz, right 660 Hz: tells the two channels apart.
std::vector<float> StereoTone(double seconds, int rate)
{
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        out[i * 2] = static_cast<float>(0.4 * std::sin(2.0 * kPi * 440.0 * t));
        out[i * 2 + 1] = static_cast<float>(0.4 * std::sin(2.0 * kPi * 660.0 * t));
    }
    return out;
}

// A tone whose pitch follows hz(t), shaped by envelope(t); wave(phase) gives
// its timbre.
template <class Hz, class Envelope, class Wave>
std::vector<float> Sweep(double seconds, int rate, Hz hz, Envelope envelope, Wave wave)
{
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        phase += 2.0 * kPi * hz(t) / rate;
        out[i] = static_cast<float>(0.5 * envelope(t) * wave(phase));
    }
    return out;
}

// A rising two-step chirp with a quick fade: the pickup sound.
std::vector<float> Chirp(int rate)
{
    return Sweep(
        0.3, rate, [](double t) { return t < 0.1 ? 660.0 + 2000.0 * t : 990.0 + 1500.0 * (t - 0.1); },
        [](double t) { return std::min(1.0, t * 200.0) * std::exp(-t * 9.0); },
        [](double phase) { return std::sin(phase) + 0.3 * std::sin(2.0 * phase); });
}

// A springy "boing": a pitch that dips and rises again, wobbling as it
// fades. The bounce boxes play it.
std::vector<float> Boing(int rate)
{
    const double seconds = 0.45;
    return Sweep(
        seconds, rate,
        [seconds](double t) { return 180.0 + 260.0 * t / seconds + 40.0 * std::sin(2.0 * kPi * 14.0 * t); },
        [](double t) { return std::min(1.0, t * 300.0) * std::exp(-t * 6.0); },
        [](double phase) { return std::sin(phase); });
}

// A falling whistle over a noise burst: the player's death.
std::vector<float> Fall(int rate)
{
    const double seconds = 0.8;
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    Noise generator;
    double phase = 0.0;
    double low = 0.0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double hz = 900.0 * std::exp(-t * 2.5);
        phase += 2.0 * kPi * hz / rate;
        low += 0.1 * (generator.Next() - low);
        const double envelope = std::min(1.0, t * 200.0) * std::exp(-t * 3.0);
        out[i] = static_cast<float>(envelope * (0.35 * std::sin(phase) + 0.6 * low * std::exp(-t * 6.0)));
    }
    return out;
}

// Bell-like notes one after the other, each ringing on under the next.
std::vector<float> Notes(int rate, std::initializer_list<double> hz, double step, double ring)
{
    const double seconds = step * static_cast<double>(hz.size() - 1) + ring;
    std::vector<float> out(static_cast<size_t>(seconds * rate));
    double start = 0.0;
    for (double note : hz)
    {
        for (size_t i = static_cast<size_t>(start * rate); i < out.size(); ++i)
        {
            const double t = static_cast<double>(i) / rate - start;
            const double envelope = std::min(1.0, t * 300.0) * std::exp(-t * 4.0 / ring);
            out[i] += static_cast<float>(0.3 * envelope *
                                         (std::sin(2.0 * kPi * note * t) + 0.25 * std::sin(4.0 * kPi * note * t)));
        }
        start += step;
    }
    return out;
}

// Wind over a low drone. Every partial makes whole cycles over the length and
// the noise is cross-faded into its own start, so the file loops without a click.
std::vector<float> Ambience(int rate)
{
    const double seconds = 6.0;
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<double> noise(frames);
    Noise generator;
    double low = 0.0;
    double band = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        low += 0.02 * (generator.Next() - low);
        band += 0.2 * (low - band);
        noise[i] = band;
    }
    const size_t fade = static_cast<size_t>(0.5 * rate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        double wind = noise[i];
        if (i < fade)
        {
            const double w = static_cast<double>(i) / fade;
            wind = w * noise[i] + (1.0 - w) * noise[frames - fade + i];
        }
        const double t = static_cast<double>(i) / rate;
        const double swell = 0.6 + 0.4 * std::sin(2.0 * kPi * t / seconds);
        const double drone = 0.08 * std::sin(2.0 * kPi * 55.0 * t) + 0.05 * std::sin(2.0 * kPi * 82.5 * t);
        out[i * 2] = static_cast<float>(drone + 2.5 * swell * wind);
        out[i * 2 + 1] = static_cast<float>(drone + 2.5 * (1.6 - swell) * wind);
    }
    return out;
}

// A short arpeggio over a bass note, two bars that loop.
std::vector<float> Music(int rate)
{
    const double beat = 0.25;
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23,
                            440.00, 587.33, 440.00, 349.23, 246.94, 293.66, 392.00, 493.88};
    const double bass[] = {130.81, 130.81, 146.83, 123.47};
    const size_t count = sizeof(notes) / sizeof(notes[0]);
    const size_t frames = static_cast<size_t>(beat * count * 2 * rate);
    std::vector<float> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const size_t step = static_cast<size_t>(t / beat);
        const double local = t - static_cast<double>(step) * beat;
        const double hz = notes[step % count];
        const double envelope = std::min(1.0, local * 400.0) * std::exp(-local * 10.0);
        const double lead = 0.25 * envelope * std::sin(2.0 * kPi * hz * t);
        const double low = 0.12 * std::sin(2.0 * kPi * bass[(step / 4) % 4] * t);
        out[i * 2] = static_cast<float>(0.8 * lead + low);
        out[i * 2 + 1] = static_cast<float>(lead + 0.8 * low);
    }
    return out;
}
}

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : "Resources/Sounds";
    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const int ogg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    bool ok = true;
    ok &= Write(folder + "/Tone440.wav", wav16, 1, 48000, Tone(440.0, 1.0, 48000, 0.5));
    ok &= Write(folder + "/StereoTone.wav", wav16, 2, 48000, StereoTone(0.5, 48000));
    ok &= Write(folder + "/Pickup.wav", wav16, 1, 44100, Chirp(44100));
    ok &= Write(folder + "/Bounce.wav", wav16, 1, 44100, Boing(44100));
    ok &= Write(folder + "/Fall.wav", wav16, 1, 44100, Fall(44100));
    // A rising major arpeggio for a checkpoint, a falling minor one for game over.
    ok &= Write(folder + "/Checkpoint.wav", wav16, 1, 44100, Notes(44100, {659.25, 830.61, 987.77}, 0.09, 0.6));
    ok &= Write(folder + "/GameOver.wav", wav16, 1, 44100, Notes(44100, {392.0, 311.13, 261.63, 196.0}, 0.28, 1.2));
    ok &= Write(folder + "/Ambience.ogg", ogg, 2, 44100, Ambience(44100), 0.1);
    ok &= Write(folder + "/Music.ogg", ogg, 2, 44100, Music(44100), 0.2);
    return ok ? 0 : 1;
}
