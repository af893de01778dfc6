/*
 * Links a pass's generated GLSL stages into a GL program and feeds it the effect's variable values
 * and textures. Link compiles, binds vertex inputs, links, and sizes a word shadow of the uniform
 * block. Bind then matches block members to effect variables, and PlaceSlot works out, once per
 * slot, the runs of words to copy from each variable's store into the shadow. On Apply, Pack
 * copies only variables changed since the last upload. The changed range goes out as vec4 uniform
 * arrays for flattened blocks, and as a fresh range of the effect's uniform ring for the others.
 * Link must come before Bind, because placement is clipped to the shadow's size.
 */
#include "platform/effects/EffectProgram.h"

#include "platform/effects/EffectData.h"
#include "platform/effects/EffectStateObjects.h"
#include "platform/effects/EffectTextureResolver.h"
#include "platform/effects/FxPacking.h"
#include "platform/gpu/GpuInternal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <string>
#include <strings.h>

namespace
{
// The default resolver: the GL name that the GPU layer holds for a view.
unsigned ResolveGpuView(GpuShaderResourceView* pView) { return GpuInternal::NativeOf(pView); }

EffectTextureResolver g_Resolver = ResolveGpuView;

// A struct type as the front end declared it and as the shader compiler
// laid it out agree member for member.
bool SameShape(const FxGlobal& type, const SpirvMember& m)
{
    // A struct needs a layout member with as many members, each matching in turn, and a non-struct
    // needs one with none. Any unsupported member fails the match.
    const bool isStruct = type.Class == EffectVariableClass::Struct;
    if (!m.Supported || isStruct == m.Members.empty() || (isStruct && type.Members.size() != m.Members.size()))
        return false;
    for (std::size_t i = 0; isStruct && i < type.Members.size(); ++i)
        if (!SameShape(type.Members[i], m.Members[i]))
            return false;
    return true;
}

// Where a value that the variable's store holds at byte from, laid out as
// a constant buffer holds it, goes in the program's uniform block (layout m,
// at byte to): put(byte in the block, word in the store).
template <typename Put>
void PlacePacked(const FxGlobal& type, const SpirvMember& m, std::uint64_t from, std::uint64_t to, Put& put)
{
    // Only as many elements as both sides have are placed, and a non-array counts as one. A
    // declared float4[8] laid out with three elements fills three.
    const std::uint32_t elements = std::min(std::max(1u, type.Elements), std::max(1u, m.ArraySize));
    for (std::uint32_t e = 0; e < elements; ++e)
    {
        const std::uint64_t src = from + static_cast<std::uint64_t>(e) * FxPacking::Stride(type);
        const std::uint64_t dst = to + static_cast<std::uint64_t>(e) * m.ArrayStride;
        if (type.Class == EffectVariableClass::Struct)
        {
            for (std::size_t i = 0; i < type.Members.size() && i < m.Members.size(); ++i)
                PlacePacked(type.Members[i], m.Members[i], src + type.Members[i].Offset, dst + m.Members[i].Offset,
                            put);
            continue;
        }
        // glslang turns a floatRxC into R columns of C components.
        const bool matrix = m.Columns > 1;
        // Take a float4x3 laid out as 4 columns of 3 with MatrixStride 16. Without RowMajor,
        // component r=2, c=1 goes to dst + 2*16 + 4 = dst + 36. With RowMajor it goes to dst +
        // 1*MatrixStride + 8.
        const std::uint32_t rows = std::min(type.Rows, matrix ? m.Columns : 1u);
        const std::uint32_t cols = std::min(type.Columns, m.VecSize);
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < cols; ++c)
            {
                // The store word is the constant-buffer byte offset of row r, column c, divided by
                // four.
                const std::uint64_t word = (src + FxPacking::ComponentOffset(type, r, c)) / 4;
                const std::uint64_t at = !matrix      ? dst + c * 4
                                         : m.RowMajor ? dst + c * m.MatrixStride + r * 4
                                                      : dst + r * m.MatrixStride + c * 4;
                put(at, word);
            }
    }
}

