/*
 * Picks the overload of a shader entry point that a shader reference calls, by matching its
 * argument text to the uniform parameters. Select guesses each argument's type from its tokens
 * with TypeOf, rates every overload that takes the argument count with Cost, and returns the one
 * no other fit beats. Failures append a message with file and line to errors and return null.
 * Converted wraps an argument in a cast to a numeric parameter type.
 */
#include "platform/effects/EntryPointOverloads.h"

#include "platform/effects/FxDeclarationReader.h"
#include "platform/effects/FxLexer.h"

#include <vector>

namespace
{
// The type of an argument as far as its text tells: literals, constructors,
// casts and the effect's own globals. Unknown: it fits any parameter.
struct ArgumentType
{
    bool Known = false;
    FxGlobal Shape;
};

ArgumentType Known(const FxGlobal& shape) { return {true, shape}; }

// Only names that ClassifyNumeric accepts give a known type; any other name is unknown.
ArgumentType Named(std::string_view type)
{
    FxGlobal g;
    return FxDeclarationReader::ClassifyNumeric(type, g) ? Known(g) : ArgumentType();
}

// True when the bracket at tokens[open] closes at tokens[close].
bool ClosesAt(const std::vector<FxToken>& tokens, std::size_t open, std::size_t close)
{
    // The first point where depth returns to zero decides: for "(a) + (b)" opened at 0, the
    // bracket closes at 2, not at the last token, so the outer brackets are not stripped.
    int depth = 0;
    for (std::size_t i = open; i <= close; ++i)
    {
        if (tokens[i].Text == "(")
            ++depth;
        else if (tokens[i].Text == ")" && --depth == 0)
            return i == close;
    }
    return false;
}

ArgumentType LiteralType(std::string_view number)
{
    // Hex digits include e and f, so hex numbers skip the float test. Examples: "1.5" is float,
    // "0x1F" is int, "3u" is uint.
    const bool hex = number.size() > 1 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
    const char last = number.back();
    if (!hex && (number.find_first_of(".eEfFhH") != std::string_view::npos))
        return Named("float");
    return Named(last == 'u' || last == 'U' ? "uint" : "int");
}

ArgumentType TypeOf(const FxDocument& doc, const std::string& text)
{
    const std::vector<FxToken> tokens = FxLexer::Tokenize(text);
    std::size_t b = 0, e = tokens.size() - 1; // [b, e), without the end token
    // Strips leading signs and wrapping brackets; a leading "!" makes the argument bool at once.
    // Example: "-(float)(x)" skips the sign, then finds the cast and gives float.
    while (b < e)
    {
        std::string_view t = tokens[b].Text;
        if (t == "!")
            return Named("bool");
        if (t == "-" || t == "+")
            ++b;
        else if (t == "(" && e - b >= 3 && tokens[b + 2].Text == ")" && tokens[b + 1].Kind == FxTokenKind::Identifier &&
                 Named(tokens[b + 1].Text).Known)
            return Named(tokens[b + 1].Text); // a cast
        else if (t == "(" && ClosesAt(tokens, b, e - 1))
        {
            ++b;
            --e;
        }
        else
            break;
    }
    if (e - b == 1 && tokens[b].Kind == FxTokenKind::Number)
        return LiteralType(tokens[b].Text);
    if (e - b == 1 && (tokens[b].Text == "true" || tokens[b].Text == "false"))
        return Named("bool");
    if (e - b == 1 && tokens[b].Kind == FxTokenKind::Identifier)
    {
        // Only non-array globals count; an unknown identifier stays unknown and fits any
        // parameter.
        for (const FxGlobal& g : doc.Globals)
            if (g.Name == tokens[b].Text && g.Elements == 0)
                return Named(g.TypeName);
        return {};
    }
    if (e - b >= 3 && tokens[b].Kind == FxTokenKind::Identifier && tokens[b + 1].Text == "(" &&
        ClosesAt(tokens, b + 1, e - 1))
        return Named(tokens[b].Text); // a constructor: float3(0, 1, 0)
    return {};
}

constexpr int kNoFit = -1;

// How far the argument is from the parameter's type: exact, another base
// type, a scalar spread over a vector, a vector cut short; or no fit.
int Cost(const ArgumentType& arg, const FxField& param)
{
    FxGlobal p;
    if (param.ArraySize != 0 || !FxDeclarationReader::ClassifyNumeric(param.Type, p))
        return arg.Known ? kNoFit : 1;
    if (!arg.Known)
        return 1;
    const FxGlobal& a = arg.Shape;
    const int base = a.Base == p.Base ? 0 : 1;
    if (a.Class == p.Class && a.Rows == p.Rows && a.Columns == p.Columns)
        return base;
    if (a.Class == EffectVariableClass::Scalar)
        return 2 + base;
    if ((a.Class == p.Class && a.Rows >= p.Rows && a.Columns >= p.Columns) ||
        (a.Class == EffectVariableClass::Vector && p.Class == EffectVariableClass::Scalar))
        return 4 + base;
    return kNoFit;
}

std::vector<const FxField*> UniformParams(const FxFunction& f, std::size_t& withDefault)
{
    std::vector<const FxField*> uniforms;
    withDefault = 0;
    for (const FxField& p : f.Params)
        if (p.Uniform)
        {
            uniforms.push_back(&p);
            // A parameter counts as defaulted when its text contains "=".
            withDefault += p.Text.find('=') != std::string::npos ? 1 : 0;
        }
    return uniforms;
}

bool TakesCount(std::size_t args, std::size_t uniforms, std::size_t withDefault)
{
    // Arguments fill uniforms from the front, and the rest must be defaulted: 3 uniforms with 1
    // default take 2 or 3 arguments.
    return args <= uniforms && args + withDefault >= uniforms;
}

// Better in no argument worse, and in one at least strictly better.
bool Better(const std::vector<int>& a, const std::vector<int>& b)
{
    bool strictly = false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] > b[i])
            return false;
        strictly = strictly || a[i] < b[i];
    }
    return strictly;
}

