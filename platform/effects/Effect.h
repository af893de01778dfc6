#pragma once
#include "platform/effects/EffectTypes.h"
#include "platform/errors/HResult.h"

#include <memory>
#include <string>

class GpuDevice;
class EffectTechnique;
class EffectVariable;
class EffectData;

// An effect file compiled for the GPU: techniques of passes, each pass one
// linked program, and the effect's global variables with their values.
// Every lookup returns an object (invalid when absent), never null.
class Effect final
{
public:
    // Compiles an effect source file (HLSL with technique/pass blocks and
    // state objects). #include resolves beside the including file, else in
    // the working folder.
    // On failure returns a failing HRESULT and *ppEffect = null; when the
    // compiler produced messages they are in *pErrors (file, line, text).
    // pDevice may be null: then a GL context must be current. On a device of
    // the null back end no program is linked and passes apply state only.
    static HRESULT CreateFromFile(const std::wstring& path, GpuDevice* pDevice, Effect** ppEffect,
                                  std::string* pErrors);
    // The same from source text in memory; name is used in messages and as
    // the base for relative includes.
    static HRESULT CreateFromMemory(const std::string& source, const std::string& name, GpuDevice* pDevice,
                                    Effect** ppEffect, std::string* pErrors);

    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    bool IsValid() const { return true; }
    HRESULT GetDesc(EffectDesc* pDesc) const;

    EffectTechnique* GetTechniqueByIndex(std::uint32_t index) const;
    EffectTechnique* GetTechniqueByName(const char* name) const;

    EffectVariable* GetVariableByIndex(std::uint32_t index) const;
    EffectVariable* GetVariableByName(const char* name) const;
    // Semantics are compared without regard to case ("World" finds ": WORLD").
    EffectVariable* GetVariableBySemantic(const char* semantic) const;

private:
    explicit Effect(std::unique_ptr<EffectData> pData);
    std::unique_ptr<EffectData> m_pData;
};
