#pragma once
#include "platform/effects/CompiledEffect.h"
#include "platform/effects/SpirvTranslator.h"

#include <cstdint>
#include <string>
#include <vector>

class EffectData;
class EffectVariableRecord;
class GpuDeviceContext;

// One linked GL program (the stages of one pass) and how the effect's
// values reach it.
class EffectProgram
{
public:
    EffectProgram() = default;
    ~EffectProgram();
    EffectProgram(const EffectProgram&) = delete;
    EffectProgram& operator=(const EffectProgram&) = delete;

    // Compiles and links the GLSL of the given stages (null entries
    // skipped), the vertex inputs at the locations given for the pass's
    // input signature. Messages name the places of the stages, and of the
    // pass (places[3]) for the link.
    bool Link(const SpirvStage* stages[3], const std::vector<CompiledInput>& inputs, const std::vector<int>& locations,
              const FxStagePlace (&places)[4], std::string& errors);
    // Connects uniform members and texture units to the effect's variables.
    void Bind(EffectData& effect, const SpirvStage* stages[3]);
    // Makes the program current and uploads what changed since last time.
    // With a context, program and texture bindings go through its cache.
    void Apply(EffectData& effect, GpuDeviceContext* pContext = nullptr);

    unsigned Handle() const { return m_Program; }
    // The GL context is gone: drop the name without deleting it.
    void Forget() { m_Program = 0; }

private:
    // Count words of the variable's store from word From on, to the block's
    // words from To on; From kZeroWord: zeros, the store being shorter.
    struct Run
    {
        std::uint32_t To;
        std::uint32_t From;
        std::uint32_t Count;
    };
    static constexpr std::uint32_t kZeroWord = ~0u;
    struct Slot
    {
        EffectVariableRecord* Variable;
        SpirvMember Layout;
        std::vector<Run> Runs;
        std::uint32_t First, Last; // the block's words written, [First, Last)
    };
    struct TextureUnit
    {
        EffectVariableRecord* Texture; // null: not an effect variable
        unsigned Sampler;
        int Unit;
    };

    static bool BindInputs(unsigned program, const SpirvStage& vertex, const std::vector<CompiledInput>& inputs,
                           const std::vector<int>& locations, const FxStagePlace& place, std::string& errors);
    // Where each of the slot's words goes in the uniform block.
    void PlaceSlot(Slot& slot);
    // Repacks the variables changed after generation since; widens
    // [first, last) to the words written.
    void Pack(std::uint64_t since, std::size_t& first, std::size_t& last);
    void UploadPlain(std::size_t firstWord, std::size_t lastWord);

    // A stage's flattened block: a vec4 array in the default uniform block.
    // Only the vec4s the stage reads are uploaded to it: on llvmpipe a
    // stage whose constants change costs a large state copy per draw.
    struct PlainBlock
    {
        int Location;
        std::uint32_t Vec4Count;
        bool Consecutive;                                            // element i at Location + i
        std::vector<std::pair<std::uint32_t, std::uint32_t>> Active; // vec4 ranges [first, end), sorted, disjoint
    };

    unsigned m_Program = 0;
    std::uint32_t m_BlockSize = 0;
    std::size_t m_BlockOffset = 0;       // where the last upload went in the effect's ring
    std::vector<std::uint32_t> m_Shadow; // the uniform block's bytes
    std::vector<Slot> m_Slots;
    std::vector<TextureUnit> m_Units;
    std::vector<PlainBlock> m_PlainBlocks;
    bool m_UsesBuffer = false;         // some stage reads the globals from the uniform buffer
    std::uint32_t m_ClipDistances = 0; // enabled while the program draws
    std::uint64_t m_UploadedGeneration = 0;
};
