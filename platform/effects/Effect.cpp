/*
 * Loads an effect file or source text into an Effect and answers lookups of its techniques and
 * variables. The file path is read as UTF-8 with forward slashes and handed to CreateFromMemory,
 * which builds the compiled data through EffectBuilder. Lookups index or search that data and
 * return a shared invalid object rather than null when nothing matches. Error text goes to the
 * caller's string when one is given.
 */
#include "platform/effects/Effect.h"

#include "platform/effects/EffectBuilder.h"
#include "platform/effects/EffectData.h"
#include "platform/files/RegularFile.h"
#include "platform/strings/WideString.h"

#include <cctype>

namespace
{
// Returned by every failed lookup and shared by all effects, so callers never get null.
EffectTechnique g_InvalidTechnique;
EffectVariable g_InvalidVariable;

// Compares letter by letter ignoring case and matches only when both strings end together; e.g.
// "World" matches "WORLD", but "Worl" does not match "World".
bool EqualsNoCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}
}

Effect::Effect(std::unique_ptr<EffectData> pData) : m_pData(std::move(pData)) {}
Effect::~Effect() = default;

HRESULT Effect::CreateFromFile(const std::wstring& path, GpuDevice* pDevice, Effect** ppEffect, std::string* pErrors)
{
    if (!ppEffect)
        return E_INVALIDARG;
    *ppEffect = nullptr;
    // Backslashes become forward slashes so Windows-style paths reach the file reader and include
    // resolution in one form.
    std::string narrow = ToUtf8(path);
    for (char& c : narrow)
        if (c == '\\')
            c = '/';
    std::string text;
    const RegularFile::Status status = RegularFile::Read(narrow, RegularFile::TextLimit, text);
    // A missing file gets the same file-not-found HRESULT as on Windows, with no error text; every
    // other read failure gives E_FAIL and a line naming the path.
    if (status == RegularFile::Status::NotFound)
        return HResultFromWin32(ERROR_FILE_NOT_FOUND);
    if (status != RegularFile::Status::Ok)
    {
        if (pErrors)
            *pErrors =
                narrow + ": error: the effect file cannot be loaded: " + RegularFile::StatusText(status, narrow) + "\n";
        return E_FAIL;
    }
    return CreateFromMemory(text, narrow, pDevice, ppEffect, pErrors);
}

HRESULT Effect::CreateFromMemory(const std::string& source, const std::string& name, GpuDevice* pDevice,
                                 Effect** ppEffect, std::string* pErrors)
{
    if (!ppEffect)
        return E_INVALIDARG;
    *ppEffect = nullptr;
    std::string errors;
    std::unique_ptr<EffectData> data = EffectBuilder::Build(source, name, pDevice, errors);
    // The builder's messages are passed on even when it succeeds, so the caller still sees
    // warnings.
    if (pErrors)
        *pErrors = errors;
    if (!data)
    {
        // A failed build always leaves the caller some error text, even when the builder wrote
        // none.
        if (pErrors && pErrors->empty())
            *pErrors = name + ": error: the effect could not be compiled\n";
        return E_FAIL;
    }
    *ppEffect = new Effect(std::move(data));
    return S_OK;
}

HRESULT Effect::GetDesc(EffectDesc* pDesc) const
{
    if (!pDesc)
        return E_INVALIDARG;
    // The counts are narrowed to 32 bits for the descriptor.
    pDesc->Techniques = static_cast<std::uint32_t>(m_pData->Techniques.size());
    pDesc->GlobalVariables = static_cast<std::uint32_t>(m_pData->Variables.size());
    return S_OK;
}

EffectTechnique* Effect::GetTechniqueByIndex(std::uint32_t index) const
{
    // Out-of-range indices get the shared invalid technique instead of failing.
    return index < m_pData->Techniques.size() ? m_pData->Techniques[index].get() : &g_InvalidTechnique;
}

// "Group|Technique" names a technique of a group; a plain name one outside
// any group, else the first of that name in a group (a tool-made file may
// hold every technique in groups).
EffectTechnique* Effect::GetTechniqueByName(const char* name) const
{
    if (!name)
        return &g_InvalidTechnique;
    const std::string_view wanted(name);
    // A bar splits the name into group and technique; with no bar the whole name is a technique
    // name.
    const std::size_t bar = wanted.find('|');
    const auto& records = m_pData->TechniqueRecords;
    // TechniqueRecords and Techniques are searched by the same index, so they must stay in the
    // same order.
    auto find = [&](auto matches) -> EffectTechnique*
    {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (matches(*records[i]))
                return m_pData->Techniques[i].get();
        return nullptr;
    };
    EffectTechnique* pFound =
        bar != std::string_view::npos
            ? find([&](const EffectTechniqueRecord& r)
                   { return r.Group == wanted.substr(0, bar) && r.Name == wanted.substr(bar + 1); })
            : find([&](const EffectTechniqueRecord& r) { return r.Group.empty() && r.Name == wanted; });
    // A plain name that matches no ungrouped technique falls back to the first grouped technique
    // with that name, in record order.
    if (!pFound && bar == std::string_view::npos)
        pFound = find([&](const EffectTechniqueRecord& r) { return r.Name == wanted; });
    return pFound ? pFound : &g_InvalidTechnique;
}

EffectVariable* Effect::GetVariableByIndex(std::uint32_t index) const
{
    // Variables hold records; the generic interface of the record at that index is handed out.
    return index < m_pData->Variables.size() ? &m_pData->Variables[index]->Generic : &g_InvalidVariable;
}

EffectVariable* Effect::GetVariableByName(const char* name) const
{
    if (name)
        if (EffectVariableRecord* r = m_pData->FindVariable(name))
            return &r->Generic;
    return &g_InvalidVariable;
}

EffectVariable* Effect::GetVariableBySemantic(const char* semantic) const
{
    // Variables without a semantic are skipped; the first variable in order whose semantic matches
    // wins.
    if (semantic)
        for (const auto& v : m_pData->Variables)
            if (!v->Semantic.empty() && EqualsNoCase(v->Semantic, semantic))
                return &v->Generic;
    return &g_InvalidVariable;
}
