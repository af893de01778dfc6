/*
 * Turns one stage's SPIR-V into desktop GLSL 4.50 with the SPIRV-Cross C API, and reflects what
 * the effect needs along the way. Translate parses the module and sets the options. It then builds
 * combined image samplers with texture units, places stage inputs and outputs by semantic, and
 * reflects and where possible flattens each uniform block. Last it generates the GLSL and reads
 * the clip distance count from it. SpirvBindings is passed into each stage's call, and units and
 * varying locations are handed out in the order they are first seen, so a (texture, sampler) pair
 * or a semantic gets the same number in every stage that uses it. Every decoration and name change
 * is made before spvc_compiler_compile, which writes them into the text.
 */
#include "platform/effects/SpirvTranslator.h"

#include "platform/effects/FxPacking.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <spirv_cross/spirv_cross_c.h>
#include <tuple>

namespace
{
struct Context
{
    spvc_context Handle = nullptr;
    std::string LastError;
    Context()
    {
        spvc_context_create(&Handle);
        // The callback stores the latest message in the Context that `this` points to. For that
        // reason copying is deleted.
        spvc_context_set_error_callback(
            Handle, [](void* user, const char* error) { static_cast<Context*>(user)->LastError = error; }, this);
    }
    // Destroying the context also frees the parsed IR, the compiler and the strings allocated in
    // it.
    ~Context() { spvc_context_destroy(Handle); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

EffectBaseType BaseTypeOf(spvc_basetype t)
{
    // Only 32-bit int, uint, bool and float map to a base type. Any other base type, structs
    // included, gives None, which ReflectMember treats as unsupported unless the member is a
    // struct with members.
    switch (t)
    {
    case SPVC_BASETYPE_INT32: return EffectBaseType::Int;
    case SPVC_BASETYPE_UINT32: return EffectBaseType::UInt;
    case SPVC_BASETYPE_BOOLEAN: return EffectBaseType::Bool;
    case SPVC_BASETYPE_FP32: return EffectBaseType::Float;
    default: return EffectBaseType::None;
    }
}

std::vector<spvc_reflected_resource> List(spvc_resources resources, spvc_resource_type type)
{
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, &list, &count);
    // The list is copied into a vector so the caller can iterate it with a range for.
    return std::vector<spvc_reflected_resource>(list, list + count);
}
}

std::pair<std::string, std::uint32_t> SpirvTranslator::SplitSemantic(const std::string& semantic)
{
    std::size_t end = semantic.size();
    // Strips trailing digits as the index: "texcoord3" gives ("TEXCOORD", 3) and "COLOR" gives
    // ("COLOR", 0).
    while (end > 0 && std::isdigit(static_cast<unsigned char>(semantic[end - 1])))
        --end;
    std::uint32_t index = 0;
    for (std::size_t i = end; i < semantic.size(); ++i)
        index = index > 100000000u ? index : index * 10 + static_cast<std::uint32_t>(semantic[i] - '0');
    return {Upper(semantic.substr(0, end)), index};
}

namespace
{
void SetGlslOptions(spvc_compiler compiler)
{
    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(compiler, &options);
    // GLSL 450 for desktop, without Vulkan semantics, so the output is plain OpenGL GLSL.
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 450);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SUPPORT_NONZERO_BASE_INSTANCE, SPVC_FALSE);
    spvc_compiler_install_compiler_options(compiler, options);
}

