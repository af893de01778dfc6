/*
 * Decides what a generated HLSL entry point must change about the user's entry point, then writes
 * that wrapper's source. Needs inspects the chosen overload's non-uniform parameters and return
 * type for clip or cull distance semantics and for column-major matrix inputs, and Any says
 * whether a wrapper is needed at all. Write then emits twin structs, a function named
 * "tw<serial>_<entry>" and a body that copies values in, calls the entry point and copies results
 * out. The anonymous Writer keeps each twin definition to one copy per serial, and its Copy gives
 * the field-by-field statements between a struct and its twin. The serial is the only thing that
 * keeps names apart between wrappers, so each wrapper in one effect needs its own.
 */
#include "platform/effects/EntryPointWrapper.h"

#include "platform/effects/EntryPointOverloads.h"

#include <cctype>
#include <set>
#include <sstream>

namespace
{
// Case-insensitive prefix test: a string shorter than the prefix fails, and an empty prefix
// matches anything.
bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() ||
            std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// "float4x3" -> "float3x4"; "matrix" -> "float4x4"; empty when not a matrix.
std::string TransposedMatrixType(const std::string& type)
{
    // A bare matrix is 4 by 4, so its transposed type has the same shape, spelled out.
    if (type == "matrix")
        return "float4x4";
    const std::size_t n = type.size();
    // The type must end in "<digit>x<digit>", and the part before the first digit must end in a
    // letter, so "4x3" and "float24x3" both give empty.
    if (n < 4 || type[n - 2] != 'x' || !std::isdigit(static_cast<unsigned char>(type[n - 1])) ||
        !std::isdigit(static_cast<unsigned char>(type[n - 3])))
        return {};
    const std::string base = type.substr(0, n - 3);
    if (base.empty() || !std::isalpha(static_cast<unsigned char>(base.back())))
        return {};
    // Swaps the two digits: for "half2x3" the base is "half", and the result is "half" + '3' + "x"
    // + '2' = "half3x2".
    return base + type[n - 1] + "x" + type[n - 3];
}

// A field whose type is not a matrix is never column-major here, whatever its RowMajor flag says.
bool IsColumnMajorMatrix(const FxField& f) { return !f.RowMajor && !TransposedMatrixType(f.Type).empty(); }

// The last identifier of a return type as written ("precise float4" -> "float4").
std::string BareType(const std::string& written)
{
    // Steps back over trailing characters that cannot be in an identifier, then over the
    // identifier itself; text with no identifier characters gives empty.
    std::size_t end = written.size();
    while (end > 0 && !(std::isalnum(static_cast<unsigned char>(written[end - 1])) || written[end - 1] == '_'))
        --end;
    std::size_t begin = end;
    while (begin > 0 && (std::isalnum(static_cast<unsigned char>(written[begin - 1])) || written[begin - 1] == '_'))
        --begin;
    return written.substr(begin, end - begin);
}

enum class Change
{
    None,
    RenameClip,      // clip/cull semantics become varyings
    TransposeMatrix, // column-major matrices are read row by row
};

// A field needs the change only through its own semantic (a clip or cull distance), or by being a
// column-major matrix that carries a semantic; a matrix with no semantic is left alone.
bool FieldChanges(const FxField& f, Change change)
{
    if (change == Change::RenameClip)
        return !EntryPointWrapper::ClipVarying(f.Semantic).empty();
    if (change == Change::TransposeMatrix)
        return !f.Semantic.empty() && IsColumnMajorMatrix(f);
    return false;
}

// The declaration with its semantic renamed or its matrix type transposed.
std::string ChangedText(const FxField& f, Change change)
{
    // SemanticAt and TypeAt are offsets into f.Text; when the needed offset is npos the text comes
    // back unchanged. The type is replaced before the majorness words are erased, because erasing
    // first would move the text away from TypeAt.
    std::string text = f.Text;
    if (change == Change::RenameClip && f.SemanticAt != std::string::npos)
        text.replace(f.SemanticAt, f.Semantic.size(), EntryPointWrapper::ClipVarying(f.Semantic));
    else if (change == Change::TransposeMatrix && f.TypeAt != std::string::npos)
    {
        text.replace(f.TypeAt, f.Type.size(), TransposedMatrixType(f.Type));
        // The wrapper's matrix is read row by row whatever the file says.
        for (const char* word : {"column_major", "row_major"})
            for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word))
                text.erase(at, std::string(word).size());
    }
    return text;
}

