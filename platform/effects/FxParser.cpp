/*
 * Parses a preprocessed effect file into an FxDocument by recursive descent over FxLexer tokens.
 * Run dispatches each top-level construct on its first token: techniques, state objects, sampler
 * state blocks, shader objects and cbuffer wrappers are recorded in the document and blanked out
 * of its Hlsl copy, while variables, structs and functions go to FxDeclarationReader and stay in
 * place. Shader objects and state arrays are kept in maps as they are met, so a pass can name only
 * those declared above it. Errors are appended as file(line) lines, twenty at most, and any error
 * makes Parse return false.
 */
#include "platform/effects/FxParser.h"

#include "platform/effects/FxDeclarationReader.h"
#include "platform/effects/FxLexer.h"
#include "platform/effects/FxNumbers.h"
#include "platform/effects/FxStateTables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// Lengths are compared first, so strings of different size are never lowered; used for true and
// false in value lists.
bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && FxLower(a) == FxLower(b); }

class Parser
{
public:
    // m_Declarations is the last member, so the members it keeps references to are initialised
    // before it is built. m_Source and every token view the caller's string, which Parse keeps
    // alive for the whole run.
    Parser(const std::string& source, const std::string& fileName, FxDocument& doc, std::string& errors)
        : m_Source(source),
          m_Tokens(FxLexer::Tokenize(source)),
          m_FileName(fileName),
          m_Doc(doc),
          m_Errors(errors),
          m_Declarations(m_Source, m_Tokens, m_FileName, m_Doc)
    {
        // Hlsl starts as an exact copy, so token byte offsets index it directly, and blanking
        // keeps every other byte in place.
        m_Doc.Hlsl = source;
    }

    bool Run()
    {
        // Each round reads one construct; the error cap also ends the loop, so a badly broken file
        // stops after twenty messages.
        while (!AtEnd() && m_ErrorCount < kMaxErrors)
        {
            const std::size_t start = m_Pos;
            const int errorsBefore = m_ErrorCount;
            ParseTopLevel();
            // After an error, go on with the next construct: every fault of
            // the file is reported, not only the first.
            if (m_ErrorCount > errorsBefore)
                Resync(start);
        }
        // m_Failed is set only by Error, so a file with no reported error succeeds even where
        // constructs such as static declarations were skipped.
        return !m_Failed;
    }

private:
    // Cap on reported errors; reaching it also stops Run.
    static constexpr int kMaxErrors = 20;
    // Largest element count of a state-object array.
    static constexpr std::uint32_t kMaxStateArray = 4096;

    void ParseTopLevel()
    {
        const FxToken& t = Peek();
        std::string_view w = t.Text;
        if (t.Text == "[") // attributes before a function
        {
            // Attributes are kept as their source text plus a space and the method returns without
            // clearing them, so several groups such as [maxvertexcount(3)] [instance(2)] reach the
            // declaration after them.
            std::size_t first = m_Pos;
            SkipGroup("[", "]");
            if (m_Pos > first)
                m_Attributes +=
                    std::string(m_Source.substr(m_Tokens[first].Begin, PrevEnd() - m_Tokens[first].Begin)) + " ";
            return;
        }
        // Tokens that are not identifiers at top level, such as a stray ';', are skipped as a
        // statement.
        if (t.Kind != FxTokenKind::Identifier)
            SkipStatement();
        else if (w == "technique" || w == "technique10" || w == "technique11")
            ParseTechnique();
        else if (w == "fxgroup")
            Error(t, "'fxgroup' is not supported (write its techniques at the top level)");
        else if (w == "RasterizerState" || w == "BlendState" || w == "DepthStencilState")
            ParseStateObject();
        else if (FxDeclarationReader::IsSamplerType(w))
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
        // Every construct other than an attribute group consumes the collected attributes, so they
        // never attach to a later function.
        m_Attributes.clear();
    }

    // Skips, without messages, the statement or block that starts at token
    // start; it always moves past start.
    void Resync(std::size_t start)
    {
        // Rewinding to the construct's start, rather than going on from where the error was met,
        // lets the brace count start at the outermost level.
        m_Pos = start;
        m_Attributes.clear();
        int depth = 0;
        // The construct ends at a ';' outside any bracket, or at the '}' closing its outermost
        // brace with an optional ';' after it; a closing ')' or ']' never ends it. Example:
        // technique T { pass P { X(); } }; is skipped through its final ';'.
        while (!AtEnd())
        {
            std::string_view t = Next().Text;
            if (t == "{" || t == "(" || t == "[")
                ++depth;
            else if ((t == "}" || t == ")" || t == "]") && depth > 0 && --depth == 0 && t == "}")
            {
                Accept(";");
                return;
            }
            else if (t == ";" && depth == 0)
                return;
        }
    }

