#pragma once
#include "platform/gpu/GpuObject.h"
#include "platform/gpu/GpuTypes.h"

#include <string>
#include <vector>

// How vertex buffer bytes feed the vertex input locations.
class GpuInputLayout final : public GpuObject
{
public:
    struct Attribute
    {
        std::string SemanticName;
        std::uint32_t SemanticIndex = 0;
        int Location = -1;
        GpuFormat Format = GpuFormat::UNKNOWN;
        std::uint32_t InputSlot = 0;
        std::uint32_t Offset = 0;
        bool Integer = false; // fed as integers (shader reads int/uint)
        bool PerInstance = false;
        std::uint32_t StepRate = 0;
    };

    const std::vector<Attribute>& Attributes() const { return m_Attributes; }
    // Bit n: some attribute reads vertex buffer slot n.
    std::uint32_t SlotMask() const { return m_SlotMask; }

private:
    friend class GpuDevice;
    friend struct GpuInternal;
    GpuInputLayout(std::shared_ptr<GpuContextToken> token, std::vector<Attribute> attributes);
    ~GpuInputLayout() override;

    std::vector<Attribute> m_Attributes;
    std::uint32_t m_Native = 0;
    std::uint32_t m_SlotMask = 0;
};
