/*
 * Turns state-block assignments, each a key, an index and a written value, into fields of
 * rasterizer, blend, depth-stencil and sampler descriptions. Each Apply function lowers the key
 * and compares it with its known keys in turn. The value goes through one of the helpers, which
 * read a name from a small table, a single number or a boolean, and write the field only on
 * success. Every failure returns false through Fail, which fills FxStateError and sets AtKey only
 * when the key itself is unknown. No state is kept between calls, so a later assignment to the
 * same key overwrites an earlier one.
 */
#include "platform/effects/FxStateTables.h"

#include "platform/effects/FxNumbers.h"

#include <optional>

namespace
{
// One accepted value name and the number stored for it; table names are written in lower case so
// that the lowered input can match them.
struct NamedValue
{
    const char* Name;
    std::uint32_t Value;
};

constexpr NamedValue kBlendFactors[] = {
    {"zero", 1},
    {"one", 2},
    {"src_color", 3},
    {"inv_src_color", 4},
    {"src_alpha", 5},
    {"inv_src_alpha", 6},
    {"dest_alpha", 7},
    {"inv_dest_alpha", 8},
    {"dest_color", 9},
    {"inv_dest_color", 10},
    {"src_alpha_sat", 11},
    {"blend_factor", 14},
    {"inv_blend_factor", 15},
    {"src1_color", 16},
    {"inv_src1_color", 17},
    {"src1_alpha", 18},
    {"inv_src1_alpha", 19},
};
constexpr NamedValue kBlendOps[] = {{"add", 1}, {"subtract", 2}, {"rev_subtract", 3}, {"min", 4}, {"max", 5}};
constexpr NamedValue kComparisons[] = {{"never", 1},   {"less", 2},      {"equal", 3},         {"less_equal", 4},
                                       {"greater", 5}, {"not_equal", 6}, {"greater_equal", 7}, {"always", 8}};
constexpr NamedValue kStencilOps[] = {{"keep", 1},     {"zero", 2},   {"replace", 3}, {"incr_sat", 4},
                                      {"decr_sat", 5}, {"invert", 6}, {"incr", 7},    {"decr", 8}};
constexpr NamedValue kAddress[] = {{"wrap", 1}, {"mirror", 2}, {"clamp", 3}, {"border", 4}, {"mirror_once", 5}};
constexpr NamedValue kFill[] = {{"wireframe", 2}, {"solid", 3}};
constexpr NamedValue kCull[] = {{"none", 1}, {"front", 2}, {"back", 3}};
constexpr NamedValue kWriteMask[] = {{"zero", 0}, {"all", 1}};
constexpr NamedValue kBool[] = {{"true", 1}, {"false", 0}};
constexpr NamedValue kFilters[] = {
    {"min_mag_mip_point", 0x00},
    {"min_mag_point_mip_linear", 0x01},
    {"min_point_mag_linear_mip_point", 0x04},
    {"min_point_mag_mip_linear", 0x05},
    {"min_linear_mag_mip_point", 0x10},
    {"min_linear_mag_point_mip_linear", 0x11},
    {"min_mag_linear_mip_point", 0x14},
    {"min_mag_mip_linear", 0x15},
    {"anisotropic", 0x55},
    {"comparison_min_mag_mip_point", 0x80},
    {"comparison_min_mag_point_mip_linear", 0x81},
    {"comparison_min_point_mag_linear_mip_point", 0x84},
    {"comparison_min_point_mag_mip_linear", 0x85},
    {"comparison_min_linear_mag_mip_point", 0x90},
    {"comparison_min_linear_mag_point_mip_linear", 0x91},
    {"comparison_min_mag_linear_mip_point", 0x94},
    {"comparison_min_mag_mip_linear", 0x95},
    {"comparison_anisotropic", 0xD5},
};

// A linear search after lowering the name, so 'SRC_ALPHA' and 'src_alpha' both give 5 from
// kBlendFactors; the first entry with that name wins, and a miss gives no value rather than a
// default.
template <std::size_t N>
std::optional<std::uint32_t> Lookup(const NamedValue (&table)[N], std::string_view name)
{
    std::string l = FxLower(name);
    for (const NamedValue& v : table)
        if (l == v.Name)
            return v.Value;
    return std::nullopt;
}

// Returns false so that callers can write 'return Fail(...)'; AtKey stays false for a bad value
// and is set only by the unknown-key cases.
bool Fail(FxStateError& error, const std::string& message, bool atKey = false)
{
    error.Message = message;
    error.AtKey = atKey;
    return false;
}

// A name takes precedence: it must be in the table, and any numbers are then ignored. Without a
// name, exactly one number is needed, passed through FxClampU32 with no check against the table.
// So 'CullMode = 3' and 'CullMode = back' both give 3, while a list such as '{1, 2}' or an empty
// value fails.
template <std::size_t N>
bool ValueOf(FxStateError& error, const NamedValue (&table)[N], const FxStateValue& v, std::uint32_t& out)
{
    if (!v.Name.empty())
    {
        auto r = Lookup(table, v.Name);
        if (!r)
            return Fail(error, "unknown value '" + v.Name + "'");
        out = *r;
        return true;
    }
    if (v.Numbers.size() == 1)
    {
        out = FxClampU32(v.Numbers[0]);
        return true;
    }
    return Fail(error, "single value expected");
}

// Accepts the names true and false in any case, or one number, where any nonzero number gives
// true.
bool BoolOf(FxStateError& error, const FxStateValue& v, bool& out)
{
    std::uint32_t x = 0;
    if (!ValueOf(error, kBool, v, x))
        return false;
    out = x != 0;
    return true;
}

// Only a single number is accepted: a name, even true or false, fails, and so does a list.
bool FloatOf(FxStateError& error, const FxStateValue& v, float& out)
{
    if (v.Numbers.size() != 1)
        return Fail(error, "number expected");
    out = static_cast<float>(v.Numbers[0]);
    return true;
}
}

