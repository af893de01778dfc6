/*
 * Writes a compiled effect to bytes and reads it back, for use across processes and in the disk
 * cache. ArchiveWriter appends little-endian integers, float bits and length-prefixed strings, and
 * ArchiveReader reads them back with a failure flag that stays set. One Io template per type lists
 * the fields once; the Out adapter writes them and the In adapter reads them and applies range
 * checks. Read also checks the header, rejects trailing bytes and checks that passes line up with
 * techniques and stages.
 */
#include "platform/effects/EffectArchive.h"

#include "platform/effects/FxPacking.h"

#include <algorithm>
#include <cstring>
#include <map>

void ArchiveWriter::U32(std::uint32_t v)
{
    // Least significant byte first, so the bytes do not depend on the host's byte order.
    for (int i = 0; i < 4; ++i)
        m_Bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void ArchiveWriter::F32(float v)
{
    std::uint32_t bits = 0;
    // The float's bit pattern is stored as it is, so NaNs and signed zeros round-trip exactly.
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

void ArchiveWriter::F64(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    // The low word is written first, then the high word; F64 on the reader must read them in that
    // order.
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
}

void ArchiveWriter::Str(std::string_view s)
{
    U32(static_cast<std::uint32_t>(s.size()));
    m_Bytes.append(s);
}

bool ArchiveReader::Take(std::size_t n)
{
    // The check subtracts rather than adds, so a huge n cannot overflow; once set, the failure
    // flag makes every later read fail.
    if (m_Failed || m_Bytes.size() - m_Pos < n)
    {
        m_Failed = true;
        return false;
    }
    return true;
}

std::uint32_t ArchiveReader::U32()
{
    // On failure the reader yields 0 and leaves the position where it was.
    if (!Take(4))
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_Bytes[m_Pos + i])) << (8 * i);
    m_Pos += 4;
    return v;
}

std::uint8_t ArchiveReader::U8()
{
    if (!Take(1))
        return 0;
    return static_cast<std::uint8_t>(m_Bytes[m_Pos++]);
}

bool ArchiveReader::Bool()
{
    const std::uint8_t v = U8();
    // Only 0 and 1 are accepted as booleans; any other byte marks the archive bad.
    if (v > 1)
        m_Failed = true;
    return v == 1;
}

float ArchiveReader::F32()
{
    const std::uint32_t bits = U32();
    float v = 0;
    std::memcpy(&v, &bits, 4);
    return v;
}

double ArchiveReader::F64()
{
    // The low word is read in its own statement, so it is taken from the stream before the high
    // word.
    const std::uint64_t low = U32();
    const std::uint64_t bits = low | static_cast<std::uint64_t>(U32()) << 32;
    double v = 0;
    std::memcpy(&v, &bits, 8);
    return v;
}

std::string ArchiveReader::Str()
{
    const std::uint32_t n = U32();
    // The length prefix must fit in the bytes that remain, so a corrupt length fails rather than
    // reading past the end.
    if (!Take(n))
        return {};
    std::string s(m_Bytes.substr(m_Pos, n));
    m_Pos += n;
    return s;
}

std::uint32_t ArchiveReader::Count(std::size_t minSize)
{
    const std::uint32_t n = U32();
    // A count is refused when that many items of at least minSize bytes could not fit in what
    // remains; e.g. with 100 bytes left and minSize 8, at most 12 items are allowed. This stops a
    // corrupt count from allocating a huge vector.
    if (m_Failed || (m_Bytes.size() - m_Pos) / (minSize == 0 ? 1 : minSize) < n)
    {
        m_Failed = true;
        return 0;
    }
    return n;
}