std::string Plural(std::size_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }
}

bool EntryPointOverloads::IsOverloaded(const FxDocument& doc, const std::string& entry)
{
    auto it = doc.Functions.find(entry);
    return it != doc.Functions.end() && it->second.size() > 1;
}

std::string EntryPointOverloads::Converted(const FxField& param, const std::string& argument)
{
    FxGlobal g;
    if (param.ArraySize == 0 && FxDeclarationReader::ClassifyNumeric(param.Type, g))
        return "(" + param.Type + ")(" + argument + ")";
    return "(" + argument + ")";
}

const FxFunction* EntryPointOverloads::Select(const FxDocument& doc, const FxShaderRef& ref, std::string& errors)
{
    const std::string where = ref.File + "(" + std::to_string(ref.Line) + "): error: ";
    auto it = doc.Functions.find(ref.Entry);
    if (it == doc.Functions.end())
    {
        errors += where + "entry point '" + ref.Entry + "' not found\n";
        return nullptr;
    }
    const std::vector<FxFunction>& overloads = it->second;
    std::size_t withDefault = 0;
    // With a single overload only the argument count is checked, not the types.
    if (overloads.size() == 1)
    {
        const std::size_t uniforms = UniformParams(overloads[0], withDefault).size();
        if (TakesCount(ref.Args.size(), uniforms, withDefault))
            return &overloads[0];
        errors += where + "entry point '" + ref.Entry + "' has " + Plural(uniforms, "uniform parameter") + ", " +
                  Plural(ref.Args.size(), "argument") + " given\n";
        return nullptr;
    }

    std::vector<ArgumentType> args;
    for (const std::string& a : ref.Args)
        args.push_back(TypeOf(doc, a));
    std::vector<std::pair<const FxFunction*, std::vector<int>>> fits;
    for (const FxFunction& f : overloads)
    {
        const std::vector<const FxField*> uniforms = UniformParams(f, withDefault);
        if (!TakesCount(args.size(), uniforms.size(), withDefault))
            continue;
        std::vector<int> costs;
        for (std::size_t i = 0; i < args.size(); ++i)
            costs.push_back(Cost(args[i], *uniforms[i]));
        bool fit = true;
        for (int c : costs)
            fit = fit && c != kNoFit;
        if (fit)
            fits.emplace_back(&f, std::move(costs));
    }
    if (fits.empty())
    {
        errors += where + "no overload of entry point '" + ref.Entry + "' takes the " +
                  Plural(args.size(), "argument") + " given\n";
        return nullptr;
    }
    // A fit is returned only if it is better than every other fit, so a single fit wins at once
    // and two fits with equal costs leave none.
    for (const auto& [f, costs] : fits)
    {
        bool best = true;
        for (const auto& other : fits)
            best = best && (other.first == f || Better(costs, other.second));
        if (best)
            return f;
    }
    std::string places;
    for (std::size_t i = 0; i < fits.size(); ++i)
    {
        const FxFunction& f = *fits[i].first;
        // Locations are joined with ", " and a final " and ", and given as a line number when the
        // overload is in the referencing file.
        places += (i == 0                 ? ""
                   : i + 1 == fits.size() ? " and "
                                          : ", ") +
                  (f.File == ref.File ? "line " + std::to_string(f.Line) : f.File + "(" + std::to_string(f.Line) + ")");
    }
    errors += where + "ambiguous call to overloaded entry point '" + ref.Entry + "': the overloads at " + places +
              " fit equally well\n";
    return nullptr;
}
