#include "platform/audio/SoundLoader.h"

#include "platform/audio/SoundDecoder.h"

#include <algorithm>

SoundLoader::~SoundLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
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

std::shared_ptr<SoundLoadJob> SoundLoader::Submit(std::unique_ptr<SoundDecoder> pDecoder)
{
    auto pJob = std::make_shared<SoundLoadJob>();
    pJob->Decoder = std::move(pDecoder);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Queue.push_back(pJob);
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
    m_Finished.wait(lock, [&] { return job.Done; });
}

void SoundLoader::Cancel(const std::shared_ptr<SoundLoadJob>& pJob)
{
    if (!pJob)
        return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    const auto it = std::find(m_Queue.begin(), m_Queue.end(), pJob);
    if (it != m_Queue.end())
    {
        m_Queue.erase(it);
        pJob->Done = true;
        return;
    }
    pJob->Cancelled = true;
    m_Finished.wait(lock, [&] { return m_pRunning != pJob; });
}

void SoundLoader::Run()
{
    // A second of sound per read, so a cancelled job stops soon.
    constexpr long long kChunkSeconds = 1;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [&] { return m_Stop || !m_Queue.empty(); });
        if (m_Stop)
            return;
        std::shared_ptr<SoundLoadJob> pJob = m_Queue.front();
        m_Queue.pop_front();
        m_pRunning = pJob;
        lock.unlock();
        const long long chunk = std::max(1, pJob->Decoder->GetSampleRate()) * kChunkSeconds;
        long long frames = 0;
        for (long long got = 0; !pJob->Cancelled && (got = pJob->Decoder->Read(pJob->Pcm, chunk)) > 0;)
            frames += got;
        pJob->Frames = frames;
        pJob->Decoder.reset(); // the file closes here
        lock.lock();
        pJob->Done = true;
        m_pRunning.reset();
        m_Finished.notify_all();
    }
}
