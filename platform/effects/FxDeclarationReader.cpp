/*
 * Turns token ranges of an effect file into the document's records. ReadDeclaration adds global
 * variables to doc.Globals with their class, shape, members, array size, semantic and numeric
 * initializer. ReadFields splits parameter or struct field lists into FxField entries, and
 * RecordFunction files a signature under its name in doc.Functions. While reading declarations it
 * also blanks in doc.Hlsl what the HLSL compiler must not see: string and untyped texture
 * declarations, register and packoffset bindings, and annotations. Struct globals need doc.Structs
 * to already hold their fields, which StructMembers expands recursively within a depth and member
 * budget.
 */
#include "platform/effects/FxDeclarationReader.h"

#include "platform/effects/FxNumbers.h"
#include "platform/effects/FxPacking.h"

#include <algorithm>
#include <cstring>

// Numeric type names: float, float3, float4x4, int2, uint, bool, half, matrix...
bool FxDeclarationReader::ClassifyNumeric(std::string_view type, FxGlobal& g)
{
    static constexpr std::pair<const char*, EffectBaseType> bases[] = {
        {"float", EffectBaseType::Float},      {"half", EffectBaseType::Float},       {"double", EffectBaseType::Float},
        {"min16float", EffectBaseType::Float}, {"min10float", EffectBaseType::Float}, {"int", EffectBaseType::Int},
        {"min16int", EffectBaseType::Int},     {"uint", EffectBaseType::UInt},        {"dword", EffectBaseType::UInt},
        {"min16uint", EffectBaseType::UInt},   {"bool", EffectBaseType::Bool},
    };
    // The bare names "matrix" and "vector" stand for float4x4 and float4.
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
    // The first base whose name starts the type decides. The rest must be empty, one digit from 1
    // to 4, or "RxC" with both digits from 1 to 4, else false. "float4x3" gives 4 rows and 3
    // columns, while "integer" matches "int" and fails on "eger". Base is written even when false
    // is returned.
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

namespace
{
// Exact, case-sensitive match against the list.
bool IsTextureType(std::string_view type)
{
    static constexpr const char* names[] = {"Texture1D",        "Texture1DArray",   "Texture2D", "Texture2DArray",
                                            "Texture2DMS",      "Texture2DMSArray", "Texture3D", "TextureCube",
                                            "TextureCubeArray", "Buffer",           "texture",   "Texture"};
    for (const char* n : names)
        if (type == n)
            return true;
    return false;
}
}

FxDeclarationReader::FxDeclarationReader(std::string_view source, const std::vector<FxToken>& tokens,
                                         const std::string& fileName, FxDocument& doc)
    : m_Source(source), m_Tokens(tokens), m_FileName(fileName), m_Doc(doc)
{
}

bool FxDeclarationReader::IsSamplerType(std::string_view type)
{
    return type == "SamplerState" || type == "SamplerComparisonState" || type == "sampler" || type == "sampler2D" ||
           type == "samplerCUBE";
}

// True only for a name not seen before.
bool FxDeclarationReader::AddGlobalName(const std::string& name) { return m_GlobalNames.insert(name).second; }

// Index just past the bracketed group starting at token i, within [i, end).
std::size_t FxDeclarationReader::SkipGroupIn(std::size_t i, std::size_t end, std::string_view open,
                                             std::string_view close) const
{
    // Token i should be the open token; if it is not, i+1 is returned. When the group is not
    // closed before end, end is returned.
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

std::string FxDeclarationReader::ReadDeclaration(std::size_t begin, std::size_t end)
{
    static constexpr const char* modifiers[] = {"uniform", "extern", "shared", "row_major", "column_major",
                                                "const",   "snorm",  "unorm",  "precise",   "volatile"};
    // Any number of modifiers, in any order, come before the type.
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
    // Anything else is not a variable declaration: nothing is recorded and no message is given.
    if (i >= end || m_Tokens[i].Kind != FxTokenKind::Identifier)
        return {};
    std::string typeName(m_Tokens[i].Text);
    ++i;
    // The template arguments are skipped, so the type stays "Texture2D" for "Texture2D<float4>".
    if (i < end && m_Tokens[i].Text == "<") // template arguments: Texture2D<float4>
    {
        i = SkipGroupIn(i, end, "<", ">");
    }
    // Strings and untyped textures are the effect's alone (a tool's notes,
    // a texture no shader model 4 shader samples): the HLSL compiler never
    // sees them.
    if (typeName == "string" || typeName == "texture" || typeName == "Texture")
        FxBlankOut(m_Doc.Hlsl, m_Tokens[begin].Begin,
                   m_Tokens[end].Text == ";" ? m_Tokens[end].End : m_Tokens[end - 1].End);
    // Blanked string and texture declarations are still recorded below. The blank range reaches
    // the ';' at index end when there is one, so m_Tokens[end] must exist.
    FxGlobal proto;
    proto.TypeName = typeName;
    if (!ClassifyNumeric(typeName, proto))
    {
        if (IsTextureType(typeName))
            proto.Class = EffectVariableClass::Texture;
        else if (IsSamplerType(typeName))
            proto.Class = EffectVariableClass::Sampler;
        else
        {
            // Members expand structs in structs: bounded, so that no file
            // makes them grow past what a constant buffer holds.
            std::size_t budget = FxPacking::kMaxSize / 4;
            // The budget starts at kMaxSize/4 and pays one unit per member at any depth. A
            // declaration whose expansion uses up the whole budget is refused.
            const bool isStruct = StructMembers(typeName, proto.Members, 0, budget);
            if (budget == 0)
                return "struct '" + typeName + "' is too large";
            // A type that is not numeric, texture, sampler or an expandable struct becomes Other
            // with no members.
            proto.Class = isStruct ? EffectVariableClass::Struct : EffectVariableClass::Other;
            if (!isStruct)
                proto.Members.clear();
        }
    }
    while (i < end)
    {
        // A non-identifier where a name belongs ends reading with no message; declarators already
        // read stay recorded.
        if (m_Tokens[i].Kind != FxTokenKind::Identifier)
            return {};
        // Each declarator gets its own copy of the type's classification. Once its parts are read,
        // it is refused when Elements times Rows*Columns exceeds 16384 (float4 a[4097] gives
        // 16388). It is recorded only if its name is new; a repeat is dropped with no message.
        FxGlobal g = proto;
        g.Name = std::string(m_Tokens[i].Text);
        ++i;
        // A '(' after the name means a function, so nothing of this declarator is recorded.
        if (i < end && m_Tokens[i].Text == "(")
            return {}; // a function declaration
        if (i < end && m_Tokens[i].Text == "[")
        {
            ++i;
            if (i < end)
            {
                // Only a number above zero sets Elements; anything else leaves the count from
                // proto. The rest, up to the ']', is skipped.
                auto n = FxParseNumber(m_Tokens[i].Text);
                if (n && *n > 0)
                    g.Elements = FxClampU32(*n);
            }
            while (i < end && m_Tokens[i].Text != "]")
                ++i;
            ++i;
        }
        // Each ':' starts either a parenthesised binding, blanked together with its colon, or a
        // semantic; when there are several semantics, the last one holds.
        while (i < end && m_Tokens[i].Text == ":")
        {
            const std::size_t colon = i;
            ++i;
            if (i >= end)
                break;
            std::string_view s = m_Tokens[i].Text;
            ++i;
            if (i < end && m_Tokens[i].Text == "(") // register(...) / packoffset(...)
            {
                // cbuffers join one block of globals, where a cbuffer's own
                // offsets and registers would overlap other variables: the
                // effect places every variable and resource itself.
                i = SkipGroupIn(i, end, "(", ")");
                FxBlankOut(m_Doc.Hlsl, m_Tokens[colon].Begin, m_Tokens[i - 1].End);
            }
            else
                g.Semantic = std::string(s);
        }
        if (i < end && m_Tokens[i].Text == "<")
        {
            // Annotations are the effect's (the compiler drops them): blanked,
            // so that a tool's notes in any form cannot stop the compile.
            const std::size_t open = i;
            i = SkipGroupIn(i, end, "<", ">");
            FxBlankOut(m_Doc.Hlsl, m_Tokens[open].Begin, m_Tokens[i - 1].End);
        }
        if (i < end && m_Tokens[i].Text == "=")
        {
            ++i;
            int depth = 0;
            double sign = 1.0;
            // Stops at a ',' outside parentheses and braces, where the next declarator begins. A
            // '-' negates only the next number: "= {1, -2, true}" gives 1, -2, 1. Names and other
            // tokens are passed over.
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
                    if (auto n = FxParseNumber(t.Text))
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
        if (static_cast<std::uint64_t>(g.Elements) * std::max(1u, g.Rows * g.Columns) > 16384 ||
            (g.Class == EffectVariableClass::Struct && FxPacking::Size(g) > FxPacking::kMaxSize))
            return (g.Elements ? "array '" : "variable '") + g.Name + "' is too large";
        // The first declaration of a name holds.
        if (AddGlobalName(g.Name))
            m_Doc.Globals.push_back(g);
        // A ',' continues with another declarator of the same type.
        if (i >= end || m_Tokens[i].Text != ",")
            break;
        ++i;
    }
    return {};
}

bool FxDeclarationReader::StructMembers(const std::string& type, std::vector<FxGlobal>& members, int depth,
                                        std::size_t& budget) const
{
    auto s = m_Doc.Structs.find(type);
    // Fails for unknown or empty structs and once nesting reaches kMaxDepth; a global's own struct
    // is read at depth 0.
    if (s == m_Doc.Structs.end() || s->second.empty() || depth + 1 >= FxPacking::kMaxDepth)
        return false;
    for (const FxField& f : s->second)
    {
        // Every member, nested or not, costs one unit of the shared budget, so a struct used
        // several times inside others is counted each time.
        if (budget == 0)
            return false;
        --budget;
        FxGlobal m;
        m.Name = f.Name;
        m.TypeName = f.Type;
        m.Elements = f.ArraySize;
        m.RowMajor = f.RowMajor;
        // A member that is not numeric must itself be an expandable struct; a texture or sampler
        // member makes the whole struct fail.
        if (!ClassifyNumeric(f.Type, m))
        {
            if (!StructMembers(f.Type, m.Members, depth + 1, budget))
                return false;
            m.Class = EffectVariableClass::Struct;
        }
        members.push_back(std::move(m));
    }
    // FxPacking::Place receives the finished member list of this level.
    FxPacking::Place(members);
    return true;
}

// Fields "[modifiers] type name [N] [: semantic]" between begin and end,
// separated by sep.
std::vector<FxField> FxDeclarationReader::ReadFields(std::size_t begin, std::size_t end, std::string_view sep) const
{
    std::vector<FxField> fields;
    std::size_t i = begin;
    while (i < end)
    {
        FxField f;
        std::vector<std::string_view> words;
        std::size_t j = i;
        int depth = 0;
        // Splits at sep only outside (), <> and [], so "Texture2D<float4> t" or "float a[2]" stays
        // one field.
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
        // Leading keywords set flags: out and inout set Out, out clears In, uniform sets Uniform,
        // and row_major or column_major fixes the majorness. The first other token is the type.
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
                t == "nointerpolation" || t == "noperspective" || t == "centroid" || t == "sample" || t == "precise" ||
                t == "point" || t == "line" || t == "triangle" || t == "lineadj" || t == "triangleadj" ||
                t == "row_major" || t == "column_major")
                continue;
            break;
        }
        // A field made only of keywords has no type and is skipped.
        if (k < j)
        {
            const std::size_t textBegin = m_Tokens[i].Begin;
            // Text runs from the field's first keyword to its last token. TypeAt and SemanticAt
            // are offsets into this text, which EntryPointWrapper uses to rewrite the declaration.
            f.Text = std::string(m_Source.substr(textBegin, m_Tokens[j - 1].End - textBegin));
            f.TypeAt = m_Tokens[k].Begin - textBegin;
            // Without an explicit keyword, the majorness comes from the type token's PackRowMajor.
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
            // The size is taken only when the token after '[' parses as a number; the rest, up to
            // the ']', is skipped either way.
            if (k + 1 < j && m_Tokens[k].Text == "[")
            {
                if (auto n = FxParseNumber(m_Tokens[k + 1].Text))
                    f.ArraySize = FxClampU32(*n);
                while (k < j && m_Tokens[k].Text != "]")
                    ++k;
                ++k;
            }
            if (k + 1 < j && m_Tokens[k].Text == ":")
            {
                f.Semantic = std::string(m_Tokens[k + 1].Text);
                f.SemanticAt = m_Tokens[k + 1].Begin - textBegin;
            }
            // A field with no name after its type is dropped.
            if (!f.Name.empty())
                fields.push_back(f);
        }
        // j is the separator or end, so j + 1 steps over the separator.
        i = j + 1;
    }
    return fields;
}

void FxDeclarationReader::RecordFunction(std::size_t begin, std::size_t end, const std::string& attributes)
{
    for (std::size_t i = begin; i + 1 < end; ++i)
    {
        // The first identifier followed by '(' is taken as the function's name, and the text
        // before it, modifiers included, as its return type.
        if (m_Tokens[i].Kind == FxTokenKind::Identifier && m_Tokens[i + 1].Text == "(")
        {
            std::size_t open = i + 1;
            std::size_t close = SkipGroupIn(open, end, "(", ")");
            FxFunction f;
            f.Params = ReadFields(open + 1, close - 1, ",");
            if (i > begin)
                f.ReturnType =
                    std::string(m_Source.substr(m_Tokens[begin].Begin, m_Tokens[i - 1].End - m_Tokens[begin].Begin));
            // The function's semantic is the token after a ':' that follows the closing
            // parenthesis.
            if (close + 1 < end && m_Tokens[close].Text == ":")
                f.Semantic = std::string(m_Tokens[close + 1].Text);
            f.Attributes = attributes;
            f.Line = m_Tokens[i].Line;
            f.File = m_Tokens[i].File.empty() ? m_FileName : std::string(m_Tokens[i].File);
            // Overloads of one name are appended in the order they are read, under that name.
            m_Doc.Functions[std::string(m_Tokens[i].Text)].push_back(std::move(f));
            return;
        }
    }
}