namespace
{
// One description of the layout, read or written by the adapter it is
// given: the two directions cannot drift apart.
struct Out
{
    // Writing never fails, so Ok is always true and Check does nothing for this adapter.
    ArchiveWriter& W;
    void U32(std::uint32_t& v) { W.U32(v); }
    void I32(std::int32_t& v) { W.I32(v); }
    void U8(std::uint8_t& v) { W.U8(v); }
    void Bool(bool& v) { W.Bool(v); }
    void F32(float& v) { W.F32(v); }
    void F64(double& v) { W.F64(v); }
    void Str(std::string& s) { W.Str(s); }
    template <typename E>
    void Enum(E& e, std::uint32_t)
    {
        W.U32(static_cast<std::uint32_t>(e));
    }
    template <typename T, typename F>
    void List(std::vector<T>& v, std::size_t, F item)
    {
        W.U32(static_cast<std::uint32_t>(v.size()));
        for (T& x : v)
            item(x);
    }
    template <typename T, typename F>
    void Map(std::map<std::string, T>& m, F item)
    {
        W.U32(static_cast<std::uint32_t>(m.size()));
        for (auto& [key, value] : m)
        {
            W.Str(key);
            item(value);
        }
    }
    bool Ok() const { return true; }
    void Check(bool) {}
};

struct In
{
    ArchiveReader& R;
    void U32(std::uint32_t& v) { v = R.U32(); }
    void I32(std::int32_t& v) { v = R.I32(); }
    void U8(std::uint8_t& v) { v = R.U8(); }
    void Bool(bool& v) { v = R.Bool(); }
    void F32(float& v) { v = R.F32(); }
    void F64(double& v) { v = R.F64(); }
    void Str(std::string& s) { s = R.Str(); }
    template <typename E>
    void Enum(E& e, std::uint32_t last)
    {
        // An out-of-range enum value fails the archive and stores 0, so no invalid enumerator is
        // ever held.
        const std::uint32_t v = R.U32();
        Check(v <= last);
        e = static_cast<E>(v <= last ? v : 0);
    }
    template <typename T, typename F>
    void List(std::vector<T>& v, std::size_t minSize, F item)
    {
        const std::uint32_t n = R.Count(minSize);
        // The vector is sized up front, then filled only while the reader is ok; after a failure
        // the remaining items stay default.
        v.assign(n, T());
        for (T& x : v)
            if (R.Ok())
                item(x);
    }
    template <typename T, typename F>
    void Map(std::map<std::string, T>& m, F item)
    {
        // Each entry starts with a length-prefixed key, so 4 bytes is its minimum size; a repeated
        // key keeps its last value.
        const std::uint32_t n = R.Count(4);
        for (std::uint32_t i = 0; i < n && R.Ok(); ++i)
        {
            std::string key = R.Str();
            T value{};
            item(value);
            m[key] = value;
        }
    }
    bool Ok() const { return R.Ok(); }
    // A failed check fails the reader, so every later read yields defaults and Read returns false.
    void Check(bool condition)
    {
        if (!condition)
            R.Fail();
    }
};

// The call order in each Io overload is the byte layout, shared by writing and reading; Read
// rejects any archive whose format number is not kFormat.
template <typename A>
void Io(A& a, FxRasterizerDesc& d)
{
    a.U32(d.FillMode);
    a.U32(d.CullMode);
    a.Bool(d.FrontCounterClockwise);
    a.I32(d.DepthBias);
    a.F32(d.DepthBiasClamp);
    a.F32(d.SlopeScaledDepthBias);
    a.Bool(d.DepthClipEnable);
    a.Bool(d.ScissorEnable);
    a.Bool(d.MultisampleEnable);
    a.Bool(d.AntialiasedLineEnable);
}

template <typename A>
void Io(A& a, FxBlendDesc& d)
{
    a.Bool(d.AlphaToCoverageEnable);
    a.Bool(d.IndependentBlendEnable);
    for (FxRenderTargetBlendDesc& rt : d.RenderTarget)
    {
        a.Bool(rt.BlendEnable);
        a.U32(rt.SrcBlend);
        a.U32(rt.DestBlend);
        a.U32(rt.BlendOp);
        a.U32(rt.SrcBlendAlpha);
        a.U32(rt.DestBlendAlpha);
        a.U32(rt.BlendOpAlpha);
        a.U8(rt.RenderTargetWriteMask);
    }
}

template <typename A>
void Io(A& a, FxStencilOpDesc& d)
{
    a.U32(d.StencilFailOp);
    a.U32(d.StencilDepthFailOp);
    a.U32(d.StencilPassOp);
    a.U32(d.StencilFunc);
}

template <typename A>
void Io(A& a, FxDepthStencilDesc& d)
{
    a.Bool(d.DepthEnable);
    a.U32(d.DepthWriteMask);
    a.U32(d.DepthFunc);
    a.Bool(d.StencilEnable);
    a.U8(d.StencilReadMask);
    a.U8(d.StencilWriteMask);
    Io(a, d.FrontFace);
    Io(a, d.BackFace);
}

template <typename A>
void Io(A& a, FxSamplerDesc& d)
{
    a.U32(d.Filter);
    a.U32(d.AddressU);
    a.U32(d.AddressV);
    a.U32(d.AddressW);
    a.F32(d.MipLODBias);
    a.U32(d.MaxAnisotropy);
    a.U32(d.ComparisonFunc);
    for (float& c : d.BorderColor)
        a.F32(c);
    a.F32(d.MinLOD);
    a.F32(d.MaxLOD);
}

template <typename A>
void Io(A& a, FxShaderRef& r)
{
    a.Bool(r.Set);
    a.Str(r.Profile);
    a.Str(r.Entry);
    // Each argument string takes at least its 4-byte length prefix.
    a.List(r.Args, 4, [&](std::string& s) { a.Str(s); });
    a.I32(r.Line);
    a.Str(r.File);
}

template <typename A>
void Io(A& a, FxPass& p)
{
    a.Str(p.Name);
    // Every pass has a fixed number of shader slots, so they are stored without a count.
    for (FxShaderRef& r : p.Shaders)
        Io(a, r);
    a.Str(p.Rasterizer);
    a.Str(p.Blend);
    a.Str(p.DepthStencil);
    for (float& f : p.BlendFactor)
        a.F32(f);
    a.U32(p.SampleMask);
    a.U32(p.StencilRef);
}

template <typename A>
void Io(A& a, FxGlobal& g, int depth = 0)
{
    a.Str(g.Name);
    a.Str(g.Semantic);
    a.Str(g.TypeName);
    a.Enum(g.Class, static_cast<std::uint32_t>(EffectVariableClass::Struct));
    a.Enum(g.Base, static_cast<std::uint32_t>(EffectBaseType::None));
    a.U32(g.Rows);
    a.U32(g.Columns);
    a.U32(g.Elements);
    // The same bound the parser puts on the value store.
    a.Check(g.Rows <= 4 && g.Columns <= 4 &&
            static_cast<std::uint64_t>(g.Elements) * std::max(1u, g.Rows * g.Columns) <= 16384);
    a.List(g.Initializer, 8, [&](double& v) { a.F64(v); });
    a.List(g.Members, 8,
           [&](FxGlobal& m)
           {
               // The depth limit bounds the reader's recursion on deeply nested struct members.
               a.Check(depth + 1 < FxPacking::kMaxDepth);
               if (a.Ok())
                   Io(a, m, depth + 1);
           });
    a.U32(g.Offset);
    a.Bool(g.RowMajor);
    // A struct's members lie inside it: its bytes are walked by them.
    a.Check(depth > 0 || (g.Class == EffectVariableClass::Struct) == !g.Members.empty());
    a.Check(depth > 0 || g.Class != EffectVariableClass::Struct || FxPacking::Fits(g));
}

template <typename A>
void Io(A& a, FxDocument& d)
{
    a.List(d.Techniques, 8,
           [&](FxTechnique& t)
           {
               a.Str(t.Name);
               a.Str(t.Group);
               a.List(t.Passes, 8, [&](FxPass& p) { Io(a, p); });
           });
    a.List(d.Globals, 8, [&](FxGlobal& g) { Io(a, g); });
    a.Map(d.Rasterizers, [&](FxRasterizerDesc& x) { Io(a, x); });
    a.Map(d.Blends, [&](FxBlendDesc& x) { Io(a, x); });
    a.Map(d.DepthStencils, [&](FxDepthStencilDesc& x) { Io(a, x); });
    a.Map(d.Samplers, [&](FxSamplerDesc& x) { Io(a, x); });
}

// Limits the byte size a stage's uniform block may claim in the archive (1 MiB).
constexpr std::uint32_t kMaxBlockSize = 1u << 20;

template <typename A>
void Io(A& a, SpirvMember& m, int depth)
{
    a.Str(m.Name);
    a.U32(m.Offset);
    a.Enum(m.Type, static_cast<std::uint32_t>(EffectBaseType::None));
    a.U32(m.VecSize);
    a.U32(m.Columns);
    a.U32(m.ArraySize);
    a.U32(m.ArrayStride);
    a.U32(m.MatrixStride);
    a.Bool(m.RowMajor);
    a.Bool(m.Supported);
    a.Check(m.VecSize <= 4 && m.Columns <= 4);
    a.List(m.Members, 8,
           [&](SpirvMember& x)
           {
               // Nested members are limited by the same depth bound as effect globals.
               a.Check(depth + 1 < FxPacking::kMaxDepth);
               if (a.Ok())
                   Io(a, x, depth + 1);
           });
}

template <typename A>
void Io(A& a, SpirvStage& s)
{
    a.Str(s.Glsl);
    a.List(s.Blocks, 8,
           [&](SpirvBlock& b)
           {
               a.U32(b.Size);
               a.Check(b.Size <= kMaxBlockSize);
               a.List(b.Members, 8, [&](SpirvMember& m) { Io(a, m, 0); });
               a.Bool(b.Flattened);
               a.Str(b.UniformName);
               a.List(b.ActiveRanges, 8,
                      [&](std::pair<std::uint32_t, std::uint32_t>& r)
                      {
                          a.U32(r.first);
                          a.U32(r.second);
                      });
           });
    a.List(s.Samplers, 12,
           [&](SpirvSampler& x)
           {
               a.Str(x.Texture);
               a.Str(x.Sampler);
               a.I32(x.Unit);
               // Texture units are limited to 0 to 255.
               a.Check(x.Unit >= 0 && x.Unit < 256);
           });
    a.List(s.VertexInputs, 12,
           [&](SpirvVertexInput& v)
           {
               a.Str(v.Semantic);
               a.U32(v.Index);
               a.U32(v.Count);
               a.Str(v.Name);
               // A vertex input must span 1 to 64 locations.
               a.Check(v.Count >= 1 && v.Count <= 64);
           });
    a.U32(s.ClipDistances);
    // At most 8 clip distances are accepted.
    a.Check(s.ClipDistances <= 8);
}

template <typename A>
void Io(A& a, CompiledEffect& e)
{
    Io(a, e.Document);
    a.List(e.Passes, 4,
           [&](std::vector<CompiledPass>& passes)
           {
               a.List(passes, 16,
                      [&](CompiledPass& p)
                      {
                          // Each slot holds an index into Stages, or -1 for no shader; Read checks
                          // the range after loading.
                          for (int& s : p.Stages)
                              a.I32(s);
                          a.List(p.Inputs, 14,
                                 [&](CompiledInput& in)
                                 {
                                     a.Str(in.SemanticName);
                                     a.U32(in.SemanticIndex);
                                     a.U8(in.Mask);
                                     // Component types above Float32 are rejected.
                                     a.Enum(in.ComponentType, static_cast<std::uint32_t>(EffectComponentType::Float32));
                                     a.U32(in.Group);
                                 });
                      });
           });
    a.List(e.Stages, 40, [&](SpirvStage& s) { Io(a, s); });
    a.List(e.Includes, 8,
           [&](std::pair<std::string, std::string>& i)
           {
               a.Str(i.first);
               a.Str(i.second);
           });
    a.Str(e.Warnings);
}

constexpr std::uint32_t kMagic = 0x58465754; // "TWFX"
constexpr std::uint32_t kFormat = 3;
}

