#pragma once
#include "platform/effects/FxDocument.h"
#include "platform/effects/FxLexer.h"

#include <cstddef>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// A vector passed where one of the effect's own functions has a scalar
// parameter: HLSL takes its first component, with a warning ("implicit
// truncation of vector type"), where glslang finds no overload. From the
// compiler's message this names the call, and the call is written again with
// a cast to the parameter's type at each scalar parameter (a cast keeps a
// scalar as the implicit conversion would, and takes a vector's first
// component), then compiled again. The casts go into a copy of the HLSL;
// the document keeps its text, so its offsets stay right.
class ImplicitTruncation
{
public:
    ImplicitTruncation(const FxDocument& doc, std::string fileName);

    enum class Outcome
    {
        Retry,  // casts were added: compile again
        Stop,   // nothing to mend: the messages stand
        Undone, // the last mend failed at its own line: it is taken back, and
                // the messages of the compile before it stand
    };
    // After a failed compile, with its messages: Retry when they name a
    // call of the effect's own function that no overload takes, at a place
    // not mended before, and casts were added there.
    Outcome Mend(const std::string& errors);
    // The compile succeeded: the last mend holds.
    void Passed();
    // The HLSL with every cast added so far.
    std::string Apply(const std::string& hlsl) const;
    // "file(line): warning: implicit truncation of vector type ..." for each
    // mend that let the compile get past its call.
    const std::string& Warnings() const { return m_Warnings; }

private:
    static constexpr std::size_t kMaxMends = 64;

    struct Place
    {
        std::string File;
        int Line = 0;
        std::string Function;
        bool operator<(const Place& o) const
        {
            return std::tie(File, Line, Function) < std::tie(o.File, o.Line, o.Function);
        }
        bool operator==(const Place& o) const { return !(*this < o) && !(o < *this); }
    };

    bool CastCallsAt(const Place& place);
    // The cast type of argument k of a call with count arguments; empty when
    // not every overload that could take the call has the same scalar there.
    std::string ScalarParameter(const std::vector<FxFunction>& overloads, std::size_t k, std::size_t count) const;
    void Held(const Place& place);

    const FxDocument& m_Doc;
    std::string m_FileName;
    std::vector<FxToken> m_Tokens;
    std::set<Place> m_Tried;
    std::vector<Place> m_Pending;                               // the last mend, until a compile gets past it or not
    std::size_t m_PendingFrom = 0;                              // its first entry in m_Inserts
    std::set<std::pair<std::size_t, std::size_t>> m_Cast;       // argument spans cast, in bytes of the document's HLSL
    std::vector<std::pair<std::size_t, std::string>> m_Inserts; // text to insert at a byte offset, in order made
    std::string m_Warnings;
};
