/*
 * Turns the text of shader libraries into effect descriptions, and those into effects whose
 * techniques hold passes. Loaded libraries are kept in load order, and creating an effect or a
 * technique searches them and instantiates the first match, so a library has to be loaded before
 * its names can be asked for. The passes here record constants, registers and sampler textures for
 * later reading rather than drawing, and they refuse names the library did not declare. A surface
 * takes an effect's default technique together with copies of the effect's name and parameters.
 */
#include "Platform/Vision/Resources/VisShaderLibrary.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFrameRecord.h"

#include <cstring>
#include <iterator>
#include <sstream>

VisShaderManager_cl Vision::Shaders;

// ---- shader passes: constants as records ----

void VCompiledShaderPass::SetEffect(const std::string& sEffect, const std::set<std::string>& pixelConstants,
                                    const std::set<std::string>& vertexConstants)
{
    // SetNamed checks names against these sets and GetConstantRegister numbers their entries, so
    // they must be in place before a constant is set by name.
    m_sEffect = sEffect;
    m_PixelDeclared = pixelConstants;
    m_VertexDeclared = vertexConstants;
}

// The shared body of the two named setters: the stage only words the warning, while the declared
// set and the value map decide where the write goes. A refused write changes neither the values
// nor the write count.
bool VCompiledShaderPass::SetNamed(const char* szStage, const std::set<std::string>& declared,
                                   std::map<std::string, SValue>& values, const char* szName, float fX, float fY,
                                   float fZ, float fW)
{
    if (!szName || !declared.count(szName))
    {
        Vision::Error.Warning("VCompiledShaderPass::Set%sConstant: effect '%s' declares no %s constant '%s'", szStage,
                              m_sEffect.c_str(), szStage, szName ? szName : "");
        return false;
    }
    values[szName] = SValue{{fX, fY, fZ, fW}};
    // Counts writes, not distinct constants: setting the same name twice keeps one value but adds
    // 2.
    ++m_iConstantWrites;
    return true;
}

bool VCompiledShaderPass::SetRegister(const char* szStage, std::map<int, SValue>& values, int iRegister,
                                      const float afValue[4])
{
    // Valid registers run from 0 to MAX_REGISTERS - 1. Unlike a named constant, a register needs
    // no declaration in the library.
    if (iRegister < 0 || iRegister >= MAX_REGISTERS || !afValue)
    {
        Vision::Error.Warning("VCompiledShaderPass::Set%sRegister: there is no register %d", szStage, iRegister);
        return false;
    }
    values[iRegister] = SValue{{afValue[0], afValue[1], afValue[2], afValue[3]}};
    ++m_iConstantWrites;
    return true;
}

bool VCompiledShaderPass::SetPixelConstant(const char* szName, float fX, float fY, float fZ, float fW)
{
    return SetNamed("Pixel", m_PixelDeclared, m_PixelConstants, szName, fX, fY, fZ, fW);
}

bool VCompiledShaderPass::SetVertexConstant(const char* szName, float fX, float fY, float fZ, float fW)
{
    return SetNamed("Vertex", m_VertexDeclared, m_VertexConstants, szName, fX, fY, fZ, fW);
}

void VCompiledShaderPass::SetPixelRegister(int iRegister, const float afValue[4])
{
    // The result is dropped here, so a caller learns of a bad register only through the warning.
    SetRegister("Pixel", m_PixelRegisters, iRegister, afValue);
}

void VCompiledShaderPass::SetVertexRegister(int iRegister, const float afValue[4])
{
    SetRegister("Vertex", m_VertexRegisters, iRegister, afValue);
}

bool VCompiledShaderPass::GetPixelConstant(const char* szName, float afValue[4]) const
{
    // A null name takes the same way out as a name never written. A declared constant without a
    // written value also gives false, and afValue is then untouched.
    const auto it = szName ? m_PixelConstants.find(szName) : m_PixelConstants.end();
    if (it == m_PixelConstants.end())
        return false;
    std::memcpy(afValue, it->second.m_af, sizeof(it->second.m_af));
    return true;
}