// Texture + sampler pairs become combined samplers; Load/GetDimensions
// pair with a dummy sampler. Each pair keeps one unit across the stages.
void BindCombinedSamplers(spvc_compiler compiler, SpirvBindings& bindings, SpirvStage& out)
{
    spvc_variable_id dummy = 0;
    // The dummy sampler is made before the pairs are built, so an image used without a sampler, as
    // in Load or GetDimensions, is paired with it.
    spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy);
    spvc_compiler_build_combined_image_samplers(compiler);
    const spvc_combined_image_sampler* combined = nullptr;
    size_t combinedCount = 0;
    spvc_compiler_get_combined_image_samplers(compiler, &combined, &combinedCount);
    for (size_t i = 0; i < combinedCount; ++i)
    {
        SpirvSampler s;
        s.Texture = spvc_compiler_get_name(compiler, combined[i].image_id);
        // A pair with the dummy sampler keeps an empty Sampler name.
        if (combined[i].sampler_id != dummy)
            s.Sampler = spvc_compiler_get_name(compiler, combined[i].sampler_id);
        auto key = std::make_pair(s.Texture, s.Sampler);
        auto it = bindings.TextureUnits.find(key);
        // A new pair takes the count of pairs so far as its unit: the first pair gets 0 and the
        // next gets 1. A pair already in the table keeps its unit.
        if (it == bindings.TextureUnits.end())
            it = bindings.TextureUnits.emplace(key, static_cast<int>(bindings.TextureUnits.size())).first;
        s.Unit = it->second;
        // The unit becomes the combined sampler's binding in the generated GLSL.
        spvc_compiler_set_decoration(compiler, combined[i].combined_id, SpvDecorationBinding,
                                     static_cast<unsigned>(s.Unit));
        out.Samplers.push_back(s);
    }
}

// Varyings link by semantic (a stage's output reaches the next stage's
// input of the same semantic), not by the declaration order glslang
// numbers them in.
void PlaceVarying(spvc_compiler compiler, const spvc_reflected_resource& r, SpirvBindings& bindings)
{
    const char* sem = spvc_compiler_get_decoration_string(compiler, r.id, SpvDecorationUserSemantic);
    // A resource with no semantic keeps the location glslang gave it.
    if (!sem || !*sem)
        return;
    auto [name, index] = SpirvTranslator::SplitSemantic(sem);
    // The key joins the normalised name and the index, so "texcoord" and "TEXCOORD0" both give
    // "TEXCOORD0".
    std::string key = name + std::to_string(index);
    auto it = bindings.Varyings.find(key);
    if (it == bindings.Varyings.end())
        it = bindings.Varyings.emplace(key, static_cast<int>(bindings.Varyings.size())).first;
    spvc_compiler_set_decoration(compiler, r.id, SpvDecorationLocation, static_cast<unsigned>(it->second));
}

// A vertex shader input of a user semantic. Locations depend on the pass's
// whole input signature: the program binds them by name when it is linked.
void NameVertexInput(spvc_compiler compiler, const spvc_reflected_resource& r, SpirvStage& out)
{
    const char* sem = spvc_compiler_get_decoration_string(compiler, r.id, SpvDecorationUserSemantic);
    // System-value semantics, those whose first three characters are "SV_" in any case, are left
    // alone.
    if (!sem || !*sem || Upper(std::string(sem, std::min<std::size_t>(std::strlen(sem), 3))) == "SV_")
        return;
    SpirvVertexInput in;
    std::tie(in.Semantic, in.Index) = SpirvTranslator::SplitSemantic(sem);
    spvc_type type = spvc_compiler_get_type_handle(compiler, r.type_id);
    // Count is the number of columns times a single array size: a float4x4 takes 4 locations, and
    // a float4 array of 2 takes 2.
    in.Count = std::max(1u, spvc_type_get_columns(type));
    if (spvc_type_get_num_array_dimensions(type) == 1)
        in.Count *= std::max(1u, spvc_type_get_array_dimension(type, 0));
    // For example "twIn_TEXCOORD0".
    in.Name = "twIn_" + in.Semantic + std::to_string(in.Index);
    spvc_compiler_set_name(compiler, r.id, in.Name.c_str());
    // Removing the location leaves the attribute without a layout location in the GLSL.
    spvc_compiler_unset_decoration(compiler, r.id, SpvDecorationLocation);
    out.VertexInputs.push_back(in);
}

void PlaceStageInterface(spvc_compiler compiler, spvc_resources resources, FxStage stage, SpirvBindings& bindings,
                         SpirvStage& out)
{
    for (const spvc_reflected_resource& r : List(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT))
    {
        if (stage == FxStage::Vertex)
            NameVertexInput(compiler, r, out);
        else
            PlaceVarying(compiler, r, bindings);
    }
    // Outputs of the pixel stage are not placed.
    if (stage != FxStage::Pixel)
        for (const spvc_reflected_resource& r : List(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT))
            PlaceVarying(compiler, r, bindings);
}