// Collects the twin struct definitions for one wrapper. The serial goes into every twin name, so
// wrappers appended to the same HLSL do not redeclare each other's structs.
class Writer
{
public:
    Writer(const FxDocument& doc, int serial) : m_Doc(doc), m_Serial(serial) {}

    // True only when type names a struct in doc.Structs and at least one of its direct fields
    // needs the change; fields of nested structs are not looked into.
    bool StructChanges(const std::string& type, Change change) const
    {
        auto s = m_Doc.Structs.find(type);
        if (s == m_Doc.Structs.end())
            return false;
        for (const FxField& f : s->second)
            if (FieldChanges(f, change))
                return true;
        return false;
    }

    // The struct's twin with the change applied, written once.
    std::string Twin(const std::string& type, Change change)
    {
        // For serial 3, RenameClip and struct VSOut, the name is "tw3c_VSOut". The set stops a
        // second request from writing the definition again. The type must be in doc.Structs,
        // because at() throws otherwise.
        const std::string name = "tw" + std::to_string(m_Serial) + (change == Change::RenameClip ? "c_" : "m_") + type;
        if (m_Written.insert(name).second)
        {
            m_Structs << "struct " << name << "\n{\n";
            // A field keeps its original text unless FieldChanges says otherwise, so unaffected
            // fields are declared exactly as the user wrote them.
            for (const FxField& f : m_Doc.Structs.at(type))
                m_Structs << "    " << (FieldChanges(f, change) ? ChangedText(f, change) : f.Text) << ";\n";
            m_Structs << "};\n";
        }
        return name;
    }

    // Statements copying a struct value field by field into its twin or back.
    static std::string Copy(const FxDocument& doc, const std::string& type, Change change, const std::string& to,
                            const std::string& from)
    {
        std::string code;
        // A struct and its twin share field names, so one assignment per field works in both
        // directions. Only a TransposeMatrix copy wraps changed fields in transpose(); copies
        // written with Change::None move values unaltered.
        for (const FxField& f : doc.Structs.at(type))
        {
            std::string value = from + "." + f.Name;
            if (change == Change::TransposeMatrix && FieldChanges(f, change))
                value = "transpose(" + value + ")";
            code += "    " + to + "." + f.Name + " = " + value + ";\n";
        }
        return code;
    }

    std::string Structs() const { return m_Structs.str(); }

private:
    // Must outlive the writer: only a reference is held.
    const FxDocument& m_Doc;
    int m_Serial;
    // Names of twins already written, so each definition appears once in m_Structs.
    std::set<std::string> m_Written;
    std::ostringstream m_Structs;
};
}

// Matches either prefix case-insensitively, and the rest must be digits only, possibly none.
// "sv_clipdistance0" gives "TW_CLIPDISTANCE0"; "SV_ClipDistanceX" gives empty.
std::string EntryPointWrapper::ClipVarying(const std::string& semantic)
{
    for (const char* kind : {"SV_ClipDistance", "SV_CullDistance"})
        if (StartsWithNoCase(semantic, kind))
        {
            std::string rest = semantic.substr(std::string(kind).size());
            for (char c : rest)
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return {};
            // kind[4] tells the two prefixes apart: it is 'l' in "SV_ClipDistance" and 'u' in
            // "SV_CullDistance".
            return std::string(kind[4] == 'l' ? "TW_CLIPDISTANCE" : "TW_CULLDISTANCE") + rest;
        }
    return {};
}