bool VCompiledShaderPass::GetVertexConstant(const char* szName, float afValue[4]) const
{
    const auto it = szName ? m_VertexConstants.find(szName) : m_VertexConstants.end();
    if (it == m_VertexConstants.end())
        return false;
    std::memcpy(afValue, it->second.m_af, sizeof(it->second.m_af));
    return true;
}

bool VCompiledShaderPass::GetPixelRegister(int iRegister, float afValue[4]) const
{
    // Registers have maps of their own, so a value set by name is not found here, nor the other
    // way round.
    const auto it = m_PixelRegisters.find(iRegister);
    if (it == m_PixelRegisters.end())
        return false;
    std::memcpy(afValue, it->second.m_af, sizeof(it->second.m_af));
    return true;
}

bool VCompiledShaderPass::GetVertexRegister(int iRegister, float afValue[4]) const
{
    const auto it = m_VertexRegisters.find(iRegister);
    if (it == m_VertexRegisters.end())
        return false;
    std::memcpy(afValue, it->second.m_af, sizeof(it->second.m_af));
    return true;
}

// ---- libraries ----

namespace
{
// The pass that constants and samplers of a library line go to: the current technique's last
// pass, made (with the effect's own technique) when there is none yet.
VShaderPassDesc_t& ShaderLibCurrentPass(VShaderEffectDesc_t& effect)
{
    // The implicit technique takes the effect's name, which is how CreateTechnique can find it
    // later. It gets no tags, so it fits every configuration.
    if (effect.m_Techniques.empty())
    {
        effect.m_Techniques.emplace_back();
        effect.m_Techniques.back().m_sName = effect.m_sName;
    }
    VShaderTechniqueDesc_t& technique = effect.m_Techniques.back();
    if (technique.m_Passes.empty())
        technique.m_Passes.emplace_back();
    return technique.m_Passes.back();
}

// Whether the word is a name a program can ask for as a C text.
bool ShaderLibIsName(const std::string& sName)
{
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and being
    // refused as control characters.
    for (char c : sName)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}
} // namespace

