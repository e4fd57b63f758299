// Shader libraries (".ShaderLib"): the input is a library file in a data root in memory, loaded
// by the shader manager (VisShaderManager_cl::LoadShaderLibrary), whose reader takes files up to
// its size limit; an input may stand for a file beyond it (FuzzSupport.h, ExpandInput).
//
// Promises: a file above the limit, or one the reader refuses, loads no library; a loaded one
// agrees with VShaderEffectLib::Parse on the same text, holds at most its entry limit of
// entries, each name at most its length and no effect twice; each effect compiles into the
// techniques and passes it declares, each pass taking the values of the constants it declares,
// for its stage only, refusing any other and having the samplers it names; the library's
// effects written out as text (with all of each effect's constants) read back to the same
// effects. The
// manager forgets the library after each input.
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr const char* SHADER_LIB_FILE = "Shaders/Fuzz.ShaderLib";
constexpr size_t SHADER_LIB_FUZZ_MAX_INPUT =
    static_cast<size_t>(VShaderEffectLib::MAX_FILE_SIZE) + SkarrowFuzz::ABOVE_LIMIT;

SkarrowVisionFuzz::CMemoryFileSystem* g_pShaderRoot = nullptr;

bool SameEffects(const std::vector<VShaderEffectDesc_t>& a, const std::vector<VShaderEffectDesc_t>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_sName != b[i].m_sName || a[i].m_PixelConstants != b[i].m_PixelConstants ||
            a[i].m_VertexConstants != b[i].m_VertexConstants)
            return false;
    return true;
}

// A pass takes the constants it declares, each for its own stage, and nothing else, and has
// the samplers it names.
void CheckPass(VCompiledShaderPass* pPass, const VShaderPassDesc_t& desc)
{
    SKARROW_FUZZ_CHECK(pPass != nullptr);
    float afValue[4] = {};
    float fWritten = 1.0f;
    for (const std::string& sName : desc.m_PixelConstants)
    {
        SKARROW_FUZZ_CHECK(pPass->SetPixelConstant(sName.c_str(), fWritten, 0.0f, 0.0f, 2.0f));
        SKARROW_FUZZ_CHECK(pPass->GetPixelConstant(sName.c_str(), afValue) && afValue[0] == fWritten && afValue[3] == 2.0f);
        if (!desc.m_VertexConstants.count(sName))
            SKARROW_FUZZ_CHECK(!pPass->SetVertexConstant(sName.c_str(), 0.0f, 0.0f, 0.0f, 0.0f));
        fWritten += 1.0f;
    }
    for (const std::string& sName : desc.m_VertexConstants)
    {
        SKARROW_FUZZ_CHECK(pPass->SetVertexConstant(sName.c_str(), fWritten, 0.0f, 0.0f, 3.0f));
        SKARROW_FUZZ_CHECK(pPass->GetVertexConstant(sName.c_str(), afValue) && afValue[0] == fWritten);
        fWritten += 1.0f;
    }
    // A name no library line can hold (it has a space) is never declared.
    SKARROW_FUZZ_CHECK(!pPass->SetPixelConstant("not declared", 0.0f, 0.0f, 0.0f, 0.0f));
    SKARROW_FUZZ_CHECK(!pPass->GetPixelConstant("not declared", afValue));
    SKARROW_FUZZ_CHECK(pPass->GetSamplerCount() == static_cast<int>(desc.m_Samplers.size()));
    for (size_t i = 0; i < desc.m_Samplers.size(); ++i)
        SKARROW_FUZZ_CHECK(pPass->GetSamplerIndexByName(desc.m_Samplers[i].c_str()) <= static_cast<int>(i));
}

