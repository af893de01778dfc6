#include "platform/effects/ImplicitTruncation.h"

#include "platform/effects/FxDeclarationReader.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

ImplicitTruncation::ImplicitTruncation(const FxDocument& doc, std::string fileName)
    : m_Doc(doc), m_FileName(std::move(fileName))
{
}

ImplicitTruncation::Outcome ImplicitTruncation::Mend(const std::string& errors)
{
    // glslang stops at the first fault of a file: its line says where.
    static const std::regex firstFault(R"((?:^|\n)ERROR: (.+):(\d+): )");
    static const std::regex noOverload(
        R"(^ERROR: (.+):(\d+): '([A-Za-z_][A-Za-z0-9_]*)' : no matching overloaded function found)");
    std::smatch m;
    if (std::regex_search(errors, m, firstFault))
    {
        const std::string file = m[1];
        const int line = static_cast<int>(std::strtol(m[2].str().c_str(), nullptr, 10));
        for (const Place& pending : m_Pending)
            if (pending.File == file && pending.Line == line)
            {
                // The casts did not help there (a struct passed, say): the
                // compiler's own message is the one to show.
                m_Inserts.resize(m_PendingFrom);
                m_Pending.clear();
                return Outcome::Undone;
            }
    }
    // Failed elsewhere, if at all: the last mend got the compile past its call.
    Passed();
    const std::size_t at = m.empty() ? std::string::npos : static_cast<std::size_t>(m.position(0));
    const std::string first = at == std::string::npos ? std::string() : errors.substr(errors.find('E', at));
    std::smatch n;
    // Each mend costs a compile: a file of many such calls is told its fault
    // after a bounded number of them.
    if (!std::regex_search(first, n, noOverload) || m_Tried.size() >= kMaxMends)
        return Outcome::Stop;
    const Place place{n[1], static_cast<int>(std::strtol(n[2].str().c_str(), nullptr, 10)), n[3]};
    m_PendingFrom = m_Inserts.size();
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
        if (f.Params.size() < count)
            continue;
        const FxField& p = f.Params[k];
        FxGlobal shape;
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
    if (m_Tokens.empty())
        m_Tokens = FxLexer::Tokenize(m_Doc.Hlsl);
    const std::size_t before = m_Inserts.size();
    for (std::size_t i = 1; i + 1 < m_Tokens.size(); ++i)
    {
        const FxToken& name = m_Tokens[i];
        if (name.Text != place.Function || m_Tokens[i + 1].Text != "(" || name.Line != place.Line ||
            (name.File.empty() ? m_FileName : std::string(name.File)) != place.File || m_Tokens[i - 1].Text == ".")
            continue;
        // The arguments: token spans split at the commas outside brackets.
        std::vector<std::pair<std::size_t, std::size_t>> args;
        std::size_t j = i + 2, first = j;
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
            if (type.empty() || !m_Cast.emplace(begin, end).second)
                continue;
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
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    out.reserve(hlsl.size() + inserts.size() * 10);
    std::size_t at = 0;
    for (const auto& [offset, text] : inserts)
    {
        const std::size_t to = std::min(offset, hlsl.size());
        out.append(hlsl, at, to - at);
        out += text;
        at = to;
    }
    out.append(hlsl, at, std::string::npos);
    return out;
}
