/*
 * Reads technique blocks, their passes, fxgroup blocks and named shader objects from the shared
 * cursor into the document. A pass is filled statement by statement: shader settings go through
 * ParseShaderRef, which also resolves names recorded earlier by ParseShaderObject, and state
 * settings are handed to FxStateReader. Errors are reported on the cursor; a failed pass statement
 * is skipped to its end so parsing goes on, while a broken technique or group is not recorded.
 * After a complete declaration, its source range from its first token to the end of the last one
 * taken is passed to Blank.
 */
#include "platform/effects/FxTechniqueReader.h"

#include "platform/effects/FxNumbers.h"

FxTechniqueReader::FxTechniqueReader(FxCursor& cursor, FxDocument& doc, FxStateReader& states)
    : m_Cursor(cursor), m_Doc(doc), m_States(states)
{
}

// Three forms: NULL or 0 leaves the stage unset, CompileShader(profile, Entry(args)) fills the
// reference, and a plain identifier copies a shader object, which must be declared earlier in the
// file because the map fills as declarations are read.
bool FxTechniqueReader::ParseShaderRef(FxShaderRef& ref)
{
    FxCursor& c = m_Cursor;
    const FxToken& t = c.Peek();
    if (t.Text == "NULL" || t.Text == "0")
    {
        c.Next();
        ref.Set = false;
        return true;
    }
    if (t.Text == "CompileShader")
    {
        c.Next();
        if (!c.Expect("("))
            return false;
        const FxToken profile = c.Next();
        if (profile.Kind != FxTokenKind::Identifier)
        {
            c.Error(profile, "shader profile expected");
            return false;
        }
        if (!c.Expect(","))
            return false;
        const FxToken entry = c.Next();
        if (entry.Kind != FxTokenKind::Identifier)
        {
            c.Error(entry, "entry point expected");
            return false;
        }
        if (!c.Expect("("))
            return false;
        // Args is emptied before parsing, but the other fields are written only after the closing
        // parenthesis, so a failure leaves the previous Profile and Entry in place.
        ref.Args.clear();
        if (!ParseEntryArguments(entry, ref.Args) || !c.Expect(")"))
            return false;
        ref.Set = true;
        ref.Profile = std::string(profile.Text);
        ref.Entry = std::string(entry.Text);
        // The position recorded is that of the entry name, not of CompileShader.
        ref.Line = entry.Line;
        ref.File = c.FileOf(entry);
        return true;
    }
    if (t.Kind == FxTokenKind::Identifier)
    {
        auto it = m_ShaderObjects.find(std::string(t.Text));
        if (it != m_ShaderObjects.end())
        {
            c.Next();
            ref = it->second;
            return true;
        }
    }
    c.Error(t, "shader expected, found '" + std::string(t.Text) +
                   "' (only CompileShader(profile, Entry()) and "
                   "NULL are supported)");
    return false;
}

// Entry(a, b, ...) up to and including its ')': each argument's text as
// written, split at the commas outside brackets.
bool FxTechniqueReader::ParseEntryArguments(const FxToken& entry, std::vector<std::string>& args)
{
    FxCursor& c = m_Cursor;
    if (c.Accept(")"))
        return true;
    for (;;)
    {
        // Each argument runs from here to the first comma or ')' at bracket depth zero, so
        // 'Entry(a, f(b, c))' gives the arguments 'a' and 'f(b, c)'.
        std::size_t first = c.Pos();
        int depth = 0;
        while (!c.AtEnd() && !(depth == 0 && (c.Peek().Text == "," || c.Peek().Text == ")")))
        {
            std::string_view t = c.Peek().Text;
            if (t == "(" || t == "[" || t == "{")
                ++depth;
            else if (t == ")" || t == "]" || t == "}")
                --depth;
            else if (t == ";")
                break;
            c.Next();
        }
        // A ';' at any depth, the end of input or an empty argument as in 'Entry(a,,b)' is an
        // error; the ';' is not consumed, so recovery starts at it.
        if (c.AtEnd() || c.Peek().Text == ";" || c.Pos() == first)
        {
            c.Error(c.Peek(), "argument of entry point '" + std::string(entry.Text) + "' expected, found '" +
                                  std::string(c.Peek().Text) + "'");
            return false;
        }
        args.emplace_back(c.TextFrom(first));
        if (c.Accept(")"))
            return true;
        c.Next(); // ,
    }
}

// Consumes the type keyword, the name and the token after the name before the shader; a second
// object of the same name replaces the first, and nothing is recorded or blanked on failure.
void FxTechniqueReader::ParseShaderObject()
{
    FxCursor& c = m_Cursor;
    std::size_t begin = c.Peek().Begin;
    c.Next();
    std::string name(c.Next().Text);
    c.Next(); // =
    FxShaderRef ref;
    if (!ParseShaderRef(ref) || !c.Expect(";"))
        return;
    m_ShaderObjects[name] = ref;
    c.Blank(begin, c.PrevEnd());
}