// The same for a numeric variable, whose store is dense: a matrix row after
// row, an array element after element.
template <typename Put>
void PlaceDense(const EffectVariableRecord& v, const SpirvMember& m, Put& put)
{
    // The store runs element after element, each one Rows x Columns in row order. For example,
    // element 3 of a float2 array at Offset 32 with ArrayStride 16 starts at block byte 80 and
    // store word 6.
    const std::uint32_t elements = std::min(m.ArraySize == 0 ? 1u : m.ArraySize, v.ElementCount());
    const std::uint32_t perElement = v.ComponentsPerElement();
    for (std::uint32_t e = 0; e < elements; ++e)
    {
        const std::uint64_t base = m.Offset + static_cast<std::uint64_t>(e) * m.ArrayStride;
        const std::uint64_t src = static_cast<std::uint64_t>(e) * perElement;
        if (m.Columns > 1)
        {
            // glslang turns a floatRxC into R columns of C components.
            const std::uint32_t rows = std::min(m.Columns, v.Rows), cols = std::min(m.VecSize, v.Columns);
            // In a float3x3's element 0, store word r*3+c (word 5 for r=1, c=2) goes to base + 16
            // + 8 when MatrixStride is 16 and the layout is not RowMajor.
            for (std::uint32_t r = 0; r < rows; ++r)
                for (std::uint32_t c = 0; c < cols; ++c)
                    put(m.RowMajor ? base + c * m.MatrixStride + r * 4 : base + r * m.MatrixStride + c * 4,
                        src + r * v.Columns + c);
        }
        else
        {
            // Vectors and scalars copy as many components as both sides have, four bytes apart.
            const std::uint32_t n = std::min(m.VecSize, perElement);
            for (std::uint32_t c = 0; c < n; ++c)
                put(base + c * 4, src + c);
        }
    }
}
}

// Swaps the process-wide resolver for this object's lifetime and puts the previous one back on
// destruction; null selects the default resolver.
EffectTextureResolverOverride::EffectTextureResolverOverride(EffectTextureResolver resolver) : m_Previous(g_Resolver)
{
    g_Resolver = resolver ? resolver : ResolveGpuView;
}

EffectTextureResolverOverride::~EffectTextureResolverOverride() { g_Resolver = m_Previous; }

// A null view, or no resolver, gives texture name 0.
unsigned ResolveEffectTexture(GpuShaderResourceView* pView) { return pView && g_Resolver ? g_Resolver(pView) : 0; }

EffectProgram::~EffectProgram()
{
    if (m_Program)
        glDeleteProgram(m_Program);
}

