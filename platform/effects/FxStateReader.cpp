/*
 * Reads state-object declarations, sampler declarations and pass references to state objects
 * through the shared cursor. Results go into the document's maps by name, and an element of an
 * array is stored as "name[i]". Array sizes are kept in m_StateArrays so later references can be
 * checked against them. Each state block is read entry by entry: ParseValue turns the right-hand
 * side into a Value, and a state-table apply function stores it in the desc or reports where the
 * error belongs. Text that has been consumed is blanked through the cursor.
 */
#include "platform/effects/FxStateReader.h"

#include "platform/effects/FxNumbers.h"

#include <cmath>

namespace
{
// The sizes are compared first, so strings of different lengths are never lowered.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && FxLower(a) == FxLower(b); }
}

FxStateReader::FxStateReader(FxCursor& cursor, FxDocument& doc, FxDeclarationReader& declarations)
    : m_Cursor(cursor), m_Doc(doc), m_Declarations(declarations)
{
}

// Accepts a negated number, a number, a bare identifier (kept in Name), a call such as "float4(1,
// 0, -0.5, true)" or a brace list. Calls and lists keep only their numbers, so that call gives {1,
// 0, -0.5, 1} and the call's own name is dropped. v.At keeps the first token for error placement.
bool FxStateReader::ParseValue(Value& v)
{
    FxCursor& c = m_Cursor;
    v.At = c.Peek();
    // A leading minus applies only to a single number, so "-x" is an error.
    if (c.Accept("-"))
    {
        auto n = FxParseNumber(c.Peek().Text);
        if (!n)
        {
            c.Error(c.Peek(), "number expected");
            return false;
        }
        c.Next();
        v.Numbers.push_back(-*n);
        return true;
    }
    if (c.Peek().Kind == FxTokenKind::Number)
    {
        auto n = FxParseNumber(c.Next().Text);
        if (!n)
        {
            c.Error(v.At, "bad number '" + std::string(v.At.Text) + "'");
            return false;
        }
        v.Numbers.push_back(*n);
        return true;
    }
    bool brace = c.Peek().Text == "{";
    // An identifier followed by "(" is a call: the identifier is skipped and the list is closed by
    // ")".
    if (c.Peek().Kind == FxTokenKind::Identifier && c.Peek(1).Text == "(")
    {
        c.Next();
        brace = false;
    }
    else if (!brace)
    {
        if (c.Peek().Kind != FxTokenKind::Identifier)
        {
            c.Error(c.Peek(), "value expected, found '" + std::string(c.Peek().Text) + "'");
            return false;
        }
        v.Name = std::string(c.Next().Text);
        return true;
    }
    c.Next(); // ( or {
    std::string_view close = brace ? "}" : ")";
    // An empty list gives no numbers. A trailing comma before the closer is allowed, because the
    // condition is checked again. A missing comma ends the loop, and Expect then reports the token
    // found.
    while (!c.AtEnd() && c.Peek().Text != close)
    {
        double sign = c.Accept("-") ? -1.0 : 1.0;
        auto n = FxParseNumber(c.Peek().Text);
        if (!n)
        {
            // true and false are matched without regard to case and count as 1 and 0, and a
            // preceding minus still applies.
            if (EqualsNoCase(c.Peek().Text, "true") || EqualsNoCase(c.Peek().Text, "false"))
                n = EqualsNoCase(c.Peek().Text, "true") ? 1.0 : 0.0;
            else
            {
                c.Error(c.Peek(), "number expected, found '" + std::string(c.Peek().Text) + "'");
                return false;
            }
        }
        c.Next();
        v.Numbers.push_back(sign * *n);
        if (!c.Accept(","))
            break;
    }
    return c.Expect(close);
}

// A value is read only after a comma. Without one, present is false and the call succeeds.
bool FxStateReader::ParseOptionalValue(Value& v, bool& present)
{
    present = m_Cursor.Accept(",");
    return !present || ParseValue(v);
}

// A state block "{ Key [index] = value; ... }" into d, key by key through the
// state table's apply.
template <typename Desc>
bool FxStateReader::ParseStateBlock(Desc& d, Apply<Desc> apply)
{
    FxCursor& c = m_Cursor;
    if (!c.Expect("{"))
        return false;
    // A failed entry is skipped up to its statement end, so one bad entry gives one message and
    // the rest of the block is still read.
    while (!c.AtEnd() && c.Peek().Text != "}" && !c.Full())
        if (!ParseStateEntry(d, apply))
            c.SkipToStatementEnd();
    return c.Expect("}");
}