// Reads the text line by line, each entry applying to the latest effect, technique and pass above
// it. For the lines "effect Glow", "pixel Tint", "pass", "sampler Base", the second makes
// technique Glow with pass 0 for Tint, the third adds pass 1, and Base goes to pass 1. On any
// failure the effects come back empty, which LoadShaderLibrary relies on.
bool VShaderEffectLib::Parse(const std::string& sText, std::vector<VShaderEffectDesc_t>& effects, std::string& sError)
{
    effects.clear();
    if (sText.size() > static_cast<size_t>(MAX_FILE_SIZE))
    {
        sError = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return false;
    }
    std::istringstream stream(sText);
    std::string sLine;
    size_t uEntries = 0;
    for (int iLine = 1; std::getline(stream, sLine); ++iLine)
    {
        // std::getline cuts at the line feed only, so files with CR LF line ends leave a carriage
        // return behind.
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        std::istringstream wordStream(sLine);
        std::vector<std::string> words;
        for (std::string sWord; wordStream >> sWord;)
            words.push_back(sWord);
        // Words from the stream are never empty, so words[0][0] is valid. A '#' makes a comment
        // only at the start of the first word; further along a line it counts as part of an entry.
        if (words.empty() || words[0][0] == '#')
            continue;
        const std::string& sKind = words[0];
        // Returns false so that callers can write "return Fail(...)", and drops the effects read
        // so far so that no half-read library gets out.
        const auto Fail = [&](const std::string& sWhat) {
            sError = "line " + std::to_string(iLine) + ": " + sWhat;
            effects.clear();
            return false;
        };
        for (const std::string& sWord : words)
        {
            if (sWord.size() > MAX_NAME_LENGTH)
                return Fail("a name is longer than " + std::to_string(MAX_NAME_LENGTH) + " characters");
            // A zero byte or another control character in a name would make an entry no call
            // can reach.
            if (!ShaderLibIsName(sWord))
                return Fail("a name holds a control character");
        }
        const bool bPass = sKind == "pass";
        const bool bTechnique = sKind == "technique";
        // After this check words[1] exists for every kind except a bare "pass"; the code below
        // indexes it without asking again. Unknown kinds are held to exactly two words too, so
        // their word count is faulted before their kind.
        if (bPass ? words.size() > 2 : bTechnique ? words.size() < 2 : words.size() != 2)
            return Fail("'" + sKind + "' needs " +
                        (bPass ? "at most one class name" : bTechnique ? "a name" : "exactly one name"));
        // Blank lines and comments were skipped above and do not count; exactly MAX_ENTRIES
        // entries are still accepted.
        if (++uEntries > MAX_ENTRIES)
            return Fail("more than " + std::to_string(MAX_ENTRIES) + " entries");
        if (sKind == "effect")
        {
            // Names must be unique within one library only. Across libraries the same name may
            // appear, and the one loaded first is found.
            for (const VShaderEffectDesc_t& effect : effects)
                if (effect.m_sName == words[1])
                    return Fail("effect '" + words[1] + "' is declared twice");
            effects.push_back(VShaderEffectDesc_t());
            effects.back().m_sName = words[1];
            continue;
        }
        // Past this point effects.back() exists, which every kind below needs.
        if (effects.empty())
            return Fail(sKind == "pixel" || sKind == "vertex" ? "constant '" + words[1] + "' comes before any effect"
                                                              : "'" + sKind + "' comes before any effect");
        VShaderEffectDesc_t& effect = effects.back();
        if (bTechnique)
        {
            effect.m_Techniques.emplace_back();
            VShaderTechniqueDesc_t& technique = effect.m_Techniques.back();
            technique.m_sName = words[1];
            // A technique without tags of its own is tagged with its name: "technique Fog" gets
            // the tag Fog, while "technique Fog A;B C" gets A, B and C but not Fog.
            if (words.size() == 2)
                technique.m_Tags.push_back(words[1]);
            // Tags are separated by spaces or ';'.
            for (size_t i = 2; i < words.size(); ++i)
            {
                std::istringstream tags(words[i]);
                for (std::string sTag; std::getline(tags, sTag, ';');)
                    if (!sTag.empty())
                        technique.m_Tags.push_back(sTag);
            }
        }
        else if (bPass)
        {
            // The technique's next pass (the effect's own technique when it has none yet).
            if (effect.m_Techniques.empty())
                ShaderLibCurrentPass(effect);
            else
                effect.m_Techniques.back().m_Passes.emplace_back();
            // Taken only now, since the branch above may just have created the technique; in both
            // branches its last pass is the one this line opened.
            VShaderTechniqueDesc_t& technique = effect.m_Techniques.back();
            if (words.size() == 2)
                technique.m_Passes.back().m_sClass = words[1];
        }
        else if (sKind == "pixel" || sKind == "vertex")
        {
            // The constant is entered twice: in the pass, whose set limits what can be written
            // there, and in the effect, which gathers the constants of all its passes.
            VShaderPassDesc_t& pass = ShaderLibCurrentPass(effect);
            (sKind == "pixel" ? pass.m_PixelConstants : pass.m_VertexConstants).insert(words[1]);
            (sKind == "pixel" ? effect.m_PixelConstants : effect.m_VertexConstants).insert(words[1]);
        }
        else if (sKind == "sampler")
            ShaderLibCurrentPass(effect).m_Samplers.push_back(words[1]);
        else
            return Fail("unknown entry '" + sKind + "' (effect, technique, pass, pixel, vertex or sampler)");
    }
    if (effects.empty())
    {
        sError = "the library declares no effect";
        return false;
    }
    return true;
}

// The comparison is exact, letter case included; a null name finds nothing. The pointer leads into
// the library's own vector and must not outlive it.
const VShaderEffectDesc_t* VShaderEffectLib::FindEffect(const char* szName) const
{
    for (const VShaderEffectDesc_t& effect : m_Effects)
        if (szName && effect.m_sName == szName)
            return &effect;
    return nullptr;
}