// The stages are vertex, geometry and fragment, and any may be null. places[0..2] name the stages
// in errors, and places[3] names the program as a whole. On failure the messages are appended to
// errors and false is returned. m_Program is created either way and freed by the destructor.
bool EffectProgram::Link(const SpirvStage* stages[3], const std::vector<CompiledInput>& inputs,
                         const std::vector<int>& locations, const FxStagePlace (&places)[4], std::string& errors)
{
    static const GLenum types[3] = {GL_VERTEX_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER};
    m_Program = glCreateProgram();
    GLuint shaders[3] = {0, 0, 0};
    bool ok = true;
    std::uint32_t blockSize = 0;
    // A stage that fails to compile stops the later ones. It is still attached, so the cleanup
    // below detaches and deletes it.
    for (int s = 0; s < 3 && ok; ++s)
    {
        if (!stages[s])
            continue;
        for (const SpirvBlock& b : stages[s]->Blocks)
            blockSize = std::max(blockSize, b.Size);
        // TARNWICK_FX_DUMP=1 prints the generated GLSL, for debugging effect files.
        if (std::getenv("TARNWICK_FX_DUMP"))
            std::fprintf(stderr, "== %s(%d): %s\n%s\n", places[s].File.c_str(), places[s].Line, places[s].What.c_str(),
                         stages[s]->Glsl.c_str());
        shaders[s] = glCreateShader(types[s]);
        const char* text = stages[s]->Glsl.c_str();
        glShaderSource(shaders[s], 1, &text, nullptr);
        glCompileShader(shaders[s]);
        GLint status = 0;
        glGetShaderiv(shaders[s], GL_COMPILE_STATUS, &status);
        if (!status)
        {
            char log[2048] = {};
            glGetShaderInfoLog(shaders[s], sizeof(log), nullptr, log);
            errors += places[s].Error(std::string("GL compile: ") + log);
            ok = false;
        }
        glAttachShader(m_Program, shaders[s]);
    }
    // Attribute locations take effect only when they are bound before glLinkProgram.
    if (ok && stages[0])
        ok = BindInputs(m_Program, *stages[0], inputs, locations, places[3], errors);
    if (ok)
    {
        glLinkProgram(m_Program);
        GLint status = 0;
        glGetProgramiv(m_Program, GL_LINK_STATUS, &status);
        if (!status)
        {
            char log[2048] = {};
            glGetProgramInfoLog(m_Program, sizeof(log), nullptr, log);
            errors += places[3].Error(std::string("GL link: ") + log);
            ok = false;
        }
    }
    // A linked program keeps its code, so the shader objects are not needed after this point.
    for (GLuint s : shaders)
        if (s)
        {
            glDetachShader(m_Program, s);
            glDeleteShader(s);
        }
    // The clip distances are those written by the last vertex-processing stage, which is the
    // geometry shader when there is one.
    m_ClipDistances = stages[1] ? stages[1]->ClipDistances : stages[0] ? stages[0]->ClipDistances : 0;
    if (ok && blockSize > 0)
    {
        // Rounded up to whole vec4s: a largest block of 52 bytes gives 64 bytes and a shadow of 16
        // words.
        m_BlockSize = (blockSize + 15) / 16 * 16;
        m_Shadow.assign(m_BlockSize / 4, 0u);
    }
    for (int s = 0; s < 3 && ok; ++s)
        if (stages[s])
            for (const SpirvBlock& b : stages[s]->Blocks)
            {
                // A block kept as a real uniform block is served from the effect's uniform ring. A
                // flattened one became an array of vec4 uniforms named UniformName[i].
                if (!b.Flattened)
                {
                    m_UsesBuffer = true;
                    continue;
                }
                PlainBlock plain{
                    glGetUniformLocation(m_Program, (b.UniformName + "[0]").c_str()), (b.Size + 15) / 16, true, {}};
                if (plain.Location < 0)
                    continue; // optimised away
                // Uploads that span several elements at Location + from are only right if element
                // i sits at Location + i, so each element is checked.
                for (std::uint32_t i = 1; i < plain.Vec4Count && plain.Consecutive; ++i)
                    plain.Consecutive =
                        glGetUniformLocation(m_Program, (b.UniformName + "[" + std::to_string(i) + "]").c_str()) ==
                        plain.Location + static_cast<int>(i);
                // ActiveRanges are byte ranges. They are rounded out to vec4s and merged when they
                // overlap or touch: bytes [0,20) and [32,48) become vec4s [0,2) and [2,3), then
                // [0,3).
                std::vector<std::pair<std::uint32_t, std::uint32_t>> active;
                for (const auto& [from, to] : b.ActiveRanges)
                    if (to > from)
                        active.emplace_back(from / 16, std::min((to + 15) / 16, plain.Vec4Count));
                std::sort(active.begin(), active.end());
                for (const auto& range : active)
                    if (!plain.Active.empty() && range.first <= plain.Active.back().second)
                        plain.Active.back().second = std::max(plain.Active.back().second, range.second);
                    else
                        plain.Active.push_back(range);
                if (!plain.Consecutive) // element-wise uploads need consecutive locations
                    plain.Active.assign(1, {0u, plain.Vec4Count});
                m_PlainBlocks.push_back(std::move(plain));
            }
    return ok;
}

bool EffectProgram::BindInputs(unsigned program, const SpirvStage& vertex, const std::vector<CompiledInput>& inputs,
                               const std::vector<int>& locations, const FxStagePlace& place, std::string& errors)
{
    // Each shader input takes the location of the first compiled input with the same semantic
    // index and the same name, ignoring letter case. If none matches, or the match has no
    // location, linking fails with a message.
    for (const SpirvVertexInput& in : vertex.VertexInputs)
    {
        int location = -1;
        for (std::size_t i = 0; i < inputs.size() && location < 0; ++i)
            if (inputs[i].SemanticIndex == in.Index &&
                strcasecmp(inputs[i].SemanticName.c_str(), in.Semantic.c_str()) == 0)
                location = i < locations.size() ? locations[i] : -1;
        if (location < 0)
        {
            errors += place.Error(
                "vertex input " + in.Semantic + std::to_string(in.Index) + " finds no " +
                (in.Count > 1 ? std::to_string(in.Count) + " consecutive attribute locations" : "attribute location") +
                " beside the other inputs");
            return false;
        }
        glBindAttribLocation(program, static_cast<GLuint>(location), in.Name.c_str());
    }
    return true;
}

