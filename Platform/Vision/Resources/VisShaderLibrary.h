// Shader libraries and the effects compiled from them, as records: no shader runs here. A
// library file (".ShaderLib", a text format of this engine) names its effects, their
// techniques and passes, and the named constants and samplers each pass declares:
//
//   # a comment line
//   effect BluuFX
//   technique Blur
//   pass
//   vertex g_vHalfTexel
//   pixel g_vTexelStep
//   sampler BaseTexture
//   pass CBuildingVNShaderPass
//
// "technique" names a technique; further words are the tags a configuration must hold for it
// (its name when none is given). "pass" starts a pass, optionally made as a registered pass
// class. "vertex" declares a constant of the vertex stage (the pass's first table), "pixel" one
// of the pixel stage (its second), "sampler" the pass's next sampler.
// A pass line starts the technique's next pass. Constants and samplers before a technique's
// first pass line make its first pass; before any technique, they (and a pass line) make the
// effect's own technique (named after the effect, with no tags), so a library of plain effects
// with their constants is one technique of one pass each. Each compiled pass
// (VCompiledShaderPass, VisMesh.h) keeps the values written into its constants, by name or by
// register, for the program and its tests to read back. Writing a constant the pass does not
// declare warns and changes nothing. Each CreateEffect makes an effect of its own. Main thread
// only.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class VCompiledTechnique;

// What a library declares for one pass, one technique and one effect. An effect's constant
// sets hold the constants of all its passes; an effect without techniques compiles into one
// technique of one pass with them.
struct VShaderPassDesc_t
{
    std::string m_sClass; // the pass class; empty for the engine's own
    std::set<std::string> m_PixelConstants;
    std::set<std::string> m_VertexConstants;
    std::vector<std::string> m_Samplers;
};

struct VShaderTechniqueDesc_t
{
    std::string m_sName;
    std::vector<std::string> m_Tags;
    std::vector<VShaderPassDesc_t> m_Passes;
};

struct VShaderEffectDesc_t
{
    std::string m_sName;
    std::set<std::string> m_PixelConstants;
    std::set<std::string> m_VertexConstants;
    std::vector<VShaderTechniqueDesc_t> m_Techniques;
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

// An effect compiled with a parameter string and creation flags: its techniques in library
// order. A pass naming a class that is not registered, or not a pass class, is made as the
// engine's own pass (warned).
class VCompiledEffect : public VRefCounter
{
public:
    VCompiledEffect(const VShaderEffectDesc_t& desc, const char* szParams, int iFlags = 0);
    ~VCompiledEffect() override;

    const std::string& GetName() const { return m_sName; }
    const std::string& GetParams() const { return m_sParams; }
    int GetFlags() const { return m_iFlags; }
    VCompiledTechnique* GetDefaultTechnique() const { return GetTechnique(0); }
    int GetTechniqueCount() const { return static_cast<int>(m_Techniques.size()); }
    VCompiledTechnique* GetTechnique(int iIndex) const;
    // The first technique compatible with the configuration (VCompiledTechnique::
    // IsCompatibleWith), or null.
    VCompiledTechnique* FindCompatibleTechnique(const char* szConfiguration) const;

private:
    std::string m_sName;
    std::string m_sParams;
    int m_iFlags = 0;
    std::vector<VSmartPtr<VCompiledTechnique>> m_Techniques;
};

class VisShaderManager_cl
{
public:
    VisShaderManager_cl() = default;
    // Lets go of every library at the engine's end.
    ~VisShaderManager_cl() { Reset(); }
    VisShaderManager_cl(const VisShaderManager_cl&) = delete;
    VisShaderManager_cl& operator=(const VisShaderManager_cl&) = delete;

    // Loads the library file through the file manager, once per name; null (warned) when the
    // file is missing, too large or not a library.
    VShaderEffectLib* LoadShaderLibrary(const char* szFileName);
    // Compiles the effect of that name from the loaded libraries (the first that declares it);
    // null (warned) when none does.
    VCompiledEffect* CreateEffect(const char* szEffectName, const char* szParams, int iFlags = 0);
    // The technique of that name compiled with the parameter string: the first effect of the
    // loaded libraries that has a technique so named (or is so named and declares none) is
    // compiled and that technique kept; null (warned) when no library declares it.
    VSmartPtr<VCompiledTechnique> CreateTechnique(const char* szTechniqueName, const char* szParams);
    // The loaded library of that file name, or null.
    VShaderEffectLib* FindLibrary(const char* szFileName) const;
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
