#pragma once
#include "platform/effects/FxCursor.h"
#include "platform/effects/FxStateReader.h"

#include <map>
#include <string>
#include <vector>

// Techniques with their passes, groups of techniques and shader objects
// ("PixelShader ps = CompileShader(...);").
class FxTechniqueReader
{
public:
    FxTechniqueReader(FxCursor& cursor, FxDocument& doc, FxStateReader& states);

    // "technique11 [name] [annotation] { pass ... }" at the cursor, in the
    // group of that name (empty: in none).
    void ParseTechnique(const std::string& group = {});
    // "fxgroup name [annotation] { technique11 ... }": its techniques join
    // the effect's, in file order, each knowing its group.
    void ParseGroup();
    // "VertexShader name = CompileShader(...) | NULL;" at the cursor.
    void ParseShaderObject();

private:
    bool ParseShaderRef(FxShaderRef& ref);
    bool ParseEntryArguments(const FxToken& entry, std::vector<std::string>& args);
    bool ParsePassStatement(FxPass& pass);

    FxCursor& m_Cursor;
    FxDocument& m_Doc;
    FxStateReader& m_States;
    std::map<std::string, FxShaderRef> m_ShaderObjects;
};