EntryPointNeeds EntryPointWrapper::Needs(const FxDocument& doc, const FxShaderRef& ref, const FxFunction& fn,
                                         FxStage stage, bool passHasGeometryShader)
{
    EntryPointNeeds needs;
    needs.UniformArguments = !ref.Args.empty();
    needs.Overloaded = EntryPointOverloads::IsOverloaded(doc, ref.Entry);
    // Used only for StructChanges, which writes nothing, so its serial does not matter.
    Writer probe(doc, 0);
    // Scans non-uniform parameters that flow in the asked direction (inout counts for both),
    // testing the parameter itself and the direct fields of its struct type. For outputs, the
    // struct named by the return type is tested too.
    auto any = [&](Change change, bool inputs)
    {
        for (const FxField& p : fn.Params)
        {
            if (p.Uniform || (inputs ? !p.In : !p.Out))
                continue;
            if (FieldChanges(p, change) || probe.StructChanges(p.Type, change))
                return true;
        }
        return !inputs && probe.StructChanges(BareType(fn.ReturnType), change);
    };
    // Clip outputs are renamed only when a geometry shader follows the vertex shader, the geometry
    // shader renames its clip inputs, and only vertex shader inputs are transposed.
    if (stage == FxStage::Vertex && passHasGeometryShader)
        needs.ClipOutputsAsVaryings = any(Change::RenameClip, false);
    if (stage == FxStage::Geometry)
        needs.ClipInputsAsVaryings = any(Change::RenameClip, true);
    if (stage == FxStage::Vertex)
        needs.TransposeMatrixInputs = any(Change::TransposeMatrix, true);
    return needs;
}

bool EntryPointWrapper::Any(const EntryPointNeeds& needs)
{
    return needs.UniformArguments || needs.Overloaded || needs.ClipOutputsAsVaryings || needs.ClipInputsAsVaryings ||
           needs.TransposeMatrixInputs;
}