// Loads a library once per file name and returns the same object for later calls. Names are
// compared exactly as given, without the case folding resource keys get. A failed load is not
// remembered, so the next call reads the file again.
VShaderEffectLib* VisShaderManager_cl::LoadShaderLibrary(const char* szFileName)
{
    const std::string sName = szFileName ? szFileName : "";
    for (VShaderEffectLib* pLibrary : m_Libraries)
        if (pLibrary->GetFilename() == sName)
            return pLibrary;
    std::string sError;
    std::string sText;
    Vision::File.ReadText(sName.c_str(), VShaderEffectLib::MAX_FILE_SIZE, sText, sError);
    std::vector<VShaderEffectDesc_t> effects;
    // An empty error text is the sign that reading worked. Parse leaves either effects or an
    // error, so one test on the effects covers both a failed read and a failed parse.
    if (sError.empty())
        VShaderEffectLib::Parse(sText, effects, sError);
    if (effects.empty())
    {
        VisSetLastResourceError(sError);
        Vision::Error.Warning("VisShaderManager_cl::LoadShaderLibrary: shader library '%s' cannot be loaded: %s",
                              sName.c_str(), sError.c_str());
        return nullptr;
    }
    VShaderEffectLib* pLibrary = new VShaderEffectLib();
    pLibrary->m_sName = sName;
    pLibrary->m_Effects = std::move(effects);
    // This is the manager's own reference, since the list holds plain pointers; Reset gives it
    // back.
    pLibrary->AddRef();
    m_Libraries.push_back(pLibrary);
    return pLibrary;
}

// Libraries are asked in load order and the first that declares the effect wins. Each call makes a
// new object, so two users of one effect do not share constants or sampler textures.
VCompiledEffect* VisShaderManager_cl::CreateEffect(const char* szEffectName, const char* szParams, int iFlags)
{
    for (VShaderEffectLib* pLibrary : m_Libraries)
        if (const VShaderEffectDesc_t* pDesc = pLibrary->FindEffect(szEffectName))
            return new VCompiledEffect(*pDesc, szParams, iFlags);
    Vision::Error.Warning("VisShaderManager_cl::CreateEffect: no loaded shader library declares effect '%s'",
                          szEffectName ? szEffectName : "");
    return nullptr;
}

// Looks through every effect of every library for a technique of that name, and builds the whole
// effect just to take that one technique out of it.
VSmartPtr<VCompiledTechnique> VisShaderManager_cl::CreateTechnique(const char* szTechniqueName, const char* szParams)
{
    const std::string sName = szTechniqueName ? szTechniqueName : "";
    for (VShaderEffectLib* pLibrary : m_Libraries)
        for (const VShaderEffectDesc_t& desc : pLibrary->m_Effects)
        {
            int iIndex = -1;
            for (size_t i = 0; i < desc.m_Techniques.size(); ++i)
                if (desc.m_Techniques[i].m_sName == sName)
                {
                    iIndex = static_cast<int>(i);
                    break;
                }
            // An effect described without techniques gets one named after itself from the
            // VCompiledEffect constructor, so its own name matches here and index 0 will exist.
            if (iIndex < 0 && desc.m_Techniques.empty() && desc.m_sName == sName)
                iIndex = 0;
            if (iIndex < 0)
                continue;
            VSmartPtr<VCompiledEffect> spEffect = new VCompiledEffect(desc, szParams);
            // The smart pointer takes its reference before spEffect is destroyed; without it the
            // technique could go together with the temporary effect.
            return VSmartPtr<VCompiledTechnique>(spEffect->GetTechnique(iIndex));
        }
    Vision::Error.Warning("VisShaderManager_cl::CreateTechnique: no loaded shader library declares technique '%s'",
                          sName.c_str());
    return VSmartPtr<VCompiledTechnique>();
}

VShaderEffectLib* VisShaderManager_cl::FindLibrary(const char* szFileName) const
{
    for (VShaderEffectLib* pLibrary : m_Libraries)
        if (szFileName && pLibrary->GetFilename() == szFileName)
            return pLibrary;
    return nullptr;
}

// Gives back the references LoadShaderLibrary took. A library somebody else still holds lives on
// but is no longer searched, and loading its file name again reads the file anew.
void VisShaderManager_cl::Reset()
{
    for (VShaderEffectLib* pLibrary : m_Libraries)
        pLibrary->Release();
    m_Libraries.clear();
}