bool FxStateTables::ApplyRasterizer(FxRasterizerDesc& d, const std::string& key, int, const FxStateValue& v,
                                    FxStateError& error)
{
    const std::string k = FxLower(key);
    if (k == "fillmode")
        return ValueOf(error, kFill, v, d.FillMode);
    if (k == "cullmode")
        return ValueOf(error, kCull, v, d.CullMode);
    if (k == "frontcounterclockwise")
        return BoolOf(error, v, d.FrontCounterClockwise);
    // Read as a floating-point number and then converted with FxClampI32, so the integer field can
    // be written as 1.5 or -100.
    if (k == "depthbias")
    {
        float f = 0;
        if (!FloatOf(error, v, f))
            return false;
        d.DepthBias = FxClampI32(f);
        return true;
    }
    if (k == "depthbiasclamp")
        return FloatOf(error, v, d.DepthBiasClamp);
    if (k == "slopescaleddepthbias")
        return FloatOf(error, v, d.SlopeScaledDepthBias);
    if (k == "depthclipenable")
        return BoolOf(error, v, d.DepthClipEnable);
    if (k == "scissorenable")
        return BoolOf(error, v, d.ScissorEnable);
    if (k == "multisampleenable")
        return BoolOf(error, v, d.MultisampleEnable);
    if (k == "antialiasedlineenable")
        return BoolOf(error, v, d.AntialiasedLineEnable);
    // Reached only when no key matched, so the error is about the key.
    return Fail(error, "unknown rasterizer state '" + key + "'", true);
}

bool FxStateTables::ApplyBlend(FxBlendDesc& d, const std::string& key, int index, const FxStateValue& v,
                               FxStateError& error)
{
    const std::string k = FxLower(key);
    // The index picks the render target before the key is known, and any nonzero index turns
    // IndependentBlendEnable on even when the assignment then fails; an explicit
    // IndependentBlendEnable key can still set it back.
    FxRenderTargetBlendDesc& rt = d.RenderTarget[index];
    if (index != 0)
        d.IndependentBlendEnable = true;
    if (k == "alphatocoverageenable")
        return BoolOf(error, v, d.AlphaToCoverageEnable);
    if (k == "independentblendenable")
        return BoolOf(error, v, d.IndependentBlendEnable);
    if (k == "blendenable")
        return BoolOf(error, v, rt.BlendEnable);
    if (k == "srcblend")
        return ValueOf(error, kBlendFactors, v, rt.SrcBlend);
    if (k == "destblend")
        return ValueOf(error, kBlendFactors, v, rt.DestBlend);
    if (k == "blendop")
        return ValueOf(error, kBlendOps, v, rt.BlendOp);
    if (k == "srcblendalpha")
        return ValueOf(error, kBlendFactors, v, rt.SrcBlendAlpha);
    if (k == "destblendalpha")
        return ValueOf(error, kBlendFactors, v, rt.DestBlendAlpha);
    if (k == "blendopalpha")
        return ValueOf(error, kBlendOps, v, rt.BlendOpAlpha);
    // Takes a true/false name or one number; only the low four bits are kept, so 255 becomes 15
    // and true becomes 1.
    if (k == "rendertargetwritemask")
    {
        std::uint32_t m = 0;
        if (!ValueOf(error, kBool, v, m))
            return false;
        rt.RenderTargetWriteMask = static_cast<std::uint8_t>(m & 0x0F);
        return true;
    }
    return Fail(error, "unknown blend state '" + key + "'", true);
}

