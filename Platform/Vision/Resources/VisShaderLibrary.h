// Shader libraries and the effects compiled from them, as records: no shader runs here. A
// library file (".ShaderLib", a text format of this engine) names its effects and the named
// constants each declares for the pixel and the vertex stage:
//
//   # comment
//   effect CloudEffectInstancing
//   pixel CloudParams
//   vertex g_vFogParams
//
// An effect compiles into one technique of one pass (VCompiledShaderPass, VisMesh.h) that
// keeps the values written into its constants, by name or by register, for the program and its
// tests to read back. Writing a constant the effect does not declare warns and changes
// nothing. Each CreateEffect makes an effect of its own. Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class VCompiledTechnique;

// What a library declares for one effect.
struct VShaderEffectDesc_t
{
    std::string m_sName;
    std::set<std::string> m_PixelConstants;
    std::set<std::string> m_VertexConstants;
};

// A loaded shader library: its file name and its effects in file order.
class VShaderEffectLib : public VRefCounter
{
public:
    // bytes, the largest library file read
    static constexpr int64_t MAX_FILE_SIZE = 64 * 1024;
    // characters of a name, and effects and constants of one library
    static constexpr size_t MAX_NAME_LENGTH = 128;
    static constexpr size_t MAX_ENTRIES = 1024;

    // Reads the library text; false with the line and what is wrong in sError (a name that is
    // too long or holds a control character, an entry of no kind, ...).
    static bool Parse(const std::string& sText, std::vector<VShaderEffectDesc_t>& effects, std::string& sError);

    const std::string& GetFilename() const { return m_sName; }
    const VShaderEffectDesc_t* FindEffect(const char* szName) const;
    int GetEffectCount() const { return static_cast<int>(m_Effects.size()); }

private:
    friend class VisShaderManager_cl;
    std::string m_sName;
    std::vector<VShaderEffectDesc_t> m_Effects;
};

// An effect compiled with a parameter string: its techniques (one here).
class VCompiledEffect : public VRefCounter
{
public:
    VCompiledEffect(const VShaderEffectDesc_t& desc, const char* szParams);
    ~VCompiledEffect() override;

    const std::string& GetName() const { return m_sName; }
    const std::string& GetParams() const { return m_sParams; }
    VCompiledTechnique* GetDefaultTechnique() const { return m_pTechnique; }

private:
    std::string m_sName;
    std::string m_sParams;
    VCompiledTechnique* m_pTechnique = nullptr; // counted
};

class VisShaderManager_cl
{
public:
    // Loads the library file through the file manager, once per name; null (warned) when the
    // file is missing, too large or not a library.
    VShaderEffectLib* LoadShaderLibrary(const char* szFileName);
    // Compiles the effect of that name from the loaded libraries (the first that declares it);
    // null (warned) when none does.
    VCompiledEffect* CreateEffect(const char* szEffectName, const char* szParams);
    int GetLoadedLibraryCount() const { return static_cast<int>(m_Libraries.size()); }

    // Forgets every library (test access).
    void Reset();

private:
    std::vector<VShaderEffectLib*> m_Libraries; // counted
};

namespace Vision
{
extern VisShaderManager_cl Shaders;
}
