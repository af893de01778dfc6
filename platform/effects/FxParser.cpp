#include "platform/effects/FxParser.h"

#include "platform/effects/FxCursor.h"
#include "platform/effects/FxDeclarationReader.h"
#include "platform/effects/FxNumbers.h"
#include "platform/effects/FxStateReader.h"
#include "platform/effects/FxTechniqueReader.h"

namespace
{
// The top level of an effect file: what each construct is, handed to the
// reader of its kind; cbuffers, structs, global declarations and functions.
class Parser
{
public:
    Parser(const std::string& source, const std::string& fileName, FxDocument& doc, std::string& errors)
        : m_Cursor(source, fileName, doc, errors),
          m_Doc(doc),
          m_Declarations(m_Cursor.Source(), m_Cursor.Tokens(), fileName, doc),
          m_States(m_Cursor, doc, m_Declarations),
          m_Techniques(m_Cursor, doc, m_States)
    {
        m_Doc.Hlsl = source;
    }

    bool Run()
    {
        FxCursor& c = m_Cursor;
        while (!c.AtEnd() && !c.Full())
        {
            const std::size_t start = c.Pos();
            const int errorsBefore = c.ErrorCount();
            ParseTopLevel();
            // After an error, go on with the next construct: every fault of
            // the file is reported, not only the first.
            if (c.ErrorCount() > errorsBefore)
            {
                m_Attributes.clear();
                c.Resync(start);
            }
        }
        return !c.Failed();
    }

private:
    void ParseTopLevel()
    {
        FxCursor& c = m_Cursor;
        const FxToken& t = c.Peek();
        std::string_view w = t.Text;
        if (t.Text == "[") // attributes before a function
        {
            std::size_t first = c.Pos();
            c.SkipGroup("[", "]");
            if (c.Pos() > first)
                m_Attributes += c.TextFrom(first) + " ";
            return;
        }
        if (t.Kind != FxTokenKind::Identifier)
            c.SkipStatement();
        else if (w == "technique" || w == "technique10" || w == "technique11")
            m_Techniques.ParseTechnique();
        else if (w == "fxgroup")
            m_Techniques.ParseGroup();
        else if (w == "RasterizerState" || w == "BlendState" || w == "DepthStencilState")
            m_States.ParseStateObject();
        else if (FxDeclarationReader::IsSamplerType(w))
            m_States.ParseSampler();
        else if ((w == "VertexShader" || w == "PixelShader" || w == "GeometryShader") &&
                 c.Peek(1).Kind == FxTokenKind::Identifier && c.Peek(2).Text == "=")
            m_Techniques.ParseShaderObject();
        else if (w == "cbuffer" || w == "tbuffer")
            ParseConstantBuffer();
        else if (w == "struct" && c.Peek(1).Kind == FxTokenKind::Identifier && c.Peek(2).Text == "{")
            ParseStruct();
        else if (w == "interface" ||
                 (w == "class" && c.Peek(1).Kind == FxTokenKind::Identifier && c.Peek(2).Text == ":"))
            c.Error(t, w == "interface" ? "interfaces (dynamic shader linkage) are not supported"
                                        : "classes that implement interfaces (dynamic shader linkage) are not "
                                          "supported");
        else if (w == "struct" || w == "typedef" || w == "static" || w == "groupshared" || w == "namespace" ||
                 w == "class")
            c.SkipStatement();
        else
            ParseDeclarationOrFunction();
        m_Attributes.clear();
    }

    // cbuffer Name [: register(bN)] { declarations } [;]: the members join
    // the global variables, so the whole effect has one value store.
    void ParseConstantBuffer()
    {
        FxCursor& c = m_Cursor;
        std::size_t begin = c.Peek().Begin;
        c.Next();
        if (c.Peek().Kind == FxTokenKind::Identifier)
            c.Next();
        c.SkipAnnotation();
        while (c.Accept(":"))
        {
            c.Next();
            if (c.Peek().Text == "(")
                c.SkipGroup("(", ")");
        }
        c.SkipAnnotation();
        if (!c.Expect("{"))
            return;
        c.Blank(begin, c.PrevEnd());
        while (!c.AtEnd() && c.Peek().Text != "}" && !c.Full())
            ParseDeclarationOrFunction();
        std::size_t closeBegin = c.Peek().Begin;
        if (!c.Expect("}"))
            return;
        c.Accept(";");
        c.Blank(closeBegin, c.PrevEnd());
    }

