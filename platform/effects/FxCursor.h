#pragma once
#include "platform/effects/FxDocument.h"
#include "platform/effects/FxLexer.h"

#include <string>
#include <string_view>
#include <vector>

// The effect parser's place in the tokens of one preprocessed file, with the
// faults it reports ("file(line): error: text", at most kMaxErrors) and the
// blanking of what it consumes out of the HLSL (newlines kept, so that the
// compiler's line numbers stay right).
class FxCursor
{
public:
    static constexpr int kMaxErrors = 20;

    FxCursor(std::string_view source, const std::string& fileName, FxDocument& doc, std::string& errors);

    const FxToken& Peek(std::size_t k = 0) const;
    const FxToken& Next();
    bool AtEnd() const { return Peek().Kind == FxTokenKind::End; }
    bool Accept(std::string_view text);
    // Accept, or a fault "'text' expected, found ...".
    bool Expect(std::string_view text);
    void Error(const FxToken& at, const std::string& message);
    // Faults enough: the rest of the file is not read.
    bool Full() const { return m_ErrorCount >= kMaxErrors; }
    int ErrorCount() const { return m_ErrorCount; }
    bool Failed() const { return m_Failed; }

    // Blanks bytes [begin, end) of the document's HLSL.
    void Blank(std::size_t begin, std::size_t end);
    // The byte just past the last token taken.
    std::size_t PrevEnd() const { return m_Pos == 0 ? 0 : m_Tokens[m_Pos - 1].End; }
    // The source text of tokens [first, the current one).
    std::string TextFrom(std::size_t first) const;

    // Skips a balanced group starting at the current open token.
    void SkipGroup(std::string_view open, std::string_view close);
    // Past the next ';' or balanced block (and a ';' after it).
    void SkipStatement();
    // An annotation "<...>", when one comes next.
    void SkipAnnotation();
    // To the end of the statement in a block: past its ';', or up to the
    // '}' that closes the block.
    void SkipToStatementEnd();
    // Skips, without messages, the statement or block that starts at token
    // start; it always moves past start.
    void Resync(std::size_t start);

    std::size_t Pos() const { return m_Pos; }
    void SetPos(std::size_t pos) { m_Pos = pos; }
    const std::vector<FxToken>& Tokens() const { return m_Tokens; }
    std::string_view Source() const { return m_Source; }
    const std::string& FileName() const { return m_FileName; }
    // The file a token came from: its #line file, else the effect's own.
    std::string FileOf(const FxToken& t) const { return t.File.empty() ? m_FileName : std::string(t.File); }

private:
    std::string_view m_Source;
    std::vector<FxToken> m_Tokens;
    std::size_t m_Pos = 0;
    std::string m_FileName;
    FxDocument& m_Doc;
    std::string& m_Errors;
    bool m_Failed = false;
    int m_ErrorCount = 0;
    bool m_EndReported = false;
};
