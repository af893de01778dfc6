/*
 * Lets glslang accept a call that passes a vector where one of the effect's own functions takes a
 * scalar, by wrapping that call's arguments in casts and asking for another compile. Mend reads
 * the first "ERROR: file:line: text" line and picks out a no-overload fault. CastCallsAt finds the
 * call among the document's tokens and records (offset, text) inserts for each argument whose
 * parameter is scalar in every fitting overload. Apply writes those inserts into a copy of the
 * HLSL. The newest mend stays pending: a compile that fails on its line takes its inserts back,
 * and any other outcome turns it into a warning through Passed.
 */
#include "platform/effects/ImplicitTruncation.h"

#include "platform/effects/FxDeclarationReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

ImplicitTruncation::ImplicitTruncation(const FxDocument& doc, std::string fileName)
    : m_Doc(doc), m_FileName(std::move(fileName))
{
}

namespace
{
// The first "ERROR: file:line: text" line of glslang's messages.
struct Fault
{
    std::string File;
    int Line = 0;
    std::string Text;
};

bool FirstFault(const std::string& errors, Fault& fault)
{
    const std::string mark = "ERROR: ";
    // Walks the messages one line at a time; setting at past the newline lets the loop end after a
    // last line that has no newline.
    for (std::size_t at = 0; at < errors.size();)
    {
        std::size_t end = errors.find('\n', at);
        end = end == std::string::npos ? errors.size() : end;
        const std::string_view line(errors.data() + at, end - at);
        at = end + 1;
        if (line.substr(0, mark.size()) != mark)
            continue;
        // "file:12: text": the last ":digits: " of the line ends the place
        // (a file name may hold colons).
        for (std::size_t colon = line.rfind(": "); colon != std::string_view::npos && colon > mark.size();
             colon = line.rfind(": ", colon - 1))
        {
            const std::size_t digits = line.find_last_not_of("0123456789", colon - 1);
            // Rejects a separator with no digits before it, with no colon before the digits, or
            // with more than 8 digits.
            if (digits == std::string_view::npos || digits + 1 == colon || line[digits] != ':' ||
                digits < mark.size() || colon - digits > 9)
                continue;
            fault.File = std::string(line.substr(mark.size(), digits - mark.size()));
            fault.Line = static_cast<int>(
                std::strtol(std::string(line.substr(digits + 1, colon - digits - 1)).c_str(), nullptr, 10));
            fault.Text = std::string(line.substr(colon + 2));
            return true;
        }
    }
    return false;
}

// "'Name' : no matching overloaded function found": the name.
std::string NoOverload(const std::string& text)
{
    const std::string tail = "' : no matching overloaded function found";
    // Takes the name between the opening quote and the tail: "'lerp3' : no matching overloaded
    // function found" gives "lerp3". close < 2 rejects an empty name, so name[0] is always a
    // character of the name. A name that is not an identifier gives an empty result.
    if (text.size() < tail.size() + 2 || text[0] != '\'')
        return {};
    const std::size_t close = text.find(tail);
    if (close == std::string::npos || close < 2)
        return {};
    std::string name = text.substr(1, close - 1);
    const bool identifier =
        std::all_of(name.begin(), name.end(),
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }) &&
        !std::isdigit(static_cast<unsigned char>(name[0]));
    return identifier ? name : std::string();
}
}

ImplicitTruncation::Outcome ImplicitTruncation::Mend(const std::string& errors)
{
    // glslang stops at the first fault of a file: its line says where.
    Fault fault;
    const bool found = FirstFault(errors, fault);
    // A fault on the pending mend's own line means its casts did not get the compile past that
    // call.
    if (found)
        for (const Place& pending : m_Pending)
            if (pending.File == fault.File && pending.Line == fault.Line)
            {
                // The casts did not help there (a struct passed, say): the
                // compiler's own message is the one to show.
                m_Inserts.resize(m_PendingFrom);
                m_Pending.clear();
                return Outcome::Undone;
            }
    // Failed elsewhere, if at all: the last mend got the compile past its call.
    Passed();
    const std::string function = found ? NoOverload(fault.Text) : std::string();
    // Each mend costs a compile: a file of many such calls is told its fault
    // after a bounded number of them.
    if (function.empty() || m_Tried.size() >= kMaxMends)
        return Outcome::Stop;
    const Place place{fault.File, fault.Line, function};
    // Records where this mend's inserts start, so that an Undone can remove exactly these.
    m_PendingFrom = m_Inserts.size();
    // A place that was already tried stops the loop instead of repeating it. CastCallsAt fails
    // when the function is not the effect's own or when no argument could be cast.
    if (!m_Tried.insert(place).second || !CastCallsAt(place))
        return Outcome::Stop;
    m_Pending.push_back(place);
    return Outcome::Retry;
}