    // Skips to the end of the statement in a block: past its ';', or up to
    // the '}' that closes the block.
    void SkipToStatementEnd()
    {
        int depth = 0;
        while (!AtEnd())
        {
            std::string_view t = Peek().Text;
            // A '}' at depth 0 belongs to the enclosing block and is left for its Expect.
            if (depth == 0 && t == "}")
                return;
            Next();
            if (t == "{" || t == "(")
                ++depth;
            else if ((t == "}" || t == ")") && depth > 0)
                --depth;
            else if (t == ";" && depth == 0)
                return;
        }
    }
    const FxToken& Peek(std::size_t k = 0) const
    {
        // Lookahead past the end stops at the final End token, so callers never index out of
        // range.
        std::size_t i = std::min(m_Pos + k, m_Tokens.size() - 1);
        return m_Tokens[i];
    }
    const FxToken& Next()
    {
        const FxToken& t = Peek();
        // Next never moves past the End token, so loops calling it at end of file stay there and
        // AtEnd stops them.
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
        // Appended, not "'" + std::string(...): GCC 12 warns falsely of an
        // overlapping copy (-Wrestrict) for a literal before a temporary.
        std::string message = "'";
        message.append(text).append("' expected, found '").append(Peek().Text).append("'");
        Error(Peek(), message);
        return false;
    }
    void Error(const FxToken& at, const std::string& message)
    {
        // What is still open at the end of the file is one fault, not one
        // per enclosing block.
        if (m_ErrorCount >= kMaxErrors || (at.Kind == FxTokenKind::End && m_EndReported))
            return;
        m_EndReported = m_EndReported || at.Kind == FxTokenKind::End;
        m_Failed = true;
        // A #line file name on the token wins over the parsed file's name, so messages point into
        // includes.
        std::string file = at.File.empty() ? m_FileName : std::string(at.File);
        m_Errors += file + "(" + std::to_string(at.Line) + "): error: " + message + "\n";
        // The twentieth message is followed by one line saying the rest is not read; later calls
        // return at the check above.
        if (++m_ErrorCount == kMaxErrors)
            m_Errors += file + "(" + std::to_string(at.Line) + "): error: " + std::to_string(kMaxErrors) +
                        " errors, the rest of the file is not read\n";
    }
    void Blank(std::size_t begin, std::size_t end)
    {
        // Newlines are kept so that line numbers the shader compiler reports on Hlsl match the
        // effect file.
        for (std::size_t i = begin; i < end && i < m_Doc.Hlsl.size(); ++i)
            if (m_Doc.Hlsl[i] != '\n')
                m_Doc.Hlsl[i] = ' ';
    }
    // End of the last consumed token; together with a saved Begin it gives the exact byte span of
    // a construct to blank.
    std::size_t PrevEnd() const { return m_Pos == 0 ? 0 : m_Tokens[m_Pos - 1].End; }