std::string EffectArchive::Write(const CompiledEffect& effect)
{
    ArchiveWriter w;
    w.U32(kMagic);
    w.U32(kFormat);
    // The magic and format number come before the body; Read checks them first.
    Out out{w};
    Io(out, const_cast<CompiledEffect&>(effect));
    return std::move(w.Bytes());
}

bool EffectArchive::Read(std::string_view bytes, CompiledEffect& effect)
{
    effect = CompiledEffect();
    ArchiveReader r(bytes);
    // The format word is read only if the magic matched, because || evaluates its left side first.
    if (r.U32() != kMagic || r.U32() != kFormat)
        return false;
    In in{r};
    Io(in, effect);
    // The data must end exactly where the effect does; trailing bytes reject the archive.
    if (!r.Ok() || !r.AtEnd())
        return false;
    // Every pass names shaders that exist and one signature per pass.
    if (effect.Passes.size() != effect.Document.Techniques.size())
        return false;
    for (std::size_t t = 0; t < effect.Passes.size(); ++t)
    {
        // Each technique must have as many compiled passes as the document has passes.
        if (effect.Passes[t].size() != effect.Document.Techniques[t].Passes.size())
            return false;
        for (const CompiledPass& p : effect.Passes[t])
            for (int s : p.Stages)
                if (s < -1 || s >= static_cast<int>(effect.Stages.size()))
                    return false;
    }
    return true;
}
