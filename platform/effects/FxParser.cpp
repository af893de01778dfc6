#include "platform/effects/FxParser.h"

#include "platform/effects/FxLexer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace
{
std::string Lower(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Lower(a) == Lower(b);
}

std::optional<double> ParseNumber(std::string_view text)
{
    std::string s(text);
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
        while (!s.empty() && (s.back() == 'u' || s.back() == 'U' || s.back() == 'l' || s.back() == 'L'))
            s.pop_back();
        char* end = nullptr;
        unsigned long long v = std::strtoull(s.c_str() + 2, &end, 16);
        if (end == s.c_str() + 2 || *end != 0)
            return std::nullopt;
        return static_cast<double>(v);
    }
    while (!s.empty() && std::strchr("fFhHuUlL", s.back()) != nullptr)
        s.pop_back();
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != 0)
        return std::nullopt;
    return v;
}

// Numbers from the file are untrusted: clamp before converting.
std::uint32_t ClampU32(double v)
{
    if (!(v > 0))
        return 0;
    return v >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

std::int32_t ClampI32(double v)
{
    if (!(v > -2147483648.0))
        return v != v ? 0 : -2147483647 - 1;
    return v >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(v);
}

struct NamedValue
{
    const char* Name;
    std::uint32_t Value;
};

constexpr NamedValue kBlendFactors[] = {
    {"zero", 1}, {"one", 2}, {"src_color", 3}, {"inv_src_color", 4}, {"src_alpha", 5},
    {"inv_src_alpha", 6}, {"dest_alpha", 7}, {"inv_dest_alpha", 8}, {"dest_color", 9},
    {"inv_dest_color", 10}, {"src_alpha_sat", 11}, {"blend_factor", 14}, {"inv_blend_factor", 15},
    {"src1_color", 16}, {"inv_src1_color", 17}, {"src1_alpha", 18}, {"inv_src1_alpha", 19},
};
constexpr NamedValue kBlendOps[] = {{"add", 1}, {"subtract", 2}, {"rev_subtract", 3}, {"min", 4}, {"max", 5}};
constexpr NamedValue kComparisons[] = {{"never", 1}, {"less", 2}, {"equal", 3}, {"less_equal", 4},
                                       {"greater", 5}, {"not_equal", 6}, {"greater_equal", 7}, {"always", 8}};
constexpr NamedValue kStencilOps[] = {{"keep", 1}, {"zero", 2}, {"replace", 3}, {"incr_sat", 4},
                                      {"decr_sat", 5}, {"invert", 6}, {"incr", 7}, {"decr", 8}};
constexpr NamedValue kAddress[] = {{"wrap", 1}, {"mirror", 2}, {"clamp", 3}, {"border", 4}, {"mirror_once", 5}};
constexpr NamedValue kFill[] = {{"wireframe", 2}, {"solid", 3}};
constexpr NamedValue kCull[] = {{"none", 1}, {"front", 2}, {"back", 3}};
constexpr NamedValue kWriteMask[] = {{"zero", 0}, {"all", 1}};
constexpr NamedValue kBool[] = {{"true", 1}, {"false", 0}};
constexpr NamedValue kFilters[] = {
    {"min_mag_mip_point", 0x00}, {"min_mag_point_mip_linear", 0x01}, {"min_point_mag_linear_mip_point", 0x04},
    {"min_point_mag_mip_linear", 0x05}, {"min_linear_mag_mip_point", 0x10},
    {"min_linear_mag_point_mip_linear", 0x11}, {"min_mag_linear_mip_point", 0x14}, {"min_mag_mip_linear", 0x15},
    {"anisotropic", 0x55}, {"comparison_min_mag_mip_point", 0x80}, {"comparison_min_mag_point_mip_linear", 0x81},
    {"comparison_min_point_mag_linear_mip_point", 0x84}, {"comparison_min_point_mag_mip_linear", 0x85},
    {"comparison_min_linear_mag_mip_point", 0x90}, {"comparison_min_linear_mag_point_mip_linear", 0x91},
    {"comparison_min_mag_linear_mip_point", 0x94}, {"comparison_min_mag_mip_linear", 0x95},
    {"comparison_anisotropic", 0xD5},
};

template <std::size_t N>
std::optional<std::uint32_t> Lookup(const NamedValue (&table)[N], std::string_view name)
{
    std::string l = Lower(name);
    for (const NamedValue& v : table)
        if (l == v.Name)
            return v.Value;
    return std::nullopt;
}

// Numeric type names: float, float3, float4x4, int2, uint, bool, half, matrix...
bool ClassifyNumeric(std::string_view type, FxGlobal& g)
{
    static constexpr std::pair<const char*, EffectBaseType> bases[] = {
        {"float", EffectBaseType::Float}, {"half", EffectBaseType::Float}, {"double", EffectBaseType::Float},
        {"min16float", EffectBaseType::Float}, {"min10float", EffectBaseType::Float},
        {"int", EffectBaseType::Int}, {"min16int", EffectBaseType::Int}, {"uint", EffectBaseType::UInt},
        {"dword", EffectBaseType::UInt}, {"min16uint", EffectBaseType::UInt}, {"bool", EffectBaseType::Bool},
    };
    if (type == "matrix")
    {
        g.Class = EffectVariableClass::Matrix;
        g.Base = EffectBaseType::Float;
        g.Rows = g.Columns = 4;
        return true;
    }
    if (type == "vector")
    {
        g.Class = EffectVariableClass::Vector;
        g.Base = EffectBaseType::Float;
        g.Rows = 1;
        g.Columns = 4;
        return true;
    }
    for (const auto& [name, base] : bases)
    {
        std::size_t n = std::strlen(name);
        if (type.substr(0, n) != name)
            continue;
        std::string_view rest = type.substr(n);
        auto digit = [](char c) { return c >= '1' && c <= '4'; };
        g.Base = base;
        if (rest.empty())
        {
            g.Class = EffectVariableClass::Scalar;
            g.Rows = g.Columns = 1;
            return true;
        }
        if (rest.size() == 1 && digit(rest[0]))
        {
            g.Class = EffectVariableClass::Vector;
            g.Rows = 1;
            g.Columns = static_cast<std::uint32_t>(rest[0] - '0');
            return true;
        }
        if (rest.size() == 3 && digit(rest[0]) && rest[1] == 'x' && digit(rest[2]))
        {
            g.Class = EffectVariableClass::Matrix;
            g.Rows = static_cast<std::uint32_t>(rest[0] - '0');
            g.Columns = static_cast<std::uint32_t>(rest[2] - '0');
            return true;
        }
        return false;
    }
    return false;
}

bool IsTextureType(std::string_view type)
{
    static constexpr const char* names[] = {"Texture1D", "Texture1DArray", "Texture2D", "Texture2DArray",
                                            "Texture2DMS", "Texture2DMSArray", "Texture3D", "TextureCube",
                                            "TextureCubeArray", "Buffer", "texture", "Texture"};
    for (const char* n : names)
        if (type == n)
            return true;
    return false;
}

bool IsSamplerType(std::string_view type)
{
    return type == "SamplerState" || type == "SamplerComparisonState" || type == "sampler" ||
           type == "sampler2D" || type == "samplerCUBE";
}

class Parser
{
public:
    Parser(const std::string& source, const std::string& fileName, FxDocument& doc, std::string& errors)
        : m_Source(source), m_Tokens(FxLexer::Tokenize(source)), m_FileName(fileName), m_Doc(doc), m_Errors(errors)
    {
        m_Doc.Hlsl = source;
    }

    bool Run()
    {
        while (!AtEnd() && !m_Failed)
        {
            const FxToken& t = Peek();
            std::string_view w = t.Text;
            if (t.Text == "[") // attributes before a function
            {
                std::size_t first = m_Pos;
                SkipGroup("[", "]");
                if (m_Pos > first)
                    m_Attributes += std::string(m_Source.substr(m_Tokens[first].Begin, PrevEnd() - m_Tokens[first].Begin)) + " ";
                continue;
            }
            else if (t.Kind != FxTokenKind::Identifier)
                SkipStatement();
            else if (w == "technique" || w == "technique10" || w == "technique11")
                ParseTechnique();
            else if (w == "fxgroup")
                Error(t, "'fxgroup' is not supported (write its techniques at the top level)");
            else if (w == "RasterizerState" || w == "BlendState" || w == "DepthStencilState")
                ParseStateObject();
            else if (IsSamplerType(w))
                ParseSampler();
            else if ((w == "VertexShader" || w == "PixelShader" || w == "GeometryShader") &&
                     Peek(1).Kind == FxTokenKind::Identifier && Peek(2).Text == "=")
                ParseShaderObject();
            else if (w == "cbuffer" || w == "tbuffer")
                ParseConstantBuffer();
            else if (w == "struct" && Peek(1).Kind == FxTokenKind::Identifier && Peek(2).Text == "{")
                ParseStruct();
            else if (w == "struct" || w == "typedef" || w == "static" || w == "groupshared" || w == "namespace" ||
                     w == "interface" || w == "class")
                SkipStatement();
            else
                ParseDeclarationOrFunction();
            m_Attributes.clear();
        }
        return !m_Failed;
    }

private:
    const FxToken& Peek(std::size_t k = 0) const
    {
        std::size_t i = std::min(m_Pos + k, m_Tokens.size() - 1);
        return m_Tokens[i];
    }
    const FxToken& Next()
    {
        const FxToken& t = Peek();
        if (m_Pos < m_Tokens.size() - 1)
            ++m_Pos;
        return t;
    }
    bool AtEnd() const { return Peek().Kind == FxTokenKind::End; }
    bool Accept(std::string_view text)
    {
        if (Peek().Kind != FxTokenKind::End && Peek().Text == text)
        {
            Next();
            return true;
        }
        return false;
    }
    bool Expect(std::string_view text)
    {
        if (Accept(text))
            return true;
        Error(Peek(), "'" + std::string(text) + "' expected, found '" + std::string(Peek().Text) + "'");
        return false;
    }
    void Error(const FxToken& at, const std::string& message)
    {
        if (m_Failed)
            return;
        m_Failed = true;
        std::string file = at.File.empty() ? m_FileName : std::string(at.File);
        m_Errors += file + "(" + std::to_string(at.Line) + "): error: " + message + "\n";
    }
    void Blank(std::size_t begin, std::size_t end)
    {
        for (std::size_t i = begin; i < end && i < m_Doc.Hlsl.size(); ++i)
            if (m_Doc.Hlsl[i] != '\n')
                m_Doc.Hlsl[i] = ' ';
    }
    std::size_t PrevEnd() const { return m_Pos == 0 ? 0 : m_Tokens[m_Pos - 1].End; }

    // Skips a balanced group starting at the current open token.
    void SkipGroup(std::string_view open, std::string_view close)
    {
        int depth = 0;
        do
        {
            const FxToken& t = Next();
            if (t.Kind == FxTokenKind::End)
            {
                Error(t, "unexpected end of file, '" + std::string(close) + "' expected");
                return;
            }
            if (t.Text == open)
                ++depth;
            else if (t.Text == close)
                --depth;
        } while (depth > 0);
    }

    void SkipStatement()
    {
        while (!AtEnd())
        {
            const FxToken& t = Peek();
            if (t.Text == ";")
            {
                Next();
                return;
            }
            if (t.Text == "{")
            {
                SkipGroup("{", "}");
                if (Peek().Text == ";")
                    Next();
                return;
            }
            if (t.Text == "(")
            {
                SkipGroup("(", ")");
                continue;
            }
            Next();
        }
    }

    void SkipAnnotation()
    {
        if (Peek().Text == "<")
            SkipGroup("<", ">");
    }

    // Values of a state assignment: an identifier, a number, or a list.
    struct Value
    {
        std::string Name;
        std::vector<double> Numbers;
        FxToken At;
    };

    bool ParseValue(Value& v)
    {
        v.At = Peek();
        if (Accept("-"))
        {
            auto n = ParseNumber(Peek().Text);
            if (!n)
            {
                Error(Peek(), "number expected");
                return false;
            }
            Next();
            v.Numbers.push_back(-*n);
            return true;
        }
        if (Peek().Kind == FxTokenKind::Number)
        {
            auto n = ParseNumber(Next().Text);
            if (!n)
            {
                Error(v.At, "bad number '" + std::string(v.At.Text) + "'");
                return false;
            }
            v.Numbers.push_back(*n);
            return true;
        }
        bool brace = Peek().Text == "{";
        if (Peek().Kind == FxTokenKind::Identifier && Peek(1).Text == "(")
        {
            Next();
            brace = false;
        }
        else if (!brace)
        {
            if (Peek().Kind != FxTokenKind::Identifier)
            {
                Error(Peek(), "value expected, found '" + std::string(Peek().Text) + "'");
                return false;
            }
            v.Name = std::string(Next().Text);
            return true;
        }
        Next(); // ( or {
        std::string_view close = brace ? "}" : ")";
        while (!AtEnd() && Peek().Text != close)
        {
            double sign = Accept("-") ? -1.0 : 1.0;
            auto n = ParseNumber(Peek().Text);
            if (!n)
            {
                if (EqualsNoCase(Peek().Text, "true") || EqualsNoCase(Peek().Text, "false"))
                    n = EqualsNoCase(Peek().Text, "true") ? 1.0 : 0.0;
                else
                {
                    Error(Peek(), "number expected, found '" + std::string(Peek().Text) + "'");
                    return false;
                }
            }
            Next();
            v.Numbers.push_back(sign * *n);
            if (!Accept(","))
                break;
        }
        return Expect(close);
    }

    template <std::size_t N>
    bool ValueOf(const NamedValue (&table)[N], const Value& v, std::uint32_t& out)
    {
        if (!v.Name.empty())
        {
            auto r = Lookup(table, v.Name);
            if (!r)
            {
                Error(v.At, "unknown value '" + v.Name + "'");
                return false;
            }
            out = *r;
            return true;
        }
        if (v.Numbers.size() == 1)
        {
            out = ClampU32(v.Numbers[0]);
            return true;
        }
        Error(v.At, "single value expected");
        return false;
    }
    bool BoolOf(const Value& v, bool& out)
    {
        std::uint32_t x = 0;
        if (!ValueOf(kBool, v, x))
            return false;
        out = x != 0;
        return true;
    }
    bool FloatOf(const Value& v, float& out)
    {
        if (v.Numbers.size() != 1)
        {
            Error(v.At, "number expected");
            return false;
        }
        out = static_cast<float>(v.Numbers[0]);
        return true;
    }

    // Key [index] = value;  repeated until the closing brace.
    template <typename Apply>
    bool ParseAssignments(Apply apply)
    {
        if (!Expect("{"))
            return false;
        while (!AtEnd() && Peek().Text != "}")
        {
            const FxToken key = Next();
            if (key.Kind != FxTokenKind::Identifier)
            {
                Error(key, "state name expected, found '" + std::string(key.Text) + "'");
                return false;
            }
            int index = 0;
            if (Accept("["))
            {
                auto n = ParseNumber(Peek().Text);
                if (!n || *n < 0 || *n > 7)
                {
                    Error(Peek(), "index 0..7 expected");
                    return false;
                }
                index = static_cast<int>(*n);
                Next();
                if (!Expect("]"))
                    return false;
            }
            if (!Expect("="))
                return false;
            if (Peek().Text == "<") // old-style texture reference: nothing to record
                SkipGroup("<", ">");
            else
            {
                Value v;
                if (!ParseValue(v) || !apply(Lower(key.Text), index, v, key))
                    return false;
            }
            if (!Expect(";"))
                return false;
        }
        return Expect("}");
    }

    // A state block "{ Key = value; ... }" into d, key by key through apply.
    template <typename Desc>
    bool ParseStateBlock(Desc& d, bool (Parser::*apply)(Desc&, const std::string&, int, const Value&, const FxToken&))
    {
        return ParseAssignments(
            [&](const std::string& k, int i, const Value& v, const FxToken& key) { return (this->*apply)(d, k, i, v, key); });
    }

    bool ApplyRasterizer(FxRasterizerDesc& d, const std::string& k, int, const Value& v, const FxToken& key)
    {
        if (k == "fillmode") return ValueOf(kFill, v, d.FillMode);
        if (k == "cullmode") return ValueOf(kCull, v, d.CullMode);
        if (k == "frontcounterclockwise") return BoolOf(v, d.FrontCounterClockwise);
        if (k == "depthbias")
        {
            float f = 0;
            if (!FloatOf(v, f))
                return false;
            d.DepthBias = ClampI32(f);
            return true;
        }
        if (k == "depthbiasclamp") return FloatOf(v, d.DepthBiasClamp);
        if (k == "slopescaleddepthbias") return FloatOf(v, d.SlopeScaledDepthBias);
        if (k == "depthclipenable") return BoolOf(v, d.DepthClipEnable);
        if (k == "scissorenable") return BoolOf(v, d.ScissorEnable);
        if (k == "multisampleenable") return BoolOf(v, d.MultisampleEnable);
        if (k == "antialiasedlineenable") return BoolOf(v, d.AntialiasedLineEnable);
        Error(key, "unknown rasterizer state '" + std::string(key.Text) + "'");
        return false;
    }

    bool ApplyBlend(FxBlendDesc& d, const std::string& k, int i, const Value& v, const FxToken& key)
    {
        FxRenderTargetBlendDesc& rt = d.RenderTarget[i];
        if (i != 0)
            d.IndependentBlendEnable = true;
        if (k == "alphatocoverageenable") return BoolOf(v, d.AlphaToCoverageEnable);
        if (k == "independentblendenable") return BoolOf(v, d.IndependentBlendEnable);
        if (k == "blendenable") return BoolOf(v, rt.BlendEnable);
        if (k == "srcblend") return ValueOf(kBlendFactors, v, rt.SrcBlend);
        if (k == "destblend") return ValueOf(kBlendFactors, v, rt.DestBlend);
        if (k == "blendop") return ValueOf(kBlendOps, v, rt.BlendOp);
        if (k == "srcblendalpha") return ValueOf(kBlendFactors, v, rt.SrcBlendAlpha);
        if (k == "destblendalpha") return ValueOf(kBlendFactors, v, rt.DestBlendAlpha);
        if (k == "blendopalpha") return ValueOf(kBlendOps, v, rt.BlendOpAlpha);
        if (k == "rendertargetwritemask")
        {
            std::uint32_t m = 0;
            if (!ValueOf(kBool, v, m))
                return false;
            rt.RenderTargetWriteMask = static_cast<std::uint8_t>(m & 0x0F);
            return true;
        }
        Error(key, "unknown blend state '" + std::string(key.Text) + "'");
        return false;
    }

    bool ApplyDepthStencil(FxDepthStencilDesc& d, const std::string& k, int, const Value& v, const FxToken& key)
    {
        if (k == "depthenable") return BoolOf(v, d.DepthEnable);
        if (k == "depthwritemask") return ValueOf(kWriteMask, v, d.DepthWriteMask);
        if (k == "depthfunc") return ValueOf(kComparisons, v, d.DepthFunc);
        if (k == "stencilenable") return BoolOf(v, d.StencilEnable);
        std::uint32_t x = 0;
        if (k == "stencilreadmask" || k == "stencilwritemask")
        {
            if (!ValueOf(kBool, v, x))
                return false;
            (k == "stencilreadmask" ? d.StencilReadMask : d.StencilWriteMask) = static_cast<std::uint8_t>(x);
            return true;
        }
        for (int face = 0; face < 2; ++face)
        {
            std::string prefix = face == 0 ? "frontfacestencil" : "backfacestencil";
            if (k.rfind(prefix, 0) != 0)
                continue;
            FxStencilOpDesc& op = face == 0 ? d.FrontFace : d.BackFace;
            std::string rest = k.substr(prefix.size());
            if (rest == "fail") return ValueOf(kStencilOps, v, op.StencilFailOp);
            if (rest == "depthfail") return ValueOf(kStencilOps, v, op.StencilDepthFailOp);
            if (rest == "pass") return ValueOf(kStencilOps, v, op.StencilPassOp);
            if (rest == "func") return ValueOf(kComparisons, v, op.StencilFunc);
        }
        Error(key, "unknown depth-stencil state '" + std::string(key.Text) + "'");
        return false;
    }

    bool ApplySampler(FxSamplerDesc& d, const std::string& k, int, const Value& v, const FxToken& key)
    {
        if (k == "filter") return ValueOf(kFilters, v, d.Filter);
        if (k == "addressu") return ValueOf(kAddress, v, d.AddressU);
        if (k == "addressv") return ValueOf(kAddress, v, d.AddressV);
        if (k == "addressw") return ValueOf(kAddress, v, d.AddressW);
        if (k == "miplodbias") return FloatOf(v, d.MipLODBias);
        if (k == "maxanisotropy")
        {
            float f = 1;
            if (!FloatOf(v, f))
                return false;
            d.MaxAnisotropy = ClampU32(f);
            return true;
        }
        if (k == "comparisonfunc") return ValueOf(kComparisons, v, d.ComparisonFunc);
        if (k == "bordercolor")
        {
            if (v.Numbers.size() != 4)
            {
                Error(v.At, "BorderColor needs four values");
                return false;
            }
            for (int c = 0; c < 4; ++c)
                d.BorderColor[c] = static_cast<float>(v.Numbers[c]);
            return true;
        }
        if (k == "minlod") return FloatOf(v, d.MinLOD);
        if (k == "maxlod") return FloatOf(v, d.MaxLOD);
        if (k == "texture")
            return true;
        Error(key, "unknown sampler state '" + std::string(key.Text) + "'");
        return false;
    }

    void ParseStateObject()
    {
        std::size_t begin = Peek().Begin;
        std::string kind(Next().Text);
        const FxToken name = Next();
        if (name.Kind != FxTokenKind::Identifier)
        {
            Error(name, "state object name expected");
            return;
        }
        SkipAnnotation();
        std::string n(name.Text);
        bool ok = false;
        // A name declared again starts from the defaults.
        if (kind == "RasterizerState")
            ok = ParseStateBlock(m_Doc.Rasterizers[n] = FxRasterizerDesc(), &Parser::ApplyRasterizer);
        else if (kind == "BlendState")
        {
            FxBlendDesc& d = m_Doc.Blends[n] = FxBlendDesc();
            ok = ParseStateBlock(d, &Parser::ApplyBlend);
            if (!d.IndependentBlendEnable)
                for (int i = 1; i < 8; ++i)
                    d.RenderTarget[i] = d.RenderTarget[0];
        }
        else
            ok = ParseStateBlock(m_Doc.DepthStencils[n] = FxDepthStencilDesc(), &Parser::ApplyDepthStencil);
        if (!ok)
            return;
        Accept(";");
        Blank(begin, PrevEnd());
    }

    void ParseSampler()
    {
        const FxToken typeTok = Next();
        const FxToken name = Next();
        if (name.Kind != FxTokenKind::Identifier)
        {
            Error(name, "sampler name expected");
            return;
        }
        FxGlobal g;
        g.Name = std::string(name.Text);
        g.TypeName = std::string(typeTok.Text);
        g.Class = EffectVariableClass::Sampler;
        if (Accept("["))
        {
            auto n = ParseNumber(Peek().Text);
            if (n)
                g.Elements = ClampU32(*n);
            while (!AtEnd() && Peek().Text != "]")
                Next();
            Expect("]");
        }
        while (Accept(":"))
        {
            Next();
            if (Peek().Text == "(")
                SkipGroup("(", ")");
        }
        SkipAnnotation();
        std::size_t blockBegin = Peek().Begin;
        if (Accept("="))
        {
            if (Peek().Text != "sampler_state")
            {
                Error(Peek(), "sampler_state expected");
                return;
            }
            Next();
        }
        if (Peek().Text == "{")
        {
            FxSamplerDesc d;
            if (!ParseStateBlock(d, &Parser::ApplySampler))
                return;
            m_Doc.Samplers[g.Name] = d;
            Blank(blockBegin, PrevEnd());
        }
        m_GlobalNames.insert(g.Name);
        m_Doc.Globals.push_back(g);
        Expect(";");
    }

    bool ParseShaderRef(FxShaderRef& ref)
    {
        const FxToken& t = Peek();
        if (t.Text == "NULL" || t.Text == "0")
        {
            Next();
            ref.Set = false;
            return true;
        }
        if (t.Text == "CompileShader")
        {
            Next();
            if (!Expect("("))
                return false;
            const FxToken profile = Next();
            if (profile.Kind != FxTokenKind::Identifier)
            {
                Error(profile, "shader profile expected");
                return false;
            }
            if (!Expect(","))
                return false;
            const FxToken entry = Next();
            if (entry.Kind != FxTokenKind::Identifier)
            {
                Error(entry, "entry point expected");
                return false;
            }
            if (!Expect("("))
                return false;
            ref.Args.clear();
            if (!ParseEntryArguments(entry, ref.Args) || !Expect(")"))
                return false;
            ref.Set = true;
            ref.Profile = std::string(profile.Text);
            ref.Entry = std::string(entry.Text);
            ref.Line = entry.Line;
            ref.File = entry.File.empty() ? m_FileName : std::string(entry.File);
            return true;
        }
        if (t.Kind == FxTokenKind::Identifier)
        {
            auto it = m_ShaderObjects.find(std::string(t.Text));
            if (it != m_ShaderObjects.end())
            {
                Next();
                ref = it->second;
                return true;
            }
        }
        Error(t, "shader expected, found '" + std::string(t.Text) + "' (only CompileShader(profile, Entry()) and "
                 "NULL are supported)");
        return false;
    }

    // Entry(a, b, ...) up to and including its ')': each argument's text as
    // written, split at the commas outside brackets.
    bool ParseEntryArguments(const FxToken& entry, std::vector<std::string>& args)
    {
        if (Accept(")"))
            return true;
        for (;;)
        {
            std::size_t first = m_Pos;
            int depth = 0;
            while (!AtEnd() && !(depth == 0 && (Peek().Text == "," || Peek().Text == ")")))
            {
                std::string_view t = Peek().Text;
                if (t == "(" || t == "[" || t == "{")
                    ++depth;
                else if (t == ")" || t == "]" || t == "}")
                    --depth;
                else if (t == ";")
                    break;
                Next();
            }
            if (AtEnd() || Peek().Text == ";" || m_Pos == first)
            {
                Error(Peek(), "argument of entry point '" + std::string(entry.Text) + "' expected, found '" +
                                  std::string(Peek().Text) + "'");
                return false;
            }
            args.emplace_back(m_Source.substr(m_Tokens[first].Begin, m_Tokens[m_Pos - 1].End - m_Tokens[first].Begin));
            if (Accept(")"))
                return true;
            Next(); // ,
        }
    }

    void ParseShaderObject()
    {
        std::size_t begin = Peek().Begin;
        Next();
        std::string name(Next().Text);
        Next(); // =
        FxShaderRef ref;
        if (!ParseShaderRef(ref) || !Expect(";"))
            return;
        m_ShaderObjects[name] = ref;
        Blank(begin, PrevEnd());
    }

    bool ParseStateName(std::string& out)
    {
        const FxToken& t = Peek();
        if (t.Text == "NULL" || t.Text == "0")
        {
            Next();
            out.clear();
            return true;
        }
        if (t.Kind != FxTokenKind::Identifier)
        {
            Error(t, "state object name expected");
            return false;
        }
        out = std::string(Next().Text);
        return true;
    }

    // A state object's name (or NULL) in a pass; it must be declared before.
    template <typename Map>
    bool ParseStateReference(const FxToken& call, std::string& name, const Map& declared, const char* kind)
    {
        if (!ParseStateName(name))
            return false;
        if (!name.empty() && !declared.count(name))
        {
            Error(call, std::string("undeclared ") + kind + " state '" + name + "'");
            return false;
        }
        return true;
    }

    // An optional ", value" argument; false only when one is there and malformed.
    bool ParseOptionalValue(Value& v, bool& present)
    {
        present = Accept(",");
        return !present || ParseValue(v);
    }

    bool ParsePassStatement(FxPass& pass)
    {
        const FxToken call = Next();
        std::string_view c = call.Text;
        if (Peek().Text != "(")
        {
            Error(call, "unsupported pass statement '" + std::string(c) + "'");
            return false;
        }
        Next();
        auto stage = [&](FxStage s) -> bool { return ParseShaderRef(pass.Shaders[static_cast<int>(s)]); };
        bool ok = true;
        if (c == "SetVertexShader")
            ok = stage(FxStage::Vertex);
        else if (c == "SetGeometryShader")
            ok = stage(FxStage::Geometry);
        else if (c == "SetPixelShader")
            ok = stage(FxStage::Pixel);
        else if (c == "SetHullShader" || c == "SetDomainShader" || c == "SetComputeShader")
        {
            FxShaderRef ref;
            ok = ParseShaderRef(ref);
            if (ok && ref.Set)
            {
                Error(call, std::string(c) + " is not supported");
                ok = false;
            }
        }
        else if (c == "SetRasterizerState")
            ok = ParseStateReference(call, pass.Rasterizer, m_Doc.Rasterizers, "rasterizer");
        else if (c == "SetBlendState")
        {
            Value factor, mask;
            bool hasFactor = false, hasMask = false;
            ok = ParseStateReference(call, pass.Blend, m_Doc.Blends, "blend") && ParseOptionalValue(factor, hasFactor) &&
                 (!hasFactor || ParseOptionalValue(mask, hasMask));
            if (ok && hasFactor && factor.Numbers.size() == 4)
                for (int i = 0; i < 4; ++i)
                    pass.BlendFactor[i] = static_cast<float>(factor.Numbers[i]);
            if (ok && hasMask && mask.Numbers.size() == 1)
                pass.SampleMask = ClampU32(mask.Numbers[0]);
        }
        else if (c == "SetDepthStencilState")
        {
            Value ref;
            bool hasRef = false;
            ok = ParseStateReference(call, pass.DepthStencil, m_Doc.DepthStencils, "depth-stencil") && ParseOptionalValue(ref, hasRef);
            if (ok && hasRef && ref.Numbers.size() == 1)
                pass.StencilRef = ClampU32(ref.Numbers[0]);
        }
        else
        {
            Error(call, "unsupported pass statement '" + std::string(c) + "'");
            return false;
        }
        return ok && Expect(")") && Expect(";");
    }

    void ParseTechnique()
    {
        std::size_t begin = Peek().Begin;
        Next();
        FxTechnique tech;
        if (Peek().Kind == FxTokenKind::Identifier)
            tech.Name = std::string(Next().Text);
        SkipAnnotation();
        if (!Expect("{"))
            return;
        while (!AtEnd() && Peek().Text != "}")
        {
            if (Peek().Text != "pass")
            {
                Error(Peek(), "'pass' expected, found '" + std::string(Peek().Text) + "'");
                return;
            }
            Next();
            FxPass pass;
            if (Peek().Kind == FxTokenKind::Identifier)
                pass.Name = std::string(Next().Text);
            SkipAnnotation();
            if (!Expect("{"))
                return;
            while (!AtEnd() && Peek().Text != "}")
                if (!ParsePassStatement(pass))
                    return;
            if (!Expect("}"))
                return;
            tech.Passes.push_back(pass);
        }
        if (!Expect("}"))
            return;
        Accept(";");
        Blank(begin, PrevEnd());
        m_Doc.Techniques.push_back(tech);
    }

    // cbuffer Name [: register(bN)] { declarations } [;]: the members join
    // the global variables, so the whole effect has one value store.
    void ParseConstantBuffer()
    {
        std::size_t begin = Peek().Begin;
        Next();
        if (Peek().Kind == FxTokenKind::Identifier)
            Next();
        while (Accept(":"))
        {
            Next();
            if (Peek().Text == "(")
                SkipGroup("(", ")");
        }
        if (!Expect("{"))
            return;
        Blank(begin, PrevEnd());
        while (!AtEnd() && Peek().Text != "}" && !m_Failed)
            ParseDeclarationOrFunction();
        std::size_t closeBegin = Peek().Begin;
        if (!Expect("}"))
            return;
        Accept(";");
        Blank(closeBegin, PrevEnd());
    }

    // A global declaration (possibly several declarators) or a function.
    void ParseDeclarationOrFunction()
    {
        std::size_t start = m_Pos;
        // Find the extent: ';' at depth 0, or a function body.
        bool sawParen = false, sawAssign = false;
        std::size_t end = m_Pos;
        bool function = false;
        for (;;)
        {
            const FxToken& t = m_Tokens[end];
            if (t.Kind == FxTokenKind::End)
                break;
            if (t.Text == ";" || (t.Text == "}" && end > start && false))
                break;
            if (t.Text == "=")
                sawAssign = true;
            if (t.Text == "(" || t.Text == "[" || (t.Text == "<" && !sawAssign) || (t.Text == "{" && sawAssign))
            {
                std::string_view open = t.Text;
                std::string_view close = open == "(" ? ")" : open == "[" ? "]" : open == "<" ? ">" : "}";
                if (open == "(" && !sawAssign)
                    sawParen = true;
                int depth = 0;
                do
                {
                    const FxToken& u = m_Tokens[end];
                    if (u.Kind == FxTokenKind::End)
                        break;
                    if (u.Text == open)
                        ++depth;
                    else if (u.Text == close)
                        --depth;
                    ++end;
                } while (depth > 0);
                continue;
            }
            if (t.Text == "{")
            {
                function = sawParen;
                break;
            }
            if (t.Text == "}")
                break; // end of an enclosing cbuffer
            ++end;
        }
        if (function)
        {
            RecordFunction(start, end);
            m_Pos = end;
            SkipGroup("{", "}");
            return;
        }
        if (!sawParen || sawAssign)
            ReadDeclaration(start, end);
        m_Pos = end;
        if (m_Tokens[m_Pos].Text == ";")
            ++m_Pos;
        else if (m_Tokens[m_Pos].Kind == FxTokenKind::End)
            return;
        else if (m_Tokens[m_Pos].Text == "{")
            SkipStatement();
    }

    // Index just past the bracketed group starting at token i, within [i, end).
    std::size_t SkipGroupIn(std::size_t i, std::size_t end, std::string_view open, std::string_view close) const
    {
        int depth = 0;
        do
        {
            if (m_Tokens[i].Text == open)
                ++depth;
            else if (m_Tokens[i].Text == close)
                --depth;
            ++i;
        } while (i < end && depth > 0);
        return i;
    }

    void ReadDeclaration(std::size_t begin, std::size_t end)
    {
        static constexpr const char* modifiers[] = {"uniform", "extern", "shared", "row_major", "column_major",
                                                    "const", "snorm", "unorm", "precise", "volatile"};
        std::size_t i = begin;
        while (i < end)
        {
            std::string_view w = m_Tokens[i].Text;
            bool isMod = false;
            for (const char* m : modifiers)
                isMod = isMod || w == m;
            if (!isMod)
                break;
            ++i;
        }
        if (i >= end || m_Tokens[i].Kind != FxTokenKind::Identifier)
            return;
        std::string typeName(m_Tokens[i].Text);
        ++i;
        if (i < end && m_Tokens[i].Text == "<") // template arguments: Texture2D<float4>
        {
            i = SkipGroupIn(i, end, "<", ">");
        }
        FxGlobal proto;
        proto.TypeName = typeName;
        if (!ClassifyNumeric(typeName, proto))
        {
            if (IsTextureType(typeName))
                proto.Class = EffectVariableClass::Texture;
            else if (IsSamplerType(typeName))
                proto.Class = EffectVariableClass::Sampler;
            else
                proto.Class = EffectVariableClass::Other;
        }
        while (i < end)
        {
            if (m_Tokens[i].Kind != FxTokenKind::Identifier)
                return;
            FxGlobal g = proto;
            g.Name = std::string(m_Tokens[i].Text);
            ++i;
            if (i < end && m_Tokens[i].Text == "(")
                return; // a function declaration
            if (i < end && m_Tokens[i].Text == "[")
            {
                ++i;
                if (i < end)
                {
                    auto n = ParseNumber(m_Tokens[i].Text);
                    if (n && *n > 0)
                        g.Elements = ClampU32(*n);
                }
                while (i < end && m_Tokens[i].Text != "]")
                    ++i;
                ++i;
            }
            while (i < end && m_Tokens[i].Text == ":")
            {
                ++i;
                if (i >= end)
                    break;
                std::string_view s = m_Tokens[i].Text;
                ++i;
                if (i < end && m_Tokens[i].Text == "(") // register(...) / packoffset(...)
                {
                    i = SkipGroupIn(i, end, "(", ")");
                }
                else
                    g.Semantic = std::string(s);
            }
            if (i < end && m_Tokens[i].Text == "<")
            {
                i = SkipGroupIn(i, end, "<", ">");
            }
            if (i < end && m_Tokens[i].Text == "=")
            {
                ++i;
                int depth = 0;
                double sign = 1.0;
                while (i < end && !(depth == 0 && m_Tokens[i].Text == ","))
                {
                    const FxToken& t = m_Tokens[i];
                    if (t.Text == "(" || t.Text == "{")
                        ++depth;
                    else if (t.Text == ")" || t.Text == "}")
                        --depth;
                    else if (t.Text == "-")
                        sign = -1.0;
                    else if (t.Kind == FxTokenKind::Number)
                    {
                        if (auto n = ParseNumber(t.Text))
                            g.Initializer.push_back(sign * *n);
                        sign = 1.0;
                    }
                    else if (t.Text == "true" || t.Text == "false")
                        g.Initializer.push_back(t.Text == "true" ? 1.0 : 0.0);
                    ++i;
                }
            }
            // The value store holds every element on the CPU: refuse sizes no
            // shader could have (a 64 KB constant space at most).
            if (static_cast<std::uint64_t>(g.Elements) * std::max(1u, g.Rows * g.Columns) > 16384)
            {
                Error(m_Tokens[begin], "array '" + g.Name + "' is too large");
                return;
            }
            // The first declaration of a name holds; a set keeps files with
            // many globals linear.
            if (m_GlobalNames.insert(g.Name).second)
                m_Doc.Globals.push_back(g);
            if (i < end && m_Tokens[i].Text == ",")
                ++i;
            else
                return;
        }
    }

    // Fields "[modifiers] type name [N] [: semantic]" between begin and end,
    // separated by sep.
    std::vector<FxField> ReadFields(std::size_t begin, std::size_t end, std::string_view sep)
    {
        std::vector<FxField> fields;
        std::size_t i = begin;
        while (i < end)
        {
            FxField f;
            std::vector<std::string_view> words;
            std::size_t j = i;
            int depth = 0;
            while (j < end && !(depth == 0 && m_Tokens[j].Text == sep))
            {
                std::string_view t = m_Tokens[j].Text;
                if (t == "(" || t == "<" || t == "[")
                    ++depth;
                else if (t == ")" || t == ">" || t == "]")
                    --depth;
                ++j;
            }
            // Walk the field's tokens: modifiers, type, name, [N], : semantic.
            std::size_t k = i;
            bool majorSet = false;
            for (; k < j; ++k)
            {
                std::string_view t = m_Tokens[k].Text;
                if (t == "out" || t == "inout")
                    f.Out = true;
                if (t == "out")
                    f.In = false;
                if (t == "uniform")
                    f.Uniform = true;
                if (t == "row_major" || t == "column_major")
                {
                    f.RowMajor = t == "row_major";
                    majorSet = true;
                }
                if (t == "in" || t == "out" || t == "inout" || t == "uniform" || t == "const" || t == "linear" ||
                    t == "nointerpolation" || t == "noperspective" || t == "centroid" || t == "sample" ||
                    t == "precise" || t == "point" || t == "line" || t == "triangle" || t == "lineadj" ||
                    t == "triangleadj" || t == "row_major" || t == "column_major")
                    continue;
                break;
            }
            if (k < j)
            {
                const std::size_t textBegin = m_Tokens[i].Begin;
                f.Text = std::string(m_Source.substr(textBegin, m_Tokens[j - 1].End - textBegin));
                f.TypeAt = m_Tokens[k].Begin - textBegin;
                if (!majorSet)
                    f.RowMajor = m_Tokens[k].PackRowMajor;
                f.Type = std::string(m_Tokens[k].Text);
                ++k;
                if (k < j && m_Tokens[k].Text == "<")
                {
                    k = SkipGroupIn(k, j, "<", ">");
                }
                if (k < j)
                    f.Name = std::string(m_Tokens[k++].Text);
                if (k + 1 < j && m_Tokens[k].Text == "[")
                {
                    if (auto n = ParseNumber(m_Tokens[k + 1].Text))
                        f.ArraySize = ClampU32(*n);
                    while (k < j && m_Tokens[k].Text != "]")
                        ++k;
                    ++k;
                }
                if (k + 1 < j && m_Tokens[k].Text == ":")
                {
                    f.Semantic = std::string(m_Tokens[k + 1].Text);
                    f.SemanticAt = m_Tokens[k + 1].Begin - textBegin;
                }
                if (!f.Name.empty())
                    fields.push_back(f);
            }
            i = j + 1;
        }
        return fields;
    }

    void ParseStruct()
    {
        Next();
        std::string name(Next().Text);
        std::size_t open = m_Pos;
        SkipGroup("{", "}");
        if (m_Pos > open + 1)
            m_Doc.Structs[name] = ReadFields(open + 1, m_Pos - 1, ";");
        Accept(";");
    }

    void RecordFunction(std::size_t begin, std::size_t end)
    {
        for (std::size_t i = begin; i + 1 < end; ++i)
        {
            if (m_Tokens[i].Kind == FxTokenKind::Identifier && m_Tokens[i + 1].Text == "(")
            {
                std::size_t open = i + 1;
                std::size_t close = SkipGroupIn(open, end, "(", ")");
                FxFunction f;
                f.Params = ReadFields(open + 1, close - 1, ",");
                if (i > begin)
                    f.ReturnType = std::string(m_Source.substr(m_Tokens[begin].Begin, m_Tokens[i - 1].End - m_Tokens[begin].Begin));
                if (close + 1 < end && m_Tokens[close].Text == ":")
                    f.Semantic = std::string(m_Tokens[close + 1].Text);
                f.Attributes = m_Attributes;
                f.Line = m_Tokens[i].Line;
                m_Doc.Functions[std::string(m_Tokens[i].Text)] = std::move(f);
                return;
            }
        }
    }

    std::string_view m_Source;
    std::vector<FxToken> m_Tokens;
    std::size_t m_Pos = 0;
    std::string m_Attributes; // [attributes] read before the next declaration
    std::string m_FileName;
    FxDocument& m_Doc;
    std::string& m_Errors;
    bool m_Failed = false;
    std::map<std::string, FxShaderRef> m_ShaderObjects;
    std::unordered_set<std::string> m_GlobalNames;
};
}

bool FxParser::Parse(const std::string& preprocessed, const std::string& fileName, FxDocument& document,
                     std::string& errors)
{
    Parser parser(preprocessed, fileName, document, errors);
    return parser.Run();
}