void ImplicitTruncation::Passed()
{
    for (const Place& place : m_Pending)
        Held(place);
    m_Pending.clear();
}

void ImplicitTruncation::Held(const Place& place)
{
    // For example "a.fx(12): warning: implicit truncation of vector type (an argument of 'f' is
    // taken as its first component)".
    m_Warnings += place.File + "(" + std::to_string(place.Line) +
                  "): warning: implicit truncation of vector type (an argument of '" + place.Function +
                  "' is taken as its first component)\n";
}

std::string ImplicitTruncation::ScalarParameter(const std::vector<FxFunction>& overloads, std::size_t k,
                                                std::size_t count) const
{
    std::string type;
    for (const FxFunction& f : overloads)
    {
        // An overload with fewer parameters than the call has arguments cannot take the call and
        // is ignored. One with more parameters still counts.
        if (f.Params.size() < count)
            continue;
        const FxField& p = f.Params[k];
        FxGlobal shape;
        // A single overload whose parameter k is out, an array, not numeric or not scalar, or a
        // different type from the others, makes the result empty. If no overload fits the call,
        // the result is also empty.
        if (p.Out || p.ArraySize != 0 || !FxDeclarationReader::ClassifyNumeric(p.Type, shape) ||
            shape.Class != EffectVariableClass::Scalar || (!type.empty() && type != p.Type))
            return {};
        type = p.Type;
    }
    return type;
}

bool ImplicitTruncation::CastCallsAt(const Place& place)
{
    auto overloads = m_Doc.Functions.find(place.Function);
    if (overloads == m_Doc.Functions.end())
        return false;
    // The document is tokenized once, on the first mend, and the tokens are reused by later ones.
    if (m_Tokens.empty())
        m_Tokens = FxLexer::Tokenize(m_Doc.Hlsl);
    const std::size_t before = m_Inserts.size();
    // Starting at 1 and stopping one short of the end keeps i - 1 and i + 1 in range.
    for (std::size_t i = 1; i + 1 < m_Tokens.size(); ++i)
    {
        const FxToken& name = m_Tokens[i];
        // A token with an empty File belongs to the main file, named m_FileName. A name after "."
        // is a method call and is skipped.
        if (name.Text != place.Function || m_Tokens[i + 1].Text != "(" || name.Line != place.Line ||
            (name.File.empty() ? m_FileName : std::string(name.File)) != place.File || m_Tokens[i - 1].Text == ".")
            continue;
        // The arguments: token spans split at the commas outside brackets.
        std::vector<std::pair<std::size_t, std::size_t>> args;
        std::size_t j = i + 2, first = j;
        // depth counts open brackets, so commas inside nested calls do not split. "f(a, g(b, c))"
        // gives the two spans "a" and "g(b, c)", and "f()" gives none because empty spans are
        // skipped.
        int depth = 0;
        for (; j < m_Tokens.size() && m_Tokens[j].Kind != FxTokenKind::End; ++j)
        {
            std::string_view t = m_Tokens[j].Text;
            if (depth == 0 && (t == "," || t == ")"))
            {
                if (j > first)
                    args.emplace_back(first, j - 1);
                first = j + 1;
                if (t == ")")
                    break;
            }
            else if (t == "(" || t == "[" || t == "{")
                ++depth;
            else if (t == ")" || t == "]" || t == "}")
                --depth;
        }
        for (std::size_t k = 0; k < args.size(); ++k)
        {
            const std::string type = ScalarParameter(overloads->second, k, args.size());
            const std::size_t begin = m_Tokens[args[k].first].Begin, end = m_Tokens[args[k].second].End;
            // m_Cast keeps the same byte span from being wrapped twice, for instance when a nested
            // call at the same line is mended later.
            if (type.empty() || !m_Cast.emplace(begin, end).second)
                continue;
            // Turns argument v into "(float)(v)" for a float parameter.
            m_Inserts.emplace_back(begin, "(" + type + ")(");
            m_Inserts.emplace_back(end, ")");
        }
    }
    return m_Inserts.size() > before;
}

std::string ImplicitTruncation::Apply(const std::string& hlsl) const
{
    if (m_Inserts.empty())
        return hlsl;
    std::vector<std::pair<std::size_t, std::string>> inserts = m_Inserts;
    // The sort is stable, so texts that share an offset stay in the order they were made.
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    out.reserve(hlsl.size() + inserts.size() * 10);
    std::size_t at = 0;
    for (const auto& [offset, text] : inserts)
    {
        // The offset is clamped to the text's length so that an offset past the end appends
        // instead of reading out of range.
        const std::size_t to = std::min(offset, hlsl.size());
        out.append(hlsl, at, to - at);
        out += text;
        at = to;
    }
    out.append(hlsl, at, std::string::npos);
    return out;
}