// One "Key [index] = value;" of a state block.
template <typename Desc>
bool FxStateReader::ParseStateEntry(Desc& d, Apply<Desc> apply)
{
    FxCursor& c = m_Cursor;
    const FxToken key = c.Next();
    if (key.Kind != FxTokenKind::Identifier)
    {
        c.Error(key, "state name expected, found '" + std::string(key.Text) + "'");
        return false;
    }
    // Without brackets the index is 0. The range 0..7 matches the eight render targets of
    // FxBlendDesc.
    int index = 0;
    if (c.Accept("["))
    {
        auto n = FxParseNumber(c.Peek().Text);
        if (!n || *n < 0 || *n > 7)
        {
            c.Error(c.Peek(), "index 0..7 expected");
            return false;
        }
        index = static_cast<int>(*n);
        c.Next();
        if (!c.Expect("]"))
            return false;
    }
    if (!c.Expect("="))
        return false;
    if (c.Peek().Text == "<") // old-style texture reference: nothing to record
        c.SkipGroup("<", ">");
    else
    {
        Value v;
        if (!ParseValue(v))
            return false;
        FxStateError error;
        // The apply function gets the key, the index and the value. On failure, error.AtKey
        // decides whether the message points at the key or at the value.
        if (!apply(d, std::string(key.Text), index, v, error))
        {
            c.Error(error.AtKey ? key : v.At, error.Message);
            return false;
        }
    }
    return c.Expect(";");
}

// One state object, or an array of them: "Kind name[N] = { {...}, {...} };".
// Element i is the object "name[i]"; elements without a block keep the
// defaults.
void FxStateReader::ParseStateObject()
{
    FxCursor& c = m_Cursor;
    // The offset is taken before the kind token, so the blanking at the end covers the whole
    // declaration.
    std::size_t begin = c.Peek().Begin;
    std::string kind(c.Next().Text);
    const FxToken name = c.Next();
    if (name.Kind != FxTokenKind::Identifier)
    {
        c.Error(name, "state object name expected");
        return;
    }
    std::string n(name.Text);
    std::uint32_t elements = 0;
    if (c.Accept("["))
    {
        auto count = FxParseNumber(c.Peek().Text);
        // The size must be a whole number from 1 to kMaxStateArray, so "2.5" fails the comparison
        // with its own cast.
        if (!count || *count < 1 || *count > kMaxStateArray || *count != static_cast<std::uint32_t>(*count))
        {
            c.Error(c.Peek(),
                    "the size of state array '" + n + "' must be a number from 1 to " + std::to_string(kMaxStateArray));
            return;
        }
        elements = static_cast<std::uint32_t>(*count);
        c.Next();
        if (!c.Expect("]"))
            return;
    }
    c.SkipAnnotation();
    if (elements == 0)
    {
        c.Accept("=");
        if (!ParseStateObjectBlock(kind, n))
            return;
    }
    else
    {
        // The size is recorded before any block is read. Elements with no block of their own get
        // no map entry here, and Resolve adds them with defaults.
        m_StateArrays[n] = elements;
        c.Accept("=");
        if (!c.Expect("{"))
            return;
        for (std::uint32_t i = 0; c.Peek().Text != "}"; ++i)
        {
            if (i == elements)
            {
                c.Error(c.Peek(), "state array '" + n + "' has " + std::to_string(elements) + " element" +
                                      (elements == 1 ? "" : "s") + ", more blocks are given");
                return;
            }
            // For "b[2] = { {...}, {...} }" the blocks become "b[0]" and "b[1]". The loop ends
            // after a block with no comma after it, and a third block is rejected above.
            if (!ParseStateObjectBlock(kind, n + "[" + std::to_string(i) + "]") || !c.Accept(","))
                break;
        }
        if (!c.Expect("}"))
            return;
    }
    c.Accept(";");
    c.Blank(begin, c.PrevEnd());
}

// The block of one state object; a name declared again starts from the
// defaults.
bool FxStateReader::ParseStateObjectBlock(const std::string& kind, const std::string& n)
{
    // Any kind other than RasterizerState or BlendState is read as depth-stencil. Assigning the
    // defaults returns the map entry, which the block then fills.
    if (kind == "RasterizerState")
        return ParseStateBlock(m_Doc.Rasterizers[n] = FxRasterizerDesc(), &FxStateTables::ApplyRasterizer);
    if (kind == "BlendState")
    {
        FxBlendDesc& d = m_Doc.Blends[n] = FxBlendDesc();
        const bool ok = ParseStateBlock(d, &FxStateTables::ApplyBlend);
        // Without IndependentBlendEnable, target 0 is copied to targets 1..7, so entries written
        // for those indices are overwritten.
        if (!d.IndependentBlendEnable)
            for (int i = 1; i < 8; ++i)
                d.RenderTarget[i] = d.RenderTarget[0];
        return ok;
    }
    return ParseStateBlock(m_Doc.DepthStencils[n] = FxDepthStencilDesc(), &FxStateTables::ApplyDepthStencil);
}

