#pragma once
#include "platform/effects/FxCursor.h"
#include "platform/effects/FxDeclarationReader.h"
#include "platform/effects/FxStateTables.h"

#include <cstdint>
#include <map>
#include <string>

// The state objects of an effect file (rasterizer, blend and depth-stencil
// states, alone or in arrays, and samplers with their state blocks), and the
// names by which passes refer to them.
class FxStateReader
{
public:
    enum class Kind
    {
        Rasterizer,
        Blend,
        DepthStencil,
    };

    // A state assignment's value with the token where it starts.
    struct Value : FxStateValue
    {
        FxToken At;
    };

    FxStateReader(FxCursor& cursor, FxDocument& doc, FxDeclarationReader& declarations);

    // "Kind name [N] [annotation] [=] { ... };" at the cursor.
    void ParseStateObject();
    // "SamplerState name [N] [: register] [annotation] [= sampler_state] [{ ... }];"
    void ParseSampler();

    // An identifier, a number, or a list in braces or a call's parentheses.
    bool ParseValue(Value& v);
    // An optional ", value"; false only when one is there and malformed.
    bool ParseOptionalValue(Value& v, bool& present);
    // A pass's state object (or NULL, then name is empty), declared before
    // it: an element of a state array by a literal index.
    bool ParseStateReference(const FxToken& call, std::string& name, Kind kind);

private:
    static constexpr std::uint32_t kMaxStateArray = 4096;

    template <typename Desc>
    using Apply = bool (*)(Desc&, const std::string&, int, const FxStateValue&, FxStateError&);

    template <typename Desc>
    bool ParseStateBlock(Desc& d, Apply<Desc> apply);
    template <typename Desc>
    bool ParseStateEntry(Desc& d, Apply<Desc> apply);
    bool ParseStateObjectBlock(const std::string& kind, const std::string& n);
    bool ParseStateName(std::string& out);
    template <typename Map>
    bool Resolve(const FxToken& call, std::string& name, Map& declared, const char* kind);

    FxCursor& m_Cursor;
    FxDocument& m_Doc;
    FxDeclarationReader& m_Declarations;
    std::map<std::string, std::uint32_t> m_StateArrays; // element counts by name
};
