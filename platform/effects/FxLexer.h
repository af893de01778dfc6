#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class FxTokenKind
{
    Identifier,
    Number,
    String,
    Punct,
    End,
};

struct FxToken
{
    FxTokenKind Kind = FxTokenKind::End;
    std::string_view Text;
    std::size_t Begin = 0; // byte offsets into the source
    std::size_t End = 0;
    int Line = 0;              // line in the source as written (from #line)
    std::string_view File;     // file from the last #line, or empty
    bool PackRowMajor = false; // #pragma pack_matrix(row_major) is in force
};

// Splits preprocessed HLSL into tokens, skipping comments and directive
// lines while following #line so errors point at the files the text came
// from.
class FxLexer
{
public:
    static std::vector<FxToken> Tokenize(std::string_view source);
    // glslang's preprocessor ends a string at an escaped quote ("a \" b"),
    // which leaves the rest of the line, and the next, out of balance: such
    // quotes become apostrophes, before preprocessing. Strings are the
    // effect's own (annotations, notes), never a shader's.
    static void SoftenEscapedQuotes(std::string& text);
};