namespace
{
// A pass of the class the library names: a registered class derived from the engine's pass,
// else the engine's own pass (warned).
VCompiledShaderPass* NewShaderPassOfClass(const std::string& sClass, const std::string& sEffect)
{
    if (sClass.empty())
        return new VCompiledShaderPass(0);
    const VType* pType = Vision::GetTypeManager().FindType(sClass.c_str());
    // The type is checked before an instance is made, so a name belonging to some other registered
    // class does not construct an object of it.
    if (pType && pType->IsDerivedFrom(VCompiledShaderPass::GetClassTypeId()))
    {
        VTypedObject* pObject = pType->CreateInstance();
        if (VCompiledShaderPass* pPass = dynamic_cast<VCompiledShaderPass*>(pObject))
            return pPass;
        // Reached when the instance is no pass after all; deleting a null pointer is harmless if
        // none was made.
        delete pObject;
    }
    Vision::Error.Warning("VCompiledEffect: effect '%s' names pass class '%s', which is no registered pass class",
                          sEffect.c_str(), sClass.c_str());
    // An unusable class name costs the special behaviour but not the pass, so pass numbers and
    // declared constants still match the library.
    return new VCompiledShaderPass(0);
}
} // namespace

VCompiledEffect::VCompiledEffect(const VShaderEffectDesc_t& desc, const char* szParams, int iFlags)
    : m_sName(desc.m_sName), m_sParams(szParams ? szParams : ""), m_iFlags(iFlags)
{
    // Works on a copy because the description belongs to the library and is shared by every effect
    // made from it, while the fallback technique below is only for this one.
    std::vector<VShaderTechniqueDesc_t> techniques = desc.m_Techniques;
    if (techniques.empty())
    {
        techniques.emplace_back();
        techniques.back().m_sName = desc.m_sName;
        techniques.back().m_Passes.emplace_back();
        techniques.back().m_Passes.back().m_PixelConstants = desc.m_PixelConstants;
        techniques.back().m_Passes.back().m_VertexConstants = desc.m_VertexConstants;
    }
    for (const VShaderTechniqueDesc_t& techniqueDesc : techniques)
    {
        VCompiledTechnique* pTechnique = new VCompiledTechnique();
        pTechnique->SetName(techniqueDesc.m_sName);
        pTechnique->SetTags(techniqueDesc.m_Tags);
        pTechnique->SetParameterString(m_sParams);
        for (const VShaderPassDesc_t& passDesc : techniqueDesc.m_Passes)
        {
            VCompiledShaderPass* pPass = NewShaderPassOfClass(passDesc.m_sClass, desc.m_sName);
            pPass->SetEffect(desc.m_sName, passDesc.m_PixelConstants, passDesc.m_VertexConstants);
            pPass->SetSamplerNames(passDesc.m_Samplers);
            // Must come before AddShader: the shader count is then this pass's own index, 0 for
            // the first pass and 1 for the second.
            pPass->SetPlace(techniqueDesc.m_sName, pTechnique->GetShaderCount());
            pTechnique->AddShader(pPass);
        }
        m_Techniques.emplace_back(pTechnique);
    }
}

VCompiledEffect::~VCompiledEffect() = default;

// An index out of range gives null, which a surface or caller has to expect.
VCompiledTechnique* VCompiledEffect::GetTechnique(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetTechniqueCount())
        return nullptr;
    return m_Techniques[static_cast<size_t>(iIndex)];
}

// Techniques are tried in the order of the library file, so where several fit, the earlier one is
// chosen.
VCompiledTechnique* VCompiledEffect::FindCompatibleTechnique(const char* szConfiguration) const
{
    for (const VSmartPtr<VCompiledTechnique>& spTechnique : m_Techniques)
        if (spTechnique->IsCompatibleWith(szConfiguration))
            return spTechnique;
    return nullptr;
}

// Every tag of the technique must appear in the configuration; extra configuration tags do no
// harm. Tags A and B fit "A;B;C" but not "A;C", and a technique without tags fits anything, even
// null. Only ';' separates here, so a space stays part of a tag.
bool VCompiledTechnique::IsCompatibleWith(const char* szConfiguration) const
{
    std::set<std::string> configuration;
    std::istringstream stream(szConfiguration ? szConfiguration : "");
    for (std::string sTag; std::getline(stream, sTag, ';');)
        if (!sTag.empty())
            configuration.insert(sTag);
    for (const std::string& sTag : m_Tags)
        if (!configuration.count(sTag))
            return false;
    return true;
}

