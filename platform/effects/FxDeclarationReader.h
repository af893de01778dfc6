#pragma once
// The declarations of an effect file between tokens whose extent the parser
// has found: global variables (types, arrays, semantics, initialisers),
// struct fields and function signatures, recorded into the document.
#include "platform/effects/FxDocument.h"
#include "platform/effects/FxLexer.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class FxDeclarationReader
{
public:
    FxDeclarationReader(std::string_view source, const std::vector<FxToken>& tokens, const std::string& fileName,
                        FxDocument& doc);

    // One declaration, possibly of several names, in tokens [begin, end);
    // a message when it must be refused, else empty.
    std::string ReadDeclaration(std::size_t begin, std::size_t end);
    // Fields "[modifiers] type name [N] [: semantic]" between begin and end,
    // separated by sep.
    std::vector<FxField> ReadFields(std::size_t begin, std::size_t end, std::string_view sep) const;
    // The signature of the function declared in [begin, end), with the
    // attributes written before it.
    void RecordFunction(std::size_t begin, std::size_t end, const std::string& attributes);
    // Index just past the bracketed group starting at token i, within [i, end).
    std::size_t SkipGroupIn(std::size_t i, std::size_t end, std::string_view open, std::string_view close) const;
    // The members of a struct type as a struct variable holds them; false
    // when one is neither numeric nor such a struct (a texture, say).
    // Each member takes one of budget.
    bool StructMembers(const std::string& type, std::vector<FxGlobal>& members, int depth, std::size_t& budget) const;
    // False when the name is a global already (the first declaration holds);
    // a set keeps files with many globals linear.
    bool AddGlobalName(const std::string& name);

    static bool IsSamplerType(std::string_view type);
    // The class, base type and shape of a numeric type name (float3,
    // int4x4, matrix); false for any other type.
    static bool ClassifyNumeric(std::string_view type, FxGlobal& g);

private:
    std::string_view m_Source;
    const std::vector<FxToken>& m_Tokens;
    std::string m_FileName;
    FxDocument& m_Doc;
    std::unordered_set<std::string> m_GlobalNames;
};
