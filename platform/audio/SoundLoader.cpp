/*
 * Runs sound decoding jobs on one worker thread per loader, in the order they were submitted.
 * Submit and SubmitPeak wrap a decoder in a shared job and queue it. Run pops jobs and calls Work
 * outside the lock, then marks each job done and wakes any Wait or Cancel blocked on m_Finished.
 * The process-wide hold flag keeps queues idle until a Wait marks its loader urgent.
 */
#include "platform/audio/SoundLoader.h"

#include "platform/audio/SoundDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace
{
// Shared by every loader in the process and read by each worker without taking its mutex.
std::atomic<bool> g_Held{false};
}

void SoundLoader::HoldAll(bool held) { g_Held = held; }

SoundLoader::~SoundLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Queued jobs are marked done and dropped so they never start; the running job only gets
        // its flag, and the join below waits for it to finish.
        m_Stop = true;
        if (m_pRunning)
            m_pRunning->Cancelled = true;
        for (const auto& pJob : m_Queue)
            pJob->Done = true;
        m_Queue.clear();
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

std::shared_ptr<SoundLoadJob> SoundLoader::Submit(std::unique_ptr<SoundDecoder> pDecoder, long long maxFrames)
{
    auto pJob = std::make_shared<SoundLoadJob>();
    // The raw pointer is copied before the move, so Work reaches the decoder the same way for
    // owned and borrowed decoders.
    pJob->pDecoder = pDecoder.get();
    pJob->OwnedDecoder = std::move(pDecoder);
    pJob->MaxFrames = maxFrames;
    return Enqueue(std::move(pJob));
}

std::shared_ptr<SoundLoadJob> SoundLoader::SubmitPeak(SoundDecoder* pDecoder, long long maxFrames)
{
    auto pJob = std::make_shared<SoundLoadJob>();
    pJob->pDecoder = pDecoder;
    pJob->DecodeWhole = false;
    pJob->MaxFrames = maxFrames;
    return Enqueue(std::move(pJob));
}

std::shared_ptr<SoundLoadJob> SoundLoader::Enqueue(std::shared_ptr<SoundLoadJob> pJob)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.push_back(pJob);
        // The thread is started under the lock on the first job, so two submitters cannot both
        // start one.
        if (!m_Thread.joinable())
            m_Thread = std::thread(&SoundLoader::Run, this);
    }
    m_Wake.notify_one();
    return pJob;
}

bool SoundLoader::IsDone(const SoundLoadJob& job)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return job.Done;
}

void SoundLoader::Wait(const SoundLoadJob& job)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Marking the loader urgent lets its thread take jobs even while every loader is held.
    if (!job.Done && !m_Urgent)
    {
        m_Urgent = true;
        m_Wake.notify_one();
    }
    m_Finished.wait(lock, [&] { return job.Done; });
}

void SoundLoader::Cancel(const std::shared_ptr<SoundLoadJob>& pJob)
{
    if (!pJob)
        return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    // A job still in the queue is removed and marked done without running.
    const auto it = std::find(m_Queue.begin(), m_Queue.end(), pJob);
    if (it != m_Queue.end())
    {
        m_Queue.erase(it);
        pJob->Done = true;
        return;
    }
    // Otherwise the job is running or finished: the flag stops its work loop, and the wait returns
    // once the thread no longer runs it (at once if it has finished).
    pJob->Cancelled = true;
    m_Finished.wait(lock, [&] { return m_pRunning != pJob; });
}

void SoundLoader::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        const auto ready = [&] { return m_Stop || (!m_Queue.empty() && (m_Urgent || !g_Held)); };
        // A hold is lifted without a word to the loaders: a held one looks
        // again now and then.
        while (!ready())
            if (g_Held)
                m_Wake.wait_for(lock, std::chrono::milliseconds(5));
            else
                m_Wake.wait(lock);
        if (m_Stop)
            return;
        std::shared_ptr<SoundLoadJob> pJob = m_Queue.front();
        m_Queue.pop_front();
        // m_pRunning is what Cancel and the destructor look at to find the job in flight.
        m_pRunning = pJob;
        // The lock is released during Work so submitters, IsDone and Cancel are not blocked for a
        // whole decode.
        lock.unlock();
        Work(*pJob);
        lock.lock();
        pJob->Done = true;
        m_pRunning.reset();
        m_Finished.notify_all();
    }
}

void SoundLoader::Work(SoundLoadJob& job)
{
    SoundDecoder& decoder = *job.pDecoder;
    // A cancelled or failed peak measurement ends the job with no samples.
    if (decoder.NeedsPeak() && !decoder.MeasurePeak(job.MaxFrames, &job.Cancelled))
        return;
    if (job.DecodeWhole)
    {
        // A second of sound per read, so a cancelled job stops soon.
        const long long chunk = std::max(1, decoder.GetSampleRate());
        // A header's claim is clamped to [0, MaxFrames] before reserving; e.g. a 44,100 Hz stereo
        // file claiming 10 s reserves 882,000 samples, read in 44,100-frame chunks.
        const long long claimed = std::clamp(decoder.GetFrames(), 0LL, job.MaxFrames);
        job.Pcm.reserve(static_cast<std::size_t>(claimed * decoder.GetChannels()));
        long long frames = 0;
        // Stops on cancel, at the frame cap, or when Read returns 0 at the end or on an error.
        for (long long got = 0; !job.Cancelled && frames < job.MaxFrames &&
                                (got = decoder.Read(job.Pcm, std::min(chunk, job.MaxFrames - frames))) > 0;)
            frames += got;
        job.Frames = frames;
    }
    job.OwnedDecoder.reset(); // a whole sound's file closes here
}
