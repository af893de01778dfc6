/*
 * Moves through the tokens of one preprocessed file for the effect parser. Peek and Next never run
 * past the last token, Accept and Expect match token text, and the Skip and Resync methods step
 * over groups, statements and annotations when the parser ignores or recovers from them. Error
 * writes each fault against its token's file and line into the caller's error string, up to a cap,
 * and Failed then reports that one was written.
 */
#include "platform/effects/FxCursor.h"

#include <algorithm>

// m_Source is only a view, so the caller's text must outlive the cursor. The tokens are made once,
// here.
FxCursor::FxCursor(std::string_view source, const std::string& fileName, FxDocument& doc, std::string& errors)
    : m_Source(source), m_Tokens(FxLexer::Tokenize(source)), m_FileName(fileName), m_Doc(doc), m_Errors(errors)
{
}

const FxToken& FxCursor::Peek(std::size_t k) const
{
    // Clamped to the last token, so looking past it returns it again; this needs Tokenize to give
    // at least one token.
    std::size_t i = std::min(m_Pos + k, m_Tokens.size() - 1);
    return m_Tokens[i];
}

const FxToken& FxCursor::Next()
{
    const FxToken& t = Peek();
    // Stays on the last token, so Next at the end returns the same token each time.
    if (m_Pos < m_Tokens.size() - 1)
        ++m_Pos;
    return t;
}

bool FxCursor::Accept(std::string_view text)
{
    // The end token never matches, whatever its text.
    if (Peek().Kind != FxTokenKind::End && Peek().Text == text)
    {
        Next();
        return true;
    }
    return false;
}

bool FxCursor::Expect(std::string_view text)
{
    if (Accept(text))
        return true;
    std::string message = "'";
    message.append(text).append("' expected, found '").append(Peek().Text).append("'");
    Error(Peek(), message);
    return false;
}

// Once kMaxErrors faults are written, later ones are dropped.
void FxCursor::Error(const FxToken& at, const std::string& message)
{
    // What is still open at the end of the file is one fault, not one per
    // enclosing block.
    if (Full() || (at.Kind == FxTokenKind::End && m_EndReported))
        return;
    m_EndReported = m_EndReported || at.Kind == FxTokenKind::End;
    m_Failed = true;
    const std::string place = FileOf(at) + "(" + std::to_string(at.Line) + "): error: ";
    m_Errors += place + message + "\n";
    // The twentieth fault adds a closing note, after which Full stops any more.
    if (++m_ErrorCount == kMaxErrors)
        m_Errors += place + std::to_string(kMaxErrors) + " errors, the rest of the file is not read\n";
}

void FxCursor::Blank(std::size_t begin, std::size_t end) { FxBlankOut(m_Doc.Hlsl, begin, end); }

std::string FxCursor::TextFrom(std::size_t first) const
{
    if (first >= m_Pos)
        return {};
    // Runs from the start of the first token to the end of the last taken token, so whitespace and
    // comments between them are kept.
    return std::string(m_Source.substr(m_Tokens[first].Begin, PrevEnd() - m_Tokens[first].Begin));
}

void FxCursor::SkipGroup(std::string_view open, std::string_view close)
{
    int depth = 0;
    // Consumes the current token first; when it is not open, depth stays at zero and only that
    // token is skipped. Only pairs of the given kind are counted.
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

void FxCursor::SkipStatement()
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
            // A block ends the statement, and one ';' after it is taken too, as in "struct S { ...
            // };".
            SkipGroup("{", "}");
            if (Peek().Text == ";")
                Next();
            return;
        }
        // A parenthesised group is skipped whole, so a ';' inside it, as in a for header, does not
        // end the statement.
        if (t.Text == "(")
        {
            SkipGroup("(", ")");
            continue;
        }
        Next();
    }
}

void FxCursor::SkipAnnotation()
{
    if (Peek().Text == "<")
        SkipGroup("<", ">");
}

void FxCursor::SkipToStatementEnd()
{
    int depth = 0;
    while (!AtEnd())
    {
        std::string_view t = Peek().Text;
        // An unmatched '}' is left unread so the caller can close its block. '{' and '(' share one
        // depth count.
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

void FxCursor::Resync(std::size_t start)
{
    // All three bracket kinds share one depth count. From "struct S { int a; };" the '{' goes to
    // depth 1, the inner ';' is passed over, the '}' returns to 0 and the trailing ';' is
    // accepted. A ')' or ']' that returns to depth 0 does not end the skip.
    m_Pos = start;
    int depth = 0;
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