    // A global declaration (possibly several declarators) or a function.
    void ParseDeclarationOrFunction()
    {
        FxCursor& c = m_Cursor;
        const std::vector<FxToken>& tokens = c.Tokens();
        std::size_t start = c.Pos();
        // Find the extent: ';' at depth 0, or a function body.
        // A '(' after a ':' is a register or packoffset binding, not a
        // function's parameters.
        bool sawParen = false, sawAssign = false, sawColon = false;
        std::size_t end = start;
        bool function = false;
        for (;;)
        {
            const FxToken& t = tokens[end];
            if (t.Kind == FxTokenKind::End || t.Text == ";")
                break;
            if (t.Text == "=")
                sawAssign = true;
            if (t.Text == ":")
                sawColon = true;
            if (t.Text == "(" || t.Text == "[" || (t.Text == "<" && !sawAssign) || (t.Text == "{" && sawAssign))
            {
                std::string_view open = t.Text;
                std::string_view close = open == "(" ? ")" : open == "[" ? "]" : open == "<" ? ">" : "}";
                if (open == "(" && !sawAssign && !sawColon)
                    sawParen = true;
                int depth = 0;
                do
                {
                    const FxToken& u = tokens[end];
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
            m_Declarations.RecordFunction(start, end, m_Attributes);
            c.SetPos(end);
            c.SkipGroup("{", "}");
            return;
        }
        if (!sawParen || sawAssign)
        {
            const std::string refusal = m_Declarations.ReadDeclaration(start, end);
            if (!refusal.empty())
                c.Error(tokens[start], refusal);
        }
        c.SetPos(end);
        if (tokens[end].Text == ";")
            c.Next();
        else if (tokens[end].Kind == FxTokenKind::End)
            return;
        else if (tokens[end].Text == "{")
            c.SkipStatement();
    }

    void ParseStruct()
    {
        FxCursor& c = m_Cursor;
        c.Next();
        std::string name(c.Next().Text);
        std::size_t open = c.Pos();
        c.SkipGroup("{", "}");
        if (c.Pos() > open + 1)
            m_Doc.Structs[name] = m_Declarations.ReadFields(open + 1, c.Pos() - 1, ";");
        c.Accept(";");
    }

    FxCursor m_Cursor;
    FxDocument& m_Doc;
    FxDeclarationReader m_Declarations;
    FxStateReader m_States;
    FxTechniqueReader m_Techniques;
    std::string m_Attributes; // [attributes] read before the next declaration
};
}

namespace
{
// "SV_Position0" is SV_Position, index 0, as HLSL reads it; glslang knows
// indices only on the semantics that have several (SV_Target1,
// SV_ClipDistance1), and takes any other for a varying of its own. The
// zeros are blanked (the text keeps its length and lines).
std::string WithoutZeroIndices(const std::string& text)
{
    std::string out = text;
    const std::vector<FxToken> tokens = FxLexer::Tokenize(text);
    for (std::size_t i = 1; i < tokens.size(); ++i)
    {
        const FxToken& t = tokens[i];
        if (t.Kind != FxTokenKind::Identifier || tokens[i - 1].Text != ":" || t.Text.size() < 4 ||
            FxLower(t.Text.substr(0, 3)) != "sv_" || t.Text.back() != '0')
            continue;
        std::size_t digits = t.Text.find_last_not_of("0123456789") + 1;
        const std::string name = FxLower(t.Text.substr(0, digits));
        if (name == "sv_target" || name == "sv_clipdistance" || name == "sv_culldistance" ||
            t.Text.find_first_not_of('0', digits) != std::string_view::npos)
            continue;
        FxBlankOut(out, t.Begin + digits, t.End);
    }
    return out;
}
}

bool FxParser::Parse(const std::string& preprocessed, const std::string& fileName, FxDocument& document,
                     std::string& errors)
{
    const std::string text = WithoutZeroIndices(preprocessed);
    Parser parser(text, fileName, document, errors);
    return parser.Run();
}