// Member i of a struct type (the uniform block's, or a struct in it).
// Each member takes one of budget: structs of structs expand.
SpirvMember ReflectMember(spvc_compiler compiler, spvc_type_id structType, spvc_type type, unsigned i, int depth,
                          std::size_t& budget)
{
    // Each member uses one unit of budget, and the count does not go below 0. The budget is shared
    // by reference across the whole block, so it bounds the total number of members at every
    // depth.
    budget = budget == 0 ? 0 : budget - 1;
    SpirvMember m;
    m.Name = spvc_compiler_get_member_name(compiler, structType, i);
    spvc_type mt = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(type, i));
    unsigned offset = 0;
    spvc_compiler_type_struct_member_offset(compiler, type, i, &offset);
    m.Offset = offset;
    m.Type = BaseTypeOf(spvc_type_get_basetype(mt));
    // As deep as the effect's own struct variables go.
    bool complete = true;
    // Struct members are expanded only while depth + 1 stays below FxPacking::kMaxDepth.
    if (spvc_type_get_basetype(mt) == SPVC_BASETYPE_STRUCT && depth + 1 < FxPacking::kMaxDepth)
        for (unsigned k = 0; k < spvc_type_get_num_member_types(mt); ++k)
        {
            // When the budget runs out partway, the struct is marked incomplete and so
            // unsupported.
            if (budget == 0)
            {
                complete = false;
                break;
            }
            m.Members.push_back(ReflectMember(compiler, spvc_type_get_base_type_id(mt), mt, k, depth + 1, budget));
        }
    // A member is supported when it is complete, has a known base type or members of its own, has
    // at most one array dimension, and all its members are supported.
    m.Supported = complete && (m.Type != EffectBaseType::None || !m.Members.empty()) &&
                  spvc_type_get_num_array_dimensions(mt) <= 1 &&
                  std::all_of(m.Members.begin(), m.Members.end(), [](const SpirvMember& x) { return x.Supported; });
    m.VecSize = spvc_type_get_vector_size(mt);
    m.Columns = spvc_type_get_columns(mt);
    if (spvc_type_get_num_array_dimensions(mt) == 1)
    {
        m.ArraySize = spvc_type_get_array_dimension(mt, 0);
        unsigned stride = 0;
        spvc_compiler_type_struct_member_array_stride(compiler, type, i, &stride);
        m.ArrayStride = stride;
    }
    if (m.Columns > 1)
    {
        unsigned stride = 0;
        spvc_compiler_type_struct_member_matrix_stride(compiler, type, i, &stride);
        m.MatrixStride = stride;
        // Matrix stride and row-major layout are read only for matrices, that is members with more
        // than one column.
        m.RowMajor = spvc_compiler_has_member_decoration(compiler, structType, i, SpvDecorationRowMajor) != SPVC_FALSE;
    }
    return m;
}

bool AllFloat(const SpirvMember& m)
{
    // A struct counts as all float when every nested member is a supported float.
    if (!m.Members.empty())
        return m.Supported && std::all_of(m.Members.begin(), m.Members.end(), AllFloat);
    return m.Supported && m.Type == EffectBaseType::Float;
}