    // Skips a balanced group starting at the current open token.
    void SkipGroup(std::string_view open, std::string_view close)
    {
        // Only tokens equal to open or close change the depth, so other bracket kinds inside are
        // ignored; if the current token is not open, one token is consumed and the loop ends.
        int depth = 0;
        do
        {
            const FxToken& t = Next();
            // At end of file the group is reported unclosed and the caller goes on from the End
            // token.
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
        // Ends after a ';', or after a braced block and an optional ';'; parenthesised groups are
        // skipped whole, so a ';' or '{' inside them does not end the statement.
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
    struct Value : FxStateValue
    {
        // First token of the value, so state-table errors can point at it.
        FxToken At;
    };

    bool ParseValue(Value& v)
    {
        // Accepted forms: -number, number, identifier, Name(list) and {list}; the number forms and
        // lists fill Numbers, a bare identifier fills Name.
        v.At = Peek();
        if (Accept("-"))
        {
            auto n = FxParseNumber(Peek().Text);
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
            auto n = FxParseNumber(Next().Text);
            if (!n)
            {
                Error(v.At, "bad number '" + std::string(v.At.Text) + "'");
                return false;
            }
            v.Numbers.push_back(*n);
            return true;
        }
        bool brace = Peek().Text == "{";
        // A call such as float4(0, 0.5, 1, 1) drops its name and reads the list inside its
        // parentheses: Numbers becomes 0, 0.5, 1, 1.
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
            // Each list item may be negated; true and false in any case stand for 1 and 0 there,
            // while a bare TRUE outside a list stays a Name for the state table.
            double sign = Accept("-") ? -1.0 : 1.0;
            auto n = FxParseNumber(Peek().Text);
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
            // A missing comma ends the list, and a comma just before the closer is allowed: {1,
            // 2,} reads 1 and 2.
            if (!Accept(","))
                break;
        }
        return Expect(close);
    }

    // A state block "{ Key [index] = value; ... }" into d, key by key
    // through the state table's apply.
    template <typename Desc>
    bool ParseStateBlock(Desc& d, bool (*apply)(Desc&, const std::string&, int, const FxStateValue&, FxStateError&))
    {
        if (!Expect("{"))
            return false;
        // A bad entry is skipped to its ';' or the block's '}', so later entries still apply and
        // their errors are still reported.
        while (!AtEnd() && Peek().Text != "}" && m_ErrorCount < kMaxErrors)
            if (!ParseStateEntry(d, apply))
                SkipToStatementEnd();
        return Expect("}");
    }

    // One "Key [index] = value;" of a state block.
    template <typename Desc>
    bool ParseStateEntry(Desc& d, bool (*apply)(Desc&, const std::string&, int, const FxStateValue&, FxStateError&))
    {
        const FxToken key = Next();
        if (key.Kind != FxTokenKind::Identifier)
        {
            Error(key, "state name expected, found '" + std::string(key.Text) + "'");
            return false;
        }
        // Index of a per-target entry such as BlendEnable[2]; 0 when none is written.
        int index = 0;
        if (Accept("["))
        {
            auto n = FxParseNumber(Peek().Text);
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
            if (!ParseValue(v))
                return false;
            FxStateError error;
            // apply checks key and value against the state table and writes into d; its error says
            // whether the key or the value is at fault, which picks the token reported.
            if (!apply(d, std::string(key.Text), index, v, error))
            {
                Error(error.AtKey ? key : v.At, error.Message);
                return false;
            }
        }
        return Expect(";");
    }

    // One state object, or an array of them: "Kind name[N] = { {...}, {...} };".
    // Element i is the object "name[i]"; elements without a block keep the
    // defaults.
    void ParseStateObject()
    {
        // Begin of the kind keyword, so the whole declaration can be blanked at the end.
        std::size_t begin = Peek().Begin;
        std::string kind(Next().Text);
        const FxToken name = Next();
        if (name.Kind != FxTokenKind::Identifier)
        {
            Error(name, "state object name expected");
            return;
        }
        std::string n(name.Text);
        std::uint32_t elements = 0;
        if (Accept("["))
        {
            auto count = FxParseNumber(Peek().Text);
            // The cast comparison refuses fractions: B[2.5] is an error, while B[2] or B[0x2] is
            // taken.
            if (!count || *count < 1 || *count > kMaxStateArray || *count != static_cast<std::uint32_t>(*count))
            {
                Error(Peek(), "the size of state array '" + n + "' must be a number from 1 to " +
                                  std::to_string(kMaxStateArray));
                return;
            }
            elements = static_cast<std::uint32_t>(*count);
            Next();
            if (!Expect("]"))
                return;
        }
        SkipAnnotation();
        if (elements == 0)
        {
            // '=' is optional, so BlendState B { ... }; reads like BlendState B = { ... };.
            Accept("=");
            if (!ParseStateObjectBlock(kind, n))
                return;
        }
        else
        {
            // Recorded before the blocks, so pass references can check their indices against the
            // count even when a block fails.
            m_StateArrays[n] = elements;
            Accept("=");
            if (!Expect("{"))
                return;
            // Each element block must be followed by a comma to go on; after a block without one,
            // the closing '}' is expected. Example: BlendState B[2] = { {...}, {...} }; records
            // B[0] and B[1].
            for (std::uint32_t i = 0; Peek().Text != "}"; ++i)
            {
                if (i == elements)
                {
                    Error(Peek(), "state array '" + n + "' has " + std::to_string(elements) + " element" +
                                      (elements == 1 ? "" : "s") + ", more blocks are given");
                    return;
                }
                if (!ParseStateObjectBlock(kind, n + "[" + std::to_string(i) + "]") || !Accept(","))
                    break;
            }
            if (!Expect("}"))
                return;
        }
        Accept(";");
        // Only an object read through to here is blanked; a failed one stays in the text.
        Blank(begin, PrevEnd());
    }

    // The block of one state object; a name declared again starts from the
    // defaults.
    bool ParseStateObjectBlock(const std::string& kind, const std::string& n)
    {
        // The map entry is reset to defaults and parsed in place; std::map keeps the reference
        // valid while other entries are inserted.
        if (kind == "RasterizerState")
            return ParseStateBlock(m_Doc.Rasterizers[n] = FxRasterizerDesc(), &FxStateTables::ApplyRasterizer);
        if (kind == "BlendState")
        {
            FxBlendDesc& d = m_Doc.Blends[n] = FxBlendDesc();
            const bool ok = ParseStateBlock(d, &FxStateTables::ApplyBlend);
            // Without independent blending, targets 1 to 7 copy target 0, even when the block had
            // errors.
            if (!d.IndependentBlendEnable)
                for (int i = 1; i < 8; ++i)
                    d.RenderTarget[i] = d.RenderTarget[0];
            return ok;
        }
        return ParseStateBlock(m_Doc.DepthStencils[n] = FxDepthStencilDesc(), &FxStateTables::ApplyDepthStencil);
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
        // Only the first token inside the brackets is read as the size; the rest up to ']' is
        // skipped, and a non-number leaves Elements 0.
        if (Accept("["))
        {
            auto n = FxParseNumber(Peek().Text);
            if (n)
                g.Elements = FxClampU32(*n);
            while (!AtEnd() && Peek().Text != "]")
                Next();
            Expect("]");
        }
        // Semantics and register bindings such as : register(s0) are skipped.
        while (Accept(":"))
        {
            Next();
            if (Peek().Text == "(")
                SkipGroup("(", ")");
        }
        SkipAnnotation();
        if (g.Elements > 0 && (Peek().Text == "=" || Peek().Text == "{"))
        {
            Error(Peek(), "arrays of sampler states with state blocks are not supported (declare one sampler per "
                          "state)");
            return;
        }
        // Only the state block, from '=' or '{', is blanked; the sampler's declaration stays in
        // the HLSL.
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
            if (!ParseStateBlock(d, &FxStateTables::ApplySampler))
                return;
            m_Doc.Samplers[g.Name] = d;
            Blank(blockBegin, PrevEnd());
        }
        // The sampler joins the globals whether or not it had a state block.
        m_Declarations.AddGlobalName(g.Name);
        m_Doc.Globals.push_back(g);
        Expect(";");
    }

