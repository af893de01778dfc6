#pragma once
#include <cstddef>
#include <cstdint>

// A streaming uniform buffer: each upload takes a fresh range, so the GPU may
// still read earlier ranges while new values are written (no stall between
// draws). When the ring is full the storage is orphaned and reuse starts over.
class EffectUniformRing
{
public:
    EffectUniformRing() = default;
    ~EffectUniformRing();
    EffectUniformRing(const EffectUniformRing&) = delete;
    EffectUniformRing& operator=(const EffectUniformRing&) = delete;

    // Copies size bytes into a new range; returns its offset.
    std::size_t Upload(const void* data, std::size_t size);
    unsigned Buffer() const { return m_Buffer; }
    void Forget() { m_Buffer = 0; }

private:
    unsigned m_Buffer = 0;
    std::size_t m_Capacity = 0;
    std::size_t m_Head = 0;
    std::size_t m_Alignment = 256;
};