// Every sampler declaration that gets this far becomes a global of class Sampler, and a desc is
// stored only when a state block follows. Only the annotation and the "= sampler_state { ... }"
// part are blanked, so the declaration itself stays in the HLSL.
void FxStateReader::ParseSampler()
{
    FxCursor& c = m_Cursor;
    const FxToken typeTok = c.Next();
    const FxToken name = c.Next();
    if (name.Kind != FxTokenKind::Identifier)
    {
        c.Error(name, "sampler name expected");
        return;
    }
    FxGlobal g;
    g.Name = std::string(name.Text);
    g.TypeName = std::string(typeTok.Text);
    g.Class = EffectVariableClass::Sampler;
    if (c.Accept("["))
    {
        auto n = FxParseNumber(c.Peek().Text);
        // If the size is not a number, Elements keeps its default. Everything up to "]" is skipped
        // either way.
        if (n)
            g.Elements = FxClampU32(*n);
        while (!c.AtEnd() && c.Peek().Text != "]")
            c.Next();
        c.Expect("]");
    }
    // Each ":" clause is one token plus an optional parenthesised group, such as ": register(s0)".
    while (c.Accept(":"))
    {
        c.Next();
        if (c.Peek().Text == "(")
            c.SkipGroup("(", ")");
    }
    const std::size_t annotationBegin = c.Peek().Begin;
    if (c.Peek().Text == "<")
    {
        c.SkipAnnotation();
        c.Blank(annotationBegin, c.PrevEnd());
    }
    if (g.Elements > 0 && (c.Peek().Text == "=" || c.Peek().Text == "{"))
    {
        c.Error(c.Peek(), "arrays of sampler states with state blocks are not supported (declare one sampler per "
                          "state)");
        return;
    }
    // The offset is taken before "=", so blanking leaves only the name and the ";".
    std::size_t blockBegin = c.Peek().Begin;
    if (c.Accept("="))
    {
        if (c.Peek().Text != "sampler_state")
        {
            c.Error(c.Peek(), "sampler_state expected");
            return;
        }
        c.Next();
    }
    if (c.Peek().Text == "{")
    {
        FxSamplerDesc d;
        if (!ParseStateBlock(d, &FxStateTables::ApplySampler))
            return;
        m_Doc.Samplers[g.Name] = d;
        c.Blank(blockBegin, c.PrevEnd());
    }
    m_Declarations.AddGlobalName(g.Name);
    m_Doc.Globals.push_back(g);
    c.Expect(";");
}

bool FxStateReader::ParseStateName(std::string& out)
{
    FxCursor& c = m_Cursor;
    const FxToken& t = c.Peek();
    // NULL or 0 gives an empty name, which Resolve accepts without lookup.
    if (t.Text == "NULL" || t.Text == "0")
    {
        c.Next();
        out.clear();
        return true;
    }
    if (t.Kind != FxTokenKind::Identifier)
    {
        c.Error(t, "state object name expected");
        return false;
    }
    out = std::string(c.Next().Text);
    if (!c.Accept("["))
        return true;
    // An element of a state array, by a literal index: passes are fixed when
    // the effect is built.
    auto index = FxParseNumber(c.Peek().Text);
    // The index must be a non-negative whole number directly followed by "]".
    if (!index || c.Peek(1).Text != "]" || *index < 0 || *index != std::floor(*index))
    {
        c.Error(c.Peek(), "the index of state array '" + out + "' must be a literal number");
        return false;
    }
    // The index is written back in the same form ParseStateObject uses in its keys, so "B[2]"
    // matches the stored "B[2]".
    out += "[" + std::to_string(FxClampU32(*index)) + "]";
    c.Next();
    c.Next();
    return true;
}

bool FxStateReader::ParseStateReference(const FxToken& call, std::string& name, Kind kind)
{
    switch (kind)
    {
    case Kind::Rasterizer: return Resolve(call, name, m_Doc.Rasterizers, "rasterizer");
    case Kind::Blend: return Resolve(call, name, m_Doc.Blends, "blend");
    default: return Resolve(call, name, m_Doc.DepthStencils, "depth-stencil");
    }
}

template <typename Map>
bool FxStateReader::Resolve(const FxToken& call, std::string& name, Map& declared, const char* kind)
{
    if (!ParseStateName(name))
        return false;
    // An empty name or an already declared one needs no further check.
    if (name.empty() || declared.count(name))
        return true;
    // The part before '[' is looked up as an array. A bare array name is an error, an index at or
    // beyond the size is an error, and an in-range element without an entry is added. Any other
    // unknown name is undeclared.
    const std::size_t bracket = name.find('[');
    auto array = m_StateArrays.find(name.substr(0, bracket));
    if (array != m_StateArrays.end() && bracket == std::string::npos)
        m_Cursor.Error(call, "state array '" + name + "' needs an index");
    else if (array != m_StateArrays.end() &&
             std::stoul(name.substr(bracket + 1)) >= array->second) // ParseStateName wrote the digits
        m_Cursor.Error(call,
                       "index out of range in '" + name + "' (state array of " + std::to_string(array->second) + ")");
    else if (array != m_StateArrays.end())
    {
        declared[name]; // an element without a block of its own: the defaults
        return true;
    }
    else
        m_Cursor.Error(call, std::string("undeclared ") + kind + " state '" + name + "'");
    return false;
}