    bool ParseShaderRef(FxShaderRef& ref)
    {
        const FxToken& t = Peek();
        // NULL or 0 leaves the stage without a shader.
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
            // Form CompileShader(profile, Entry(args)): profile and entry must be identifiers;
            // ParseEntryArguments reads the entry's own parentheses, then the outer ')' is
            // expected.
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
            // The reference records where the entry is named, with the #line file when there is
            // one.
            ref.Line = entry.Line;
            ref.File = entry.File.empty() ? m_FileName : std::string(entry.File);
            return true;
        }
        if (t.Kind == FxTokenKind::Identifier)
        {
            // A shader object from an earlier ParseShaderObject is copied whole, its Args and
            // position included.
            auto it = m_ShaderObjects.find(std::string(t.Text));
            if (it != m_ShaderObjects.end())
            {
                Next();
                ref = it->second;
                return true;
            }
        }
        Error(t, "shader expected, found '" + std::string(t.Text) +
                     "' (only CompileShader(profile, Entry()) and "
                     "NULL are supported)");
        return false;
    }

    // Entry(a, b, ...) up to and including its ')': each argument's text as
    // written, split at the commas outside brackets.
    bool ParseEntryArguments(const FxToken& entry, std::vector<std::string>& args)
    {
        // Entry() has no arguments.
        if (Accept(")"))
            return true;
        for (;;)
        {
            std::size_t first = m_Pos;
            int depth = 0;
            // Commas inside nested brackets stay in the argument: PS(true, float2(1, 2)) gives
            // true and float2(1, 2), each cut from the source with its spacing.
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
            // A ';' stops the scan at any depth; it, the end of file or an empty argument as in
            // PS(, x) is an error.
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
        // ParseTopLevel has matched the form Kind name =, so those three tokens are taken without
        // checks.
        std::size_t begin = Peek().Begin;
        Next();
        std::string name(Next().Text);
        Next(); // =
        FxShaderRef ref;
        if (!ParseShaderRef(ref) || !Expect(";"))
            return;
        // A later object of the same name replaces this one for passes after it.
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
        if (!Accept("["))
            return true;
        // An element of a state array, by a literal index: passes are fixed
        // when the effect is built.
        auto index = FxParseNumber(Peek().Text);
        // The index must be a non-negative whole literal directly followed by ']'.
        if (!index || Peek(1).Text != "]" || *index < 0 || *index != std::floor(*index))
        {
            Error(Peek(), "the index of state array '" + out + "' must be a literal number");
            return false;
        }
        // The index is rewritten in decimal, so B[2.0] or B[0x2] becomes B[2], the name
        // ParseStateObject gave that element.
        out += "[" + std::to_string(FxClampU32(*index)) + "]";
        Next();
        Next();
        return true;
    }

    // A state object's name (or NULL) in a pass; it must be declared before.
    template <typename Map>
    bool ParseStateReference(const FxToken& call, std::string& name, Map& declared, const char* kind)
    {
        if (!ParseStateName(name))
            return false;
        // NULL leaves the name empty and is accepted.
        if (name.empty() || declared.count(name))
            return true;
        const std::size_t bracket = name.find('[');
        // Names not in the map are checked against the state arrays: after B[4] = { {...} }, B[3]
        // is valid though it got no block, while B alone or B[4] is an error.
        auto array = m_StateArrays.find(name.substr(0, bracket));
        if (array != m_StateArrays.end() && bracket == std::string::npos)
            Error(call, "state array '" + name + "' needs an index");
        else if (array != m_StateArrays.end() &&
                 std::stoul(name.substr(bracket + 1)) >= array->second) // ParseStateName wrote the digits
            Error(call, "index out of range in '" + name + "' (state array of " + std::to_string(array->second) + ")");
        else if (array != m_StateArrays.end())
        {
            declared[name]; // an element without a block of its own: the defaults
            return true;
        }
        else
            Error(call, std::string("undeclared ") + kind + " state '" + name + "'");
        return false;
    }

    // An optional ", value" argument; false only when one is there and malformed.
    bool ParseOptionalValue(Value& v, bool& present)
    {
        // present records whether a comma follows, so the caller knows whether the argument was
        // given.
        present = Accept(",");
        return !present || ParseValue(v);
    }

    bool ParsePassStatement(FxPass& pass)
    {
        // Every pass statement has the form Call(arguments); the call name picks how the arguments
        // are read.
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
            // Hull, domain and compute stages are accepted only when set to NULL.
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
            ok = ParseStateReference(call, pass.Blend, m_Doc.Blends, "blend") &&
                 ParseOptionalValue(factor, hasFactor) && (!hasFactor || ParseOptionalValue(mask, hasMask));
            // SetBlendState(B, factor, mask): the factor is used only with exactly four numbers
            // and the mask only with one, and a mask is read only after a factor; other
            // well-formed values leave the pass defaults.
            if (ok && hasFactor && factor.Numbers.size() == 4)
                for (int i = 0; i < 4; ++i)
                    pass.BlendFactor[i] = static_cast<float>(factor.Numbers[i]);
            if (ok && hasMask && mask.Numbers.size() == 1)
                pass.SampleMask = FxClampU32(mask.Numbers[0]);
        }
        else if (c == "SetDepthStencilState")
        {
            Value ref;
            bool hasRef = false;
            ok = ParseStateReference(call, pass.DepthStencil, m_Doc.DepthStencils, "depth-stencil") &&
                 ParseOptionalValue(ref, hasRef);
            // The stencil reference is clamped to 32 bits: a negative one becomes 0.
            if (ok && hasRef && ref.Numbers.size() == 1)
                pass.StencilRef = FxClampU32(ref.Numbers[0]);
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
        // The name is optional; the technique is blanked and recorded only after its closing
        // brace, so an error inside leaves the document without it.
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
            // Only pass blocks may appear; anything else ends the technique with an error, and
            // Run's Resync skips the rest of it.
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
            // A failing pass statement is skipped to its ';' or the pass's '}', so the remaining
            // statements are still read.
            while (!AtEnd() && Peek().Text != "}" && m_ErrorCount < kMaxErrors)
                if (!ParsePassStatement(pass))
                    SkipToStatementEnd();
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
        // Register bindings such as : register(b0) are skipped.
        while (Accept(":"))
        {
            Next();
            if (Peek().Text == "(")
                SkipGroup("(", ")");
        }
        if (!Expect("{"))
            return;
        // The header through '{' and, below, the closing brace with its ';' are blanked
        // separately, leaving the member declarations in the HLSL as plain globals.
        Blank(begin, PrevEnd());
        // Each member goes through ParseDeclarationOrFunction, which stops at the cbuffer's '}'
        // without consuming it.
        while (!AtEnd() && Peek().Text != "}" && m_ErrorCount < kMaxErrors)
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
        // end scans ahead from start without moving m_Pos, skipping bracket groups whole:
        // parentheses, square brackets, angle brackets before any '=' (as in Texture2D<float4>),
        // and braces after '=' (initialiser lists).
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
                // A '(' before any '=' marks a possible function; one after '=' belongs to the
                // initialiser, as in float4 c = float4(1, 2, 3, 4);.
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
            // Reached only before any '=', since braces after one are skipped as a group; with a
            // parameter list seen it opens a body, so float4 PS(float4 p : SV_Position) :
            // SV_Target { hands the tokens before '{' to RecordFunction.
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
            // The body is skipped without being read; the function stays in the HLSL.
            m_Declarations.RecordFunction(start, end, m_Attributes);
            m_Pos = end;
            SkipGroup("{", "}");
            return;
        }
        // A prototype such as float f(float x); has a parameter list and no '=', and is recorded
        // as neither a variable nor a function.
        if (!sawParen || sawAssign)
        {
            const std::string refusal = m_Declarations.ReadDeclaration(start, end);
            if (!refusal.empty())
                Error(m_Tokens[start], refusal);
        }
        // At a '}' m_Pos stays on it, for the enclosing cbuffer's Expect; a '{' without a
        // parameter list is skipped as a statement.
        m_Pos = end;
        if (m_Tokens[m_Pos].Text == ";")
            ++m_Pos;
        else if (m_Tokens[m_Pos].Kind == FxTokenKind::End)
            return;
        else if (m_Tokens[m_Pos].Text == "{")
            SkipStatement();
    }

    void ParseStruct()
    {
        // Takes struct and the name; ParseTopLevel has matched both and the '{' after them.
        Next();
        std::string name(Next().Text);
        std::size_t open = m_Pos;
        SkipGroup("{", "}");
        // After the skip, m_Pos - 1 is the closing '}', so the fields are the tokens strictly
        // inside the braces. Structs stay in the HLSL, and a later struct of the same name
        // replaces the earlier fields.
        if (m_Pos > open + 1)
            m_Doc.Structs[name] = m_Declarations.ReadFields(open + 1, m_Pos - 1, ";");
        Accept(";");
    }

    std::string_view m_Source;
    std::vector<FxToken> m_Tokens;
    std::size_t m_Pos = 0;
    std::string m_Attributes; // [attributes] read before the next declaration
    std::string m_FileName;
    FxDocument& m_Doc;
    std::string& m_Errors;
    // Set by any reported error; it is Run's result.
    bool m_Failed = false;
    int m_ErrorCount = 0;
    bool m_EndReported = false;
    // Shader objects by name, copied into the pass references that name them.
    std::map<std::string, FxShaderRef> m_ShaderObjects;
    std::map<std::string, std::uint32_t> m_StateArrays; // element counts by name
    FxDeclarationReader m_Declarations;
};
}

// Fills document in place and appends to errors without clearing it; each call builds its own
// Parser, so nothing carries over between files.
bool FxParser::Parse(const std::string& preprocessed, const std::string& fileName, FxDocument& document,
                     std::string& errors)
{
    Parser parser(preprocessed, fileName, document, errors);
    return parser.Run();
}