// A uniform block's members, its active ranges, and a flattened uniform
// array where SPIRV-Cross can make one. blockIndex: the stage's blocks so far.
SpirvBlock ReflectBlock(spvc_compiler compiler, const spvc_reflected_resource& r, FxStage stage, std::size_t blockIndex)
{
    SpirvBlock block;
    spvc_type type = spvc_compiler_get_type_handle(compiler, r.base_type_id);
    size_t size = 0;
    spvc_compiler_get_declared_struct_size(compiler, type, &size);
    block.Size = static_cast<std::uint32_t>(size);
    unsigned count = spvc_type_get_num_member_types(type);
    // One budget of FxPacking::kMaxSize members covers the whole block.
    std::size_t budget = FxPacking::kMaxSize;
    for (unsigned i = 0; i < count; ++i)
        block.Members.push_back(ReflectMember(compiler, r.base_type_id, type, i, 0, budget));
    // cbuffers join the globals, so there is one block: binding 0.
    spvc_compiler_set_decoration(compiler, r.id, SpvDecorationBinding, 0);
    // SPIRV-Cross flattens only blocks of one base type; ints and bools
    // keep the buffer.
    block.Flattened = !block.Members.empty() && std::all_of(block.Members.begin(), block.Members.end(), AllFloat);
    const spvc_buffer_range* ranges = nullptr;
    size_t rangeCount = 0;
    // When the active ranges cannot be queried, the whole block [0, Size) counts as read.
    if (spvc_compiler_get_active_buffer_ranges(compiler, r.id, &ranges, &rangeCount) == SPVC_SUCCESS)
        for (size_t k = 0; k < rangeCount; ++k)
            block.ActiveRanges.emplace_back(static_cast<std::uint32_t>(ranges[k].offset),
                                            static_cast<std::uint32_t>(ranges[k].offset + ranges[k].range));
    else
        block.ActiveRanges.emplace_back(0u, block.Size);
    if (block.Flattened)
    {
        static const char* names[] = {"twGlobalsVS", "twGlobalsGS", "twGlobalsPS"};
        // The name comes from the stage's enum value. Only a block after the stage's first gets
        // its index appended, for example a "1" on the second block.
        block.UniformName =
            names[static_cast<int>(stage)] + (blockIndex == 0 ? std::string() : std::to_string(blockIndex));
        spvc_compiler_set_name(compiler, r.base_type_id, block.UniformName.c_str());
        // Flattened stays true only if SPIRV-Cross actually flattened the block.
        block.Flattened = spvc_compiler_flatten_buffer_block(compiler, r.id) == SPVC_SUCCESS;
    }
    return block;
}

// Clip distances written by this stage; GL clips only against the ones enabled.
std::uint32_t ClipDistancesWritten(const std::string& glsl, FxStage stage)
{
    if (stage == FxStage::Pixel)
        return 0;
    // Tries the declaration with "out" first and then the one without, and reads the array size
    // that follows: "out float gl_ClipDistance[2]" gives 2. With no declaration the result is 0.
    for (const char* decl : {"out float gl_ClipDistance[", "float gl_ClipDistance["})
    {
        std::size_t at = glsl.find(decl);
        if (at != std::string::npos)
            return static_cast<std::uint32_t>(std::strtoul(glsl.c_str() + at + std::strlen(decl), nullptr, 10));
    }
    return 0;
}
}

bool SpirvTranslator::Translate(const std::vector<std::uint32_t>& spirv, FxStage stage, const FxStagePlace& place,
                                SpirvBindings& bindings, SpirvStage& out, std::string& errors)
{
    Context ctx;
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    // Each failure adds the shader's place, the step that failed and SPIRV-Cross's last message to
    // errors.
    auto fail = [&](const char* what)
    {
        errors += place.Error(std::string(what) + ": " + ctx.LastError);
        return false;
    };
    if (spvc_context_parse_spirv(ctx.Handle, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS)
        return fail("SPIR-V parse");
    // The compiler takes ownership of the parsed IR.
    if (spvc_context_create_compiler(ctx.Handle, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) !=
        SPVC_SUCCESS)
        return fail("SPIR-V cross-compiler");
    SetGlslOptions(compiler);
    // Combined samplers are built before resources are reflected and before the GLSL is generated.
    BindCombinedSamplers(compiler, bindings, out);

    spvc_resources resources = nullptr;
    if (spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS)
        return fail("SPIR-V reflection");
    PlaceStageInterface(compiler, resources, stage, bindings, out);
    for (const spvc_reflected_resource& r : List(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER))
        out.Blocks.push_back(ReflectBlock(compiler, r, stage, out.Blocks.size()));

    const char* glsl = nullptr;
    if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS)
        return fail("GLSL generation");
    // The GLSL is copied into out, because the returned string belongs to the context, which is
    // destroyed on return.
    out.Glsl = glsl;
    out.ClipDistances = ClipDistancesWritten(out.Glsl, stage);
    return true;
}