bool FxTechniqueReader::ParsePassStatement(FxPass& pass)
{
    FxCursor& c = m_Cursor;
    const FxToken call = c.Next();
    std::string_view name = call.Text;
    if (c.Peek().Text != "(")
    {
        c.Error(call, "unsupported pass statement '" + std::string(name) + "'");
        return false;
    }
    c.Next();
    // Each set call writes its stage's slot, so a later SetPixelShader in the same pass replaces
    // an earlier one.
    auto stage = [&](FxStage s) -> bool { return ParseShaderRef(pass.Shaders[static_cast<int>(s)]); };
    bool ok = true;
    if (name == "SetVertexShader")
        ok = stage(FxStage::Vertex);
    else if (name == "SetGeometryShader")
        ok = stage(FxStage::Geometry);
    else if (name == "SetPixelShader")
        ok = stage(FxStage::Pixel);
    else if (name == "SetHullShader" || name == "SetDomainShader" || name == "SetComputeShader")
    {
        // These stages parse a shader reference only so that NULL can be accepted; any actual
        // shader is an error.
        FxShaderRef ref;
        ok = ParseShaderRef(ref);
        if (ok && ref.Set)
        {
            c.Error(call, std::string(name) + " is not supported");
            ok = false;
        }
    }
    else if (name == "SetRasterizerState")
        ok = m_States.ParseStateReference(call, pass.Rasterizer, FxStateReader::Kind::Rasterizer);
    else if (name == "SetBlendState")
    {
        // SetBlendState(state, factor, mask): a mask is read only after a factor. The factor is
        // used only with four numbers and the mask only with one; other well-formed values are
        // parsed and dropped.
        FxStateReader::Value factor, mask;
        bool hasFactor = false, hasMask = false;
        ok = m_States.ParseStateReference(call, pass.Blend, FxStateReader::Kind::Blend) &&
             m_States.ParseOptionalValue(factor, hasFactor) &&
             (!hasFactor || m_States.ParseOptionalValue(mask, hasMask));
        if (ok && hasFactor && factor.Numbers.size() == 4)
            for (int i = 0; i < 4; ++i)
                pass.BlendFactor[i] = static_cast<float>(factor.Numbers[i]);
        if (ok && hasMask && mask.Numbers.size() == 1)
            pass.SampleMask = FxClampU32(mask.Numbers[0]);
    }
    else if (name == "SetDepthStencilState")
    {
        // SetDepthStencilState(state, ref): a reference with one number is stored through
        // FxClampU32; other values are dropped.
        FxStateReader::Value ref;
        bool hasRef = false;
        ok = m_States.ParseStateReference(call, pass.DepthStencil, FxStateReader::Kind::DepthStencil) &&
             m_States.ParseOptionalValue(ref, hasRef);
        if (ok && hasRef && ref.Numbers.size() == 1)
            pass.StencilRef = FxClampU32(ref.Numbers[0]);
    }
    else
    {
        c.Error(call, "unsupported pass statement '" + std::string(name) + "'");
        return false;
    }
    // The closing ')' and ';' are checked only when the arguments were read; on false the caller
    // skips to the statement end.
    return ok && c.Expect(")") && c.Expect(";");
}

void FxTechniqueReader::ParseGroup()
{
    FxCursor& c = m_Cursor;
    const std::size_t begin = c.Peek().Begin;
    c.Next();
    const FxToken name = c.Peek();
    if (name.Kind != FxTokenKind::Identifier)
    {
        c.Error(name, "group name expected, found '" + std::string(name.Text) + "'");
        return;
    }
    c.Next();
    c.SkipAnnotation();
    if (!c.Expect("{"))
        return;
    while (!c.AtEnd() && c.Peek().Text != "}" && !c.Full())
    {
        std::string_view w = c.Peek().Text;
        if (w != "technique" && w != "technique10" && w != "technique11")
        {
            c.Error(c.Peek(),
                    "'technique11' expected in group '" + std::string(name.Text) + "', found '" + std::string(w) + "'");
            return;
        }
        // ParseTechnique returns nothing, so a rise in the cursor's error count is how a failed
        // technique stops the group, which is then neither closed nor blanked.
        const int before = c.ErrorCount();
        ParseTechnique(std::string(name.Text));
        if (c.ErrorCount() > before)
            return;
    }
    if (!c.Expect("}"))
        return;
    c.Accept(";");
    c.Blank(begin, c.PrevEnd());
}

void FxTechniqueReader::ParseTechnique(const std::string& group)
{
    FxCursor& c = m_Cursor;
    std::size_t begin = c.Peek().Begin;
    c.Next();
    FxTechnique tech;
    tech.Group = group;
    if (c.Peek().Kind == FxTokenKind::Identifier)
        tech.Name = std::string(c.Next().Text);
    c.SkipAnnotation();
    if (!c.Expect("{"))
        return;
    while (!c.AtEnd() && c.Peek().Text != "}")
    {
        if (c.Peek().Text != "pass")
        {
            c.Error(c.Peek(), "'pass' expected, found '" + std::string(c.Peek().Text) + "'");
            return;
        }
        c.Next();
        FxPass pass;
        if (c.Peek().Kind == FxTokenKind::Identifier)
            pass.Name = std::string(c.Next().Text);
        c.SkipAnnotation();
        if (!c.Expect("{"))
            return;
        // A failed statement is skipped past its end so that one error does not end the pass.
        while (!c.AtEnd() && c.Peek().Text != "}" && !c.Full())
            if (!ParsePassStatement(pass))
                c.SkipToStatementEnd();
        if (!c.Expect("}"))
            return;
        // A pass is added only after its closing brace, and the technique reaches the document
        // only when all of it has been read.
        tech.Passes.push_back(pass);
    }
    if (!c.Expect("}"))
        return;
    c.Accept(";");
    c.Blank(begin, c.PrevEnd());
    m_Doc.Techniques.push_back(tech);
}