// The effect compiles into the techniques and passes it declares (one of each when it declares
// none).
void CheckEffect(const VShaderEffectDesc_t& desc)
{
    VCompiledEffect* pEffect = Vision::Shaders.CreateEffect(desc.m_sName.c_str(), "");
    SKARROW_FUZZ_CHECK(pEffect != nullptr);
    pEffect->AddRef();
    SKARROW_FUZZ_CHECK(pEffect->GetName() == desc.m_sName);
    if (desc.m_Techniques.empty())
    {
        SKARROW_FUZZ_CHECK(pEffect->GetTechniqueCount() == 1);
        VShaderPassDesc_t pass;
        CheckPass(pEffect->GetDefaultTechnique()->GetShader(0), pass);
    }
    else
    {
        SKARROW_FUZZ_CHECK(pEffect->GetTechniqueCount() == static_cast<int>(desc.m_Techniques.size()));
        for (size_t t = 0; t < desc.m_Techniques.size(); ++t)
        {
            const VShaderTechniqueDesc_t& technique = desc.m_Techniques[t];
            VCompiledTechnique* pTechnique = pEffect->GetTechnique(static_cast<int>(t));
            SKARROW_FUZZ_CHECK(pTechnique && pTechnique->GetName() == technique.m_sName &&
                               pTechnique->GetShaderCount() == static_cast<int>(technique.m_Passes.size()));
            for (size_t p = 0; p < technique.m_Passes.size(); ++p)
                CheckPass(pTechnique->GetShader(static_cast<int>(p)), technique.m_Passes[p]);
        }
    }
    pEffect->Release();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pShaderRoot = SkarrowVisionFuzz::MountMemoryRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SHADER_LIB_FUZZ_MAX_INPUT)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, SHADER_LIB_FUZZ_MAX_INPUT);
    g_pShaderRoot->SetFileView({SHADER_LIB_FILE}, pData, uSize);
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);

    VShaderEffectLib* pLibrary = Vision::Shaders.LoadShaderLibrary(SHADER_LIB_FILE);
    std::vector<VShaderEffectDesc_t> effects;
    std::string sError;
    VShaderEffectLib::Parse(sText, effects, sError);
    if (uSize > static_cast<size_t>(VShaderEffectLib::MAX_FILE_SIZE) || effects.empty())
    {
        SKARROW_FUZZ_CHECK(pLibrary == nullptr);
        SKARROW_FUZZ_CHECK(Vision::Shaders.GetLoadedLibraryCount() == 0);
        return 0;
    }
    SKARROW_FUZZ_CHECK(pLibrary != nullptr && Vision::Shaders.GetLoadedLibraryCount() == 1);
    SKARROW_FUZZ_CHECK(pLibrary->GetEffectCount() == static_cast<int>(effects.size()));
    size_t uEntries = 0;
    std::string sWritten;
    for (size_t i = 0; i < effects.size(); ++i)
    {
        const VShaderEffectDesc_t& desc = effects[i];
        const VShaderEffectDesc_t* pFound = pLibrary->FindEffect(desc.m_sName.c_str());
        SKARROW_FUZZ_CHECK(pFound != nullptr && pFound->m_sName == desc.m_sName);
        SKARROW_FUZZ_CHECK(pFound->m_PixelConstants == desc.m_PixelConstants &&
                           pFound->m_VertexConstants == desc.m_VertexConstants);
        for (size_t j = 0; j < i; ++j)
            SKARROW_FUZZ_CHECK(effects[j].m_sName != desc.m_sName);
        uEntries += 1 + desc.m_PixelConstants.size() + desc.m_VertexConstants.size();
        sWritten += "effect " + desc.m_sName + "\n";
        for (const std::string& sName : desc.m_PixelConstants)
        {
            SKARROW_FUZZ_CHECK(!sName.empty() && sName.size() <= VShaderEffectLib::MAX_NAME_LENGTH);
            sWritten += "pixel " + sName + "\n";
        }
        for (const std::string& sName : desc.m_VertexConstants)
            sWritten += "vertex " + sName + "\n";
        SKARROW_FUZZ_CHECK(!desc.m_sName.empty() && desc.m_sName.size() <= VShaderEffectLib::MAX_NAME_LENGTH);
        CheckEffect(desc);
    }
    SKARROW_FUZZ_CHECK(uEntries <= VShaderEffectLib::MAX_ENTRIES);
    std::vector<VShaderEffectDesc_t> again;
    SKARROW_FUZZ_CHECK(VShaderEffectLib::Parse(sWritten, again, sError) && SameEffects(again, effects));
    Vision::Shaders.Reset();
    return 0;
}