void EntryPointWrapper::Write(const FxDocument& doc, const FxShaderRef& ref, const FxFunction& fn,
                              const EntryPointNeeds& needs, int serial, std::string& entry, std::string& code)
{
    Writer writer(doc, serial);
    std::vector<std::string> params, callArgs;
    std::string before, after;
    // nextArg walks ref.Args in the order of the uniform parameters; temp numbers the locals
    // tw_v0, tw_v1 and so on.
    std::size_t nextArg = 0;
    int temp = 0;
    for (const FxField& p : fn.Params)
    {
        if (p.Uniform)
        {
            // Uniform parameters drop out of the wrapper's signature. Each one takes the pass's
            // next argument, converted to the parameter's type, so the call resolves to the chosen
            // overload.
            if (nextArg < ref.Args.size())
                callArgs.push_back(EntryPointOverloads::Converted(p, ref.Args[nextArg++]));
            continue;
        }
        Change change = Change::None;
        // An inout parameter can be renamed only as a geometry-shader input. Renaming of outputs
        // applies only to pure out parameters, and transposition only to pure in parameters.
        if (p.In && needs.ClipInputsAsVaryings)
            change = Change::RenameClip;
        else if (p.Out && !p.In && needs.ClipOutputsAsVaryings)
            change = Change::RenameClip;
        else if (p.In && !p.Out && needs.TransposeMatrixInputs)
            change = Change::TransposeMatrix;
        if (change != Change::None && FieldChanges(p, change))
        {
            // A value of its own type: only the declaration changes.
            params.push_back(ChangedText(p, change));
            // The wrapper declares the transposed type, for example float3x4 for a column-major
            // float4x3 input, and transpose() turns the value back into the float4x3 the entry
            // point takes.
            callArgs.push_back(change == Change::TransposeMatrix ? "transpose(" + p.Name + ")" : p.Name);
            continue;
        }
        // The parameter passes through untouched when no change applies, when its struct has no
        // affected fields, or when the type's place in its text is unknown and the declaration
        // cannot be rewritten.
        if (change == Change::None || !writer.StructChanges(p.Type, change) || p.TypeAt == std::string::npos)
        {
            params.push_back(p.Text);
            callArgs.push_back(p.Name);
            continue;
        }
        // A struct (or an array of them) through a twin struct and a copy.
        const std::string twin = writer.Twin(p.Type, change);
        std::string text = p.Text;
        // Only the type becomes the twin; the name, semantic and array size stay as written.
        text.replace(p.TypeAt, p.Type.size(), twin);
        params.push_back(text);
        const std::string local = "tw_v" + std::to_string(temp++);
        const std::string count = std::to_string(p.ArraySize);
        // The local has the original type, so the entry point receives exactly what it declares.
        before += "    " + p.Type + " " + local + (p.ArraySize ? "[" + count + "]" : "") + ";\n";
        auto copy = [&](bool intoOriginal)
        {
            const std::string index = p.ArraySize ? "[tw_k]" : "";
            // Inputs are copied from the twin parameter into the local, with transpose() for
            // matrix changes. Outputs are copied back from the local into the twin parameter
            // unaltered. Arrays repeat this in an unrolled loop over tw_k, with the same index on
            // both sides.
            std::string body = intoOriginal ? Writer::Copy(doc, p.Type, change, local + index, p.Name + index)
                                            : Writer::Copy(doc, p.Type, Change::None, p.Name + index, local + index);
            if (!p.ArraySize)
                return body;
            return "    [unroll] for (int tw_k = 0; tw_k < " + count + "; ++tw_k)\n    {\n" + body + "    }\n";
        };
        // An inout parameter gets both copies: one before the call and one after it.
        if (p.In)
            before += copy(true);
        if (p.Out)
            after += copy(false);
        callArgs.push_back(local);
    }

    std::string call = ref.Entry + "(";
    for (std::size_t i = 0; i < callArgs.size(); ++i)
        call += (i ? ", " : "") + callArgs[i];
    call += ")";

    // The written return type may carry modifiers. The bare name is used for comparisons and for
    // the local tw_r, while the signature keeps the written text unless a twin replaces it.
    const std::string returned = BareType(fn.ReturnType);
    std::string returnType = fn.ReturnType;
    std::string body = before;
    // The statements in after run once the call has returned, so in every branch the out copies
    // come before the return.
    if (returned == "void")
        body += "    " + call + ";\n" + after;
    else if (needs.ClipOutputsAsVaryings && writer.StructChanges(returned, Change::RenameClip))
    {
        // A returned struct with clip fields is copied into its twin tw_o, so the semantics it
        // carries out of the vertex shader are the renamed ones.
        const std::string twin = writer.Twin(returned, Change::RenameClip);
        returnType = twin;
        body += "    " + returned + " tw_r = " + call + ";\n" + after + "    " + twin + " tw_o;\n" +
                Writer::Copy(doc, returned, Change::None, "tw_o", "tw_r") + "    return tw_o;\n";
    }
    else
        body += "    " + returned + " tw_r = " + call + ";\n" + after + "    return tw_r;\n";

    std::string semantic = fn.Semantic;
    // A clip distance on the function's own return semantic gets the same renaming.
    if (needs.ClipOutputsAsVaryings && !ClipVarying(semantic).empty())
        semantic = ClipVarying(semantic);

    // For serial 2 and entry "VS" the name is "tw2_VS". The twin structs are written before the
    // signature, which uses them.
    entry = "tw" + std::to_string(serial) + "_" + ref.Entry;
    std::ostringstream out;
    // Messages about the generated code point at the pass that asked for it.
    out << "\n#line " << ref.Line << " \"" << ref.File << "\"\n"
        << writer.Structs() << fn.Attributes << "\n"
        << returnType << " " << entry << "(";
    for (std::size_t i = 0; i < params.size(); ++i)
        out << (i ? ",\n    " : "") << params[i];
    out << ")" << (semantic.empty() ? "" : " : " + semantic) << "\n{\n" << body << "}\n";
    code = out.str();
}
