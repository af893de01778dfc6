/*
 * Finds effect variables by name for four handle kinds. Each public Find forwards to one template,
 * which resolves the name, narrows the variable to the handle's kind through the As overloads and
 * keeps it only when it exists and is valid. A handle already set ends the search at once, so
 * calling Find again on a later load only fills the gaps.
 */
#include "engine/graphics/MaterialVariables.h"

#include "engine/core/Logger.h"
#include "platform/effects/Effect.h"
#include "platform/effects/EffectMatrixVariable.h"
#include "platform/effects/EffectScalarVariable.h"
#include "platform/effects/EffectShaderResourceVariable.h"
#include "platform/effects/EffectVariable.h"
#include "platform/effects/EffectVectorVariable.h"
#include "platform/strings/WideString.h"

namespace
{
// The second parameter is never read: only its type picks the overload, so FindVariable can pass
// the handle itself.
EffectShaderResourceVariable* As(EffectVariable* pVariable, EffectShaderResourceVariable*)
{
    return pVariable->AsShaderResource();
}
EffectVectorVariable* As(EffectVariable* pVariable, EffectVectorVariable*) { return pVariable->AsVector(); }
EffectScalarVariable* As(EffectVariable* pVariable, EffectScalarVariable*) { return pVariable->AsScalar(); }
EffectMatrixVariable* As(EffectVariable* pVariable, EffectMatrixVariable*) { return pVariable->AsMatrix(); }

template <typename T>
void FindVariable(T*& handle, const Effect* pEffect, const wchar_t* origin, const char* name, bool quiet)
{
    if (handle)
        return;
    // A null effect finds nothing and, unless quiet, warns just like a missing name.
    EffectVariable* pVariable = pEffect ? pEffect->GetVariableByName(name) : nullptr;
    T* pTyped = pVariable ? As(pVariable, handle) : nullptr;
    // Only a handle that exists and reports IsValid is kept; any other outcome leaves the handle
    // null.
    if (pTyped && pTyped->IsValid())
    {
        handle = pTyped;
        return;
    }
    handle = nullptr;
    if (!quiet)
        Logger::LogWarning(std::wstring(origin) + L" > '" + WidenBytes(name) + L"' variable not found!");
}
}

void MaterialVariables::Find(EffectShaderResourceVariable*& handle, const Effect* pEffect, const wchar_t* origin,
                             const char* name, bool quiet)
{
    FindVariable(handle, pEffect, origin, name, quiet);
}

void MaterialVariables::Find(EffectVectorVariable*& handle, const Effect* pEffect, const wchar_t* origin,
                             const char* name, bool quiet)
{
    FindVariable(handle, pEffect, origin, name, quiet);
}

void MaterialVariables::Find(EffectScalarVariable*& handle, const Effect* pEffect, const wchar_t* origin,
                             const char* name, bool quiet)
{
    FindVariable(handle, pEffect, origin, name, quiet);
}

void MaterialVariables::Find(EffectMatrixVariable*& handle, const Effect* pEffect, const wchar_t* origin,
                             const char* name, bool quiet)
{
    FindVariable(handle, pEffect, origin, name, quiet);
}
