#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class SoundDecoder;

// One sound being decoded whole, or a stream whose peak is being measured
// before it plays. Until it is done only the loader's thread touches the
// decoder and the samples.
struct SoundLoadJob
{
    // A whole sound's decoder belongs to the job; a stream's to its sound.
    std::unique_ptr<SoundDecoder> OwnedDecoder;
    SoundDecoder* pDecoder = nullptr;
    bool DecodeWhole = true;
    long long MaxFrames = 0;
    std::vector<std::int16_t> Pcm;
    long long Frames = 0;
    std::atomic<bool> Cancelled{false};
    bool Done = false; // under the loader's lock
};

// Decodes whole sounds on a thread of its own, one after another, so that a
// long sound made at a level's start does not hold up the frame that makes
// it. The thread starts with the first job and ends with the loader.
class SoundLoader
{
public:
    SoundLoader() = default;
    ~SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    // The decoder is opened (its header checked); the job reads at most
    // maxFrames frames of it.
    std::shared_ptr<SoundLoadJob> Submit(std::unique_ptr<SoundDecoder> pDecoder, long long maxFrames);
    // Measures the peak of a stream's decoder over at most maxFrames frames;
    // the decoder is not touched by anyone else until the job is done.
    std::shared_ptr<SoundLoadJob> SubmitPeak(SoundDecoder* pDecoder, long long maxFrames);
    bool IsDone(const SoundLoadJob& job);
    // Blocks until the job is done.
    void Wait(const SoundLoadJob& job);
    // On return the loader's thread no longer touches the job; a running job
    // stops within a chunk of its work.
    void Cancel(const std::shared_ptr<SoundLoadJob>& pJob);

    // Every loader of the process keeps its queue without decoding while
    // held (a game's start-up until its first frame is shown, so decoding
    // takes no core from the frame). A Wait decodes what it waits for at
    // once; jobs submitted meanwhile are kept in order.
    static void HoldAll(bool held);

private:
    std::shared_ptr<SoundLoadJob> Enqueue(std::shared_ptr<SoundLoadJob> pJob);
    void Run();
    static void Work(SoundLoadJob& job);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Finished;
    std::deque<std::shared_ptr<SoundLoadJob>> m_Queue;
    std::shared_ptr<SoundLoadJob> m_pRunning;
    bool m_Stop = false;
    // Set by a Wait: this loader decodes even while held.
    bool m_Urgent = false;
    std::thread m_Thread;
};
