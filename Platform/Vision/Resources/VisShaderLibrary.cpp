#include "Platform/Vision/Resources/VisShaderLibrary.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <cstring>
#include <sstream>

VisShaderManager_cl Vision::Shaders;

// ---- shader passes: constants as records ----

void VCompiledShaderPass::SetEffect(const std::string& sEffect, const std::set<std::string>& pixelConstants,
                                    const std::set<std::string>& vertexConstants)
{
    m_sEffect = sEffect;
    m_PixelDeclared = pixelConstants;
    m_VertexDeclared = vertexConstants;
}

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
    ++m_iConstantWrites;
    return true;
}

bool VCompiledShaderPass::SetRegister(const char* szStage, std::map<int, SValue>& values, int iRegister,
                                      const float afValue[4])
{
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
    SetRegister("Pixel", m_PixelRegisters, iRegister, afValue);
}

void VCompiledShaderPass::SetVertexRegister(int iRegister, const float afValue[4])
{
    SetRegister("Vertex", m_VertexRegisters, iRegister, afValue);
}

bool VCompiledShaderPass::GetPixelConstant(const char* szName, float afValue[4]) const
{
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
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        std::istringstream words(sLine);
        std::string sKind;
        std::string sName;
        std::string sExtra;
        if (!(words >> sKind) || sKind[0] == '#')
            continue;
        const auto Fail = [&](const std::string& sWhat) {
            sError = "line " + std::to_string(iLine) + ": " + sWhat;
            effects.clear();
            return false;
        };
        if (!(words >> sName) || (words >> sExtra))
            return Fail("'" + sKind + "' needs exactly one name");
        if (sName.size() > MAX_NAME_LENGTH)
            return Fail("a name is longer than " + std::to_string(MAX_NAME_LENGTH) + " characters");
        // A name is written and asked for as a C text: a zero byte or another control character
        // in it would make a constant no call can reach.
        for (char c : sName)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return Fail("a name holds a control character");
        if (++uEntries > MAX_ENTRIES)
            return Fail("more than " + std::to_string(MAX_ENTRIES) + " effects and constants");
        if (sKind == "effect")
        {
            for (const VShaderEffectDesc_t& effect : effects)
                if (effect.m_sName == sName)
                    return Fail("effect '" + sName + "' is declared twice");
            effects.push_back(VShaderEffectDesc_t());
            effects.back().m_sName = sName;
        }
        else if (sKind == "pixel" || sKind == "vertex")
        {
            if (effects.empty())
                return Fail("constant '" + sName + "' comes before any effect");
            (sKind == "pixel" ? effects.back().m_PixelConstants : effects.back().m_VertexConstants).insert(sName);
        }
        else
            return Fail("unknown entry '" + sKind + "' (effect, pixel or vertex)");
    }
    if (effects.empty())
    {
        sError = "the library declares no effect";
        return false;
    }
    return true;
}

const VShaderEffectDesc_t* VShaderEffectLib::FindEffect(const char* szName) const
{
    for (const VShaderEffectDesc_t& effect : m_Effects)
        if (szName && effect.m_sName == szName)
            return &effect;
    return nullptr;
}

VShaderEffectLib* VisShaderManager_cl::LoadShaderLibrary(const char* szFileName)
{
    const std::string sName = szFileName ? szFileName : "";
    for (VShaderEffectLib* pLibrary : m_Libraries)
        if (pLibrary->GetFilename() == sName)
            return pLibrary;
    std::string sError;
    std::string sText;
    IVFileInStream* pStream = sName.empty() ? nullptr : Vision::File.Open(sName.c_str());
    if (!pStream)
        sError = sName.empty() ? "no file name given" : "the file is not in the data directories";
    else
    {
        const int64_t iSize = pStream->GetSize();
        if (iSize < 0 || iSize > VShaderEffectLib::MAX_FILE_SIZE)
            sError = "the file is larger than " + std::to_string(VShaderEffectLib::MAX_FILE_SIZE) + " bytes";
        else
        {
            sText.resize(static_cast<size_t>(iSize));
            if (pStream->Read(&sText[0], sText.size()) != sText.size())
                sError = "the file could not be read whole";
        }
        pStream->Close();
    }
    std::vector<VShaderEffectDesc_t> effects;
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
    pLibrary->AddRef();
    m_Libraries.push_back(pLibrary);
    return pLibrary;
}

VCompiledEffect* VisShaderManager_cl::CreateEffect(const char* szEffectName, const char* szParams)
{
    for (VShaderEffectLib* pLibrary : m_Libraries)
        if (const VShaderEffectDesc_t* pDesc = pLibrary->FindEffect(szEffectName))
            return new VCompiledEffect(*pDesc, szParams);
    Vision::Error.Warning("VisShaderManager_cl::CreateEffect: no loaded shader library declares effect '%s'",
                          szEffectName ? szEffectName : "");
    return nullptr;
}

void VisShaderManager_cl::Reset()
{
    for (VShaderEffectLib* pLibrary : m_Libraries)
        pLibrary->Release();
    m_Libraries.clear();
}

VCompiledEffect::VCompiledEffect(const VShaderEffectDesc_t& desc, const char* szParams)
    : m_sName(desc.m_sName), m_sParams(szParams ? szParams : "")
{
    VCompiledShaderPass* pPass = new VCompiledShaderPass(0);
    pPass->SetEffect(desc.m_sName, desc.m_PixelConstants, desc.m_VertexConstants);
    m_pTechnique = new VCompiledTechnique();
    m_pTechnique->AddRef();
    m_pTechnique->AddShader(pPass);
}

VCompiledEffect::~VCompiledEffect()
{
    if (m_pTechnique)
        m_pTechnique->Release();
}

void VisSurface_cl::SetEffect(VCompiledEffect* pEffect)
{
    m_spTechnique = pEffect ? pEffect->GetDefaultTechnique() : nullptr;
    m_sEffectName = pEffect ? pEffect->GetName() : std::string();
    m_sEffectParams = pEffect ? pEffect->GetParams() : std::string();
}