void EffectProgram::Bind(EffectData& effect, const SpirvStage* stages[3])
{
    // Stages share members by name, so a member already placed for an earlier stage is not placed
    // again. Only numeric variables, and structs whose declared shape matches the layout, get a
    // slot; other members are never written.
    for (int s = 0; s < 3; ++s)
    {
        if (!stages[s])
            continue;
        for (const SpirvBlock& b : stages[s]->Blocks)
            for (const SpirvMember& m : b.Members)
            {
                if (!m.Supported ||
                    std::any_of(m_Slots.begin(), m_Slots.end(), [&](const Slot& x) { return x.Layout.Name == m.Name; }))
                    continue;
                EffectVariableRecord* v = effect.FindVariable(m.Name);
                if (v && (v->IsNumeric() || (v->IsStruct() && SameShape(v->Declaration, m))))
                    PlaceSlot(m_Slots.emplace_back(Slot{v, m, {}, 0, 0}));
            }
        // Each texture unit gets one sampler, and the first stage's wins. A name that is not a
        // texture variable leaves the unit bound to texture 0.
        for (const SpirvSampler& sm : stages[s]->Samplers)
        {
            if (std::any_of(m_Units.begin(), m_Units.end(), [&](const TextureUnit& u) { return u.Unit == sm.Unit; }))
                continue;
            EffectVariableRecord* t = effect.FindVariable(sm.Texture);
            if (t && t->Class != EffectVariableClass::Texture)
                t = nullptr;
            m_Units.push_back({t, effect.States->Sampler(sm.Sampler), sm.Unit});
        }
    }
}

// Turns the variable's (block word, store word) pairs into runs. It drops places past the shadow
// and marks store words past the variable's data as kZeroWord. Places (4,0), (5,1), (6,2), (8,3)
// become runs {To 4, From 0, Count 3} and {To 8, From 3, Count 1}, with First 4 and Last 9. Each
// zero word is a run of its own. With no places, Runs stays empty and Pack skips the slot.
void EffectProgram::PlaceSlot(Slot& slot)
{
    // Worked out once: a draw then copies word by word, runs of
    // consecutive words at once.
    const std::size_t words = m_Shadow.size();
    const EffectVariableRecord& v = *slot.Variable;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places; // (block word, store word)
    auto put = [&](std::uint64_t byteOffset, std::uint64_t word)
    {
        const std::uint64_t w = byteOffset / 4;
        if (w < words)
            places.emplace_back(static_cast<std::uint32_t>(w),
                                word < v.Data.size() ? static_cast<std::uint32_t>(word) : kZeroWord);
    };
    if (v.IsStruct())
        PlacePacked(v.Declaration, slot.Layout, 0, slot.Layout.Offset, put);
    else
        PlaceDense(v, slot.Layout, put);
    slot.First = static_cast<std::uint32_t>(words);
    slot.Last = 0;
    for (const auto& [to, from] : places)
    {
        slot.First = std::min(slot.First, to);
        slot.Last = std::max(slot.Last, to + 1);
        Run& last = slot.Runs.empty() ? slot.Runs.emplace_back(Run{to, from, 0}) : slot.Runs.back();
        if (last.Count > 0 && (from == kZeroWord || last.From == kZeroWord || to != last.To + last.Count ||
                               from != last.From + last.Count))
            slot.Runs.push_back({to, from, 0});
        ++slot.Runs.back().Count;
    }
}