bool FxStateTables::ApplyDepthStencil(FxDepthStencilDesc& d, const std::string& key, int, const FxStateValue& v,
                                      FxStateError& error)
{
    const std::string k = FxLower(key);
    if (k == "depthenable")
        return BoolOf(error, v, d.DepthEnable);
    if (k == "depthwritemask")
        return ValueOf(error, kWriteMask, v, d.DepthWriteMask);
    if (k == "depthfunc")
        return ValueOf(error, kComparisons, v, d.DepthFunc);
    if (k == "stencilenable")
        return BoolOf(error, v, d.StencilEnable);
    // Both stencil masks share this parsing, and the narrowing cast keeps the low eight bits, so
    // 511 is stored as 255.
    std::uint32_t x = 0;
    if (k == "stencilreadmask" || k == "stencilwritemask")
    {
        if (!ValueOf(error, kBool, v, x))
            return false;
        (k == "stencilreadmask" ? d.StencilReadMask : d.StencilWriteMask) = static_cast<std::uint8_t>(x);
        return true;
    }
    // Keys such as 'FrontFaceStencilDepthFail' split into a face prefix and a rest: the prefix
    // selects FrontFace and 'depthfail' selects StencilDepthFailOp. A matching prefix with an
    // unknown rest moves on to the other face and then fails as an unknown key.
    for (int face = 0; face < 2; ++face)
    {
        std::string prefix = face == 0 ? "frontfacestencil" : "backfacestencil";
        if (k.rfind(prefix, 0) != 0)
            continue;
        FxStencilOpDesc& op = face == 0 ? d.FrontFace : d.BackFace;
        std::string rest = k.substr(prefix.size());
        if (rest == "fail")
            return ValueOf(error, kStencilOps, v, op.StencilFailOp);
        if (rest == "depthfail")
            return ValueOf(error, kStencilOps, v, op.StencilDepthFailOp);
        if (rest == "pass")
            return ValueOf(error, kStencilOps, v, op.StencilPassOp);
        if (rest == "func")
            return ValueOf(error, kComparisons, v, op.StencilFunc);
    }
    return Fail(error, "unknown depth-stencil state '" + key + "'", true);
}

bool FxStateTables::ApplySampler(FxSamplerDesc& d, const std::string& key, int, const FxStateValue& v,
                                 FxStateError& error)
{
    const std::string k = FxLower(key);
    if (k == "filter")
        return ValueOf(error, kFilters, v, d.Filter);
    if (k == "addressu")
        return ValueOf(error, kAddress, v, d.AddressU);
    if (k == "addressv")
        return ValueOf(error, kAddress, v, d.AddressV);
    if (k == "addressw")
        return ValueOf(error, kAddress, v, d.AddressW);
    if (k == "miplodbias")
        return FloatOf(error, v, d.MipLODBias);
    // Read as a floating-point number, then converted with FxClampU32.
    if (k == "maxanisotropy")
    {
        float f = 1;
        if (!FloatOf(error, v, f))
            return false;
        d.MaxAnisotropy = FxClampU32(f);
        return true;
    }
    if (k == "comparisonfunc")
        return ValueOf(error, kComparisons, v, d.ComparisonFunc);
    // Needs a list of exactly four numbers, copied in order into the four components; a name or
    // any other count fails.
    if (k == "bordercolor")
    {
        if (v.Numbers.size() != 4)
            return Fail(error, "BorderColor needs four values");
        for (int c = 0; c < 4; ++c)
            d.BorderColor[c] = static_cast<float>(v.Numbers[c]);
        return true;
    }
    if (k == "minlod")
        return FloatOf(error, v, d.MinLOD);
    if (k == "maxlod")
        return FloatOf(error, v, d.MaxLOD);
    // Accepted with any value and ignored, so a sampler block that names its texture still
    // applies.
    if (k == "texture")
        return true;
    return Fail(error, "unknown sampler state '" + key + "'", true);
}
