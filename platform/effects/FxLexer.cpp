#include "platform/effects/FxLexer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
}

void FxLexer::SoftenEscapedQuotes(std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Comments are stepped over so that a quote inside one is not taken for the start of a
        // string.
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
            i = std::min(text.find('\n', i), text.size());
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
        else if (c == '"')
            for (++i; i < text.size() && text[i] != '"' && text[i] != '\n'; ++i)
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                {
                    // Only the quote changes, to an apostrophe, so the text keeps its length and
                    // the backslash stays.
                    if (text[i + 1] == '"')
                        text[i + 1] = '\'';
                    ++i;
                }
    }
}

std::vector<FxToken> FxLexer::Tokenize(std::string_view s)
{
    std::vector<FxToken> tokens;
    std::size_t i = 0;
    int line = 1;
    std::string_view file;
    // True until the first non-blank character of a line: a '#' is a directive only there, after
    // any indentation.
    bool lineStart = true;
    bool packRowMajor = false;
    while (i < s.size())
    {
        char c = s[i];
        if (c == '\n')
        {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++i;
            continue;
        }
        if (c == '#' && lineStart)
        {
            std::size_t end = s.find('\n', i);
            if (end == std::string_view::npos)
                end = s.size();
            std::string_view directive = s.substr(i + 1, end - i - 1);
            std::size_t p = directive.find_first_not_of(" \t");
            if (p != std::string_view::npos && directive.substr(p, 4) == "line")
            {
                std::string_view rest = directive.substr(p + 4);
                std::size_t q = rest.find_first_not_of(" \t");
                if (q != std::string_view::npos && std::isdigit(static_cast<unsigned char>(rest[q])))
                {
                    // The directive names the number of the next line.
                    long n = std::strtol(std::string(rest.substr(q)).c_str(), nullptr, 10);
                    line = static_cast<int>(std::clamp(n, 1L, 100000000L)) - 1;
                    std::size_t quote = rest.find('"', q);
                    if (quote != std::string_view::npos)
                    {
                        std::size_t close = rest.find('"', quote + 1);
                        if (close != std::string_view::npos)
                            file = rest.substr(quote + 1, close - quote - 1);
                    }
                }
            }
            else if (p != std::string_view::npos && directive.substr(p, 6) == "pragma")
            {
                std::string_view rest = directive.substr(p + 6);
                if (rest.find("pack_matrix") != std::string_view::npos)
                {
                    if (rest.find("row_major") != std::string_view::npos)
                        packRowMajor = true;
                    else if (rest.find("column_major") != std::string_view::npos)
                        packRowMajor = false;
                }
            }
            i = end;
            continue;
        }
        lineStart = false;
        // A line comment stops before its newline, so the newline branch still counts that line.
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/')
        {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*')
        {
            i += 2;
            // Newlines inside a block comment are counted here because the newline branch never
            // sees them; an unclosed comment runs to the end of the text.
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/'))
            {
                if (s[i] == '\n')
                    ++line;
                ++i;
            }
            i = i + 2 <= s.size() ? i + 2 : s.size();
            continue;
        }
        FxToken t;
        t.Begin = i;
        t.Line = line;
        t.File = file;
        t.PackRowMajor = packRowMajor;
        if (IsIdentStart(c))
        {
            t.Kind = FxTokenKind::Identifier;
            while (i < s.size() && IsIdentChar(s[i]))
                ++i;
        }
        else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))))
        {
            t.Kind = FxTokenKind::Number;
            // Letters and digits join the number, so suffixes stay in its text (1.5f, 0x10u); a
            // sign is taken only right after e or E and never in a hex literal, where e is a
            // digit: 1e-3 is one token, 0x1e-3 is three.
            while (i < s.size() && (IsIdentChar(s[i]) || s[i] == '.' ||
                                    ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'e' || s[i - 1] == 'E') &&
                                     !(s[t.Begin] == '0' && t.Begin + 1 < s.size() &&
                                       (s[t.Begin + 1] == 'x' || s[t.Begin + 1] == 'X')))))
                ++i;
        }
        else if (c == '"')
        {
            t.Kind = FxTokenKind::String;
            ++i;
            // A backslash keeps the next character in the string: "a \" > b".
            while (i < s.size() && s[i] != '"' && s[i] != '\n')
                i += s[i] == '\\' && i + 1 < s.size() && s[i + 1] != '\n' ? 2 : 1;
            if (i < s.size() && s[i] == '"')
                ++i;
        }
        else
        {
            // Any other character is a token of its own, so == or -= arrive as two tokens.
            t.Kind = FxTokenKind::Punct;
            ++i;
        }
        t.End = i;
        t.Text = s.substr(t.Begin, t.End - t.Begin);
        tokens.push_back(t);
    }
    // The End token sits at the source size with the final line and file, so errors at end of file
    // still have a position.
    FxToken end;
    end.Kind = FxTokenKind::End;
    end.Begin = end.End = s.size();
    end.Line = line;
    end.File = file;
    tokens.push_back(end);
    return tokens;
}