// Copies into the shadow each slot whose variable's Version is newer than since. It then widens
// [first, last) to cover the words those slots touch.
void EffectProgram::Pack(std::uint64_t since, std::size_t& first, std::size_t& last)
{
    std::uint32_t* mem = m_Shadow.data();
    for (const Slot& slot : m_Slots)
    {
        const EffectVariableRecord& v = *slot.Variable;
        if (v.Version <= since || slot.Runs.empty())
            continue;
        const std::uint32_t* data = v.Data.data();
        for (const Run& run : slot.Runs)
            if (run.From == kZeroWord)
                mem[run.To] = 0u;
            else if (run.Count == 1)
                mem[run.To] = data[run.From];
            else
                std::memcpy(mem + run.To, data + run.From, run.Count * sizeof(std::uint32_t));
        first = std::min<std::size_t>(first, slot.First);
        last = std::max<std::size_t>(last, slot.Last);
    }
}

void EffectProgram::UploadPlain(std::size_t firstWord, std::size_t lastWord)
{
    // Rounds the word range out to vec4s, so words [5,11) become vec4s [1,3), then clips that to
    // each active range. A block without consecutive locations always goes out whole.
    const auto firstVec4 = static_cast<std::uint32_t>(firstWord / 4);
    const auto endVec4 = static_cast<std::uint32_t>((lastWord + 3) / 4);
    for (const PlainBlock& b : m_PlainBlocks)
        for (const auto& [activeFirst, activeEnd] : b.Active)
        {
            const std::uint32_t from = b.Consecutive ? std::max(firstVec4, activeFirst) : 0;
            const std::uint32_t to = b.Consecutive ? std::min(endVec4, activeEnd) : b.Vec4Count;
            if (from >= to)
                continue;
            glProgramUniform4fv(m_Program, b.Location + static_cast<GLint>(from), static_cast<GLsizei>(to - from),
                                reinterpret_cast<const GLfloat*>(m_Shadow.data() + static_cast<std::size_t>(from) * 4));
        }
}

void EffectProgram::Apply(EffectData& effect, GpuDeviceContext* pContext)
{
    // GL clips only against the distances enabled; a program that writes
    // none must not have them on.
    static std::uint32_t s_ClipDistancesOn = 0;
    // One static holds the enabled count for every program. GL is set again when the count differs
    // or when any distance is on, and all eight distances are written each time.
    if (m_ClipDistances != s_ClipDistancesOn || m_ClipDistances > 0)
    {
        for (std::uint32_t i = 0; i < 8; ++i)
            (i < m_ClipDistances ? glEnable : glDisable)(GL_CLIP_DISTANCE0 + i);
        s_ClipDistancesOn = m_ClipDistances;
    }
    if (pContext)
        GpuInternal::UseProgram(pContext, m_Program);
    else
        glUseProgram(m_Program);
    if (m_BlockSize > 0)
    {
        // Nothing is packed or uploaded while the effect's Generation matches the one this program
        // last uploaded.
        if (m_UploadedGeneration != effect.Generation)
        {
            std::size_t first = m_Shadow.size(), last = 0;
            Pack(m_UploadedGeneration, first, last);
            if (m_UploadedGeneration == 0)
            {
                first = 0; // the first upload writes the whole block
                last = m_Shadow.size();
            }
            if (first < last)
                UploadPlain(first, last);
            // A buffer range is written whole: each upload takes a fresh one.
            if (m_UsesBuffer)
                m_BlockOffset = effect.Uniforms.Upload(m_Shadow.data(), m_BlockSize);
            m_UploadedGeneration = effect.Generation;
        }
        // The range is bound again on every Apply, because every program binds its own range at
        // binding 0.
        if (m_UsesBuffer)
            glBindBufferRange(GL_UNIFORM_BUFFER, 0, effect.Uniforms.Buffer(), static_cast<GLintptr>(m_BlockOffset),
                              static_cast<GLsizeiptr>(m_BlockSize));
    }
    for (const TextureUnit& u : m_Units)
    {
        // Textures are resolved on every Apply, so a view changed since the last draw is picked
        // up. A unit with no texture variable binds 0.
        const unsigned texture = u.Texture ? ResolveEffectTexture(u.Texture->Resource) : 0;
        if (pContext)
            GpuInternal::BindTextureUnit(pContext, static_cast<unsigned>(u.Unit), texture, u.Sampler);
        else
        {
            glBindTextureUnit(static_cast<GLuint>(u.Unit), texture);
            glBindSampler(static_cast<GLuint>(u.Unit), u.Sampler);
        }
    }
}