// ---- shader passes: samplers, registers, their type ----

VCompiledShaderPass::~VCompiledShaderPass() = default;

const VType* VCompiledShaderPass::GetClassTypeId()
{
    // The type is made on the first call. Its factory lets the type system create a plain pass,
    // and VTypedObject's type as the base is what derivation checks walk up to.
    static const VType s_Type("VCompiledShaderPass", []() -> VTypedObject* { return new VCompiledShaderPass(0); },
                              sizeof(VCompiledShaderPass), VTypedObject::GetClassTypeId(), Vision::GetEngineModule());
    return &s_Type;
}

// A sampler's index is its place in the library's list. Setting the names again drops every
// texture bound before.
void VCompiledShaderPass::SetSamplerNames(const std::vector<std::string>& names)
{
    m_Samplers.clear();
    for (const std::string& sName : names)
        m_Samplers.push_back({sName, nullptr});
}

// If a name is listed twice, the first sampler is the one found.
int VCompiledShaderPass::GetSamplerIndexByName(const char* szName) const
{
    for (size_t i = 0; i < m_Samplers.size(); ++i)
        if (szName && m_Samplers[i].m_sName == szName)
            return static_cast<int>(i);
    return -1;
}

// The range check also turns away -1, so the result of GetSamplerIndexByName can be passed on
// unchecked at the price of a warning. A null texture unbinds the sampler.
bool VCompiledShaderPass::SetSamplerTexture(int iSampler, VTextureObject* pTexture)
{
    if (iSampler < 0 || iSampler >= GetSamplerCount())
    {
        Vision::Error.Warning("VCompiledShaderPass::SetSamplerTexture: a pass of effect '%s' has no sampler %d",
                              m_sEffect.c_str(), iSampler);
        return false;
    }
    m_Samplers[static_cast<size_t>(iSampler)].m_spTexture = pTexture;
    return true;
}

VTextureObject* VCompiledShaderPass::GetSamplerTexture(int iSampler) const
{
    if (iSampler < 0 || iSampler >= GetSamplerCount())
        return nullptr;
    return m_Samplers[static_cast<size_t>(iSampler)].m_spTexture;
}

// Table 0 is the vertex stage and 1 the pixel stage. The register is the name's position in the
// sorted set of declared names: with Alpha and Tint declared, Alpha is 0 and Tint is 1, whatever
// their order in the file.
int VCompiledShaderPass::GetConstantRegister(int iTable, const char* szName) const
{
    const std::set<std::string>& declared = iTable == 0 ? m_VertexDeclared : m_PixelDeclared;
    // Needed although a set was already picked above: any table other than 0 falls to the pixel
    // set there, and 2 or -1 must not be answered from it.
    if (!szName || (iTable != 0 && iTable != 1))
        return -1;
    const auto it = declared.find(szName);
    return it == declared.end() ? -1 : static_cast<int>(std::distance(declared.begin(), it));
}

std::vector<VisRecordedConstant_t> VCompiledShaderPass::GetWrittenConstants() const
{
    std::vector<VisRecordedConstant_t> constants;
    int iTable = 0;
    // Vertex first, then pixel, so iTable carries the same numbers GetConstantRegister takes.
    // Within a table the constants come sorted by name; values set by register are not included.
    for (const std::map<std::string, SValue>* pValues : {&m_VertexConstants, &m_PixelConstants})
    {
        for (const auto& entry : *pValues)
        {
            VisRecordedConstant_t constant;
            constant.m_iTable = iTable;
            constant.m_sName = entry.first;
            std::memcpy(constant.m_af, entry.second.m_af, sizeof(constant.m_af));
            constants.push_back(constant);
        }
        ++iTable;
    }
    return constants;
}

void VisSurface_cl::SetEffect(VCompiledEffect* pEffect)
{
    // The surface takes hold of the technique and copies the two texts, storing no pointer to the
    // effect here. Null clears all three.
    m_spTechnique = pEffect ? pEffect->GetDefaultTechnique() : nullptr;
    m_sEffectName = pEffect ? pEffect->GetName() : std::string();
    m_sEffectParams = pEffect ? pEffect->GetParams() : std::string();
}
