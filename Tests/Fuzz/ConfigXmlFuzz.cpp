// Config.xml as the launcher (or anyone) may leave it: the bytes are written to a file in a
// folder of this process's own and read with CConfigData::LoadXml, then every setting is read
// back. A load that fails must leave the settings as they were.
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>


namespace
{
// A complete configuration, so that the object is built without starting the launcher.
const char* const SEED_XML = R"(<?xml version="1.0"?>
<Config>
  <Display><Resolution x="640" y="480" deviceIndex="0" vsync="false" windowed="true" /><Quality lod="1" /></Display>
  <Audio><Speakers mode="0" /></Audio>
  <Language lang="English" />
  <Controls><Player1><Device controllerType="0" /><Bindings /></Player1>
            <Player2><Device controllerType="2" /><Bindings /></Player2></Controls>
</Config>
)";

// Above the largest Config.xml read, so that the refusal of larger files is reached too.
constexpr size_t MAX_INPUT_SIZE = CConfigData::MAX_FILE_SIZE + 4 * 1024;

std::string g_sFolder;
std::string g_sPath;
CConfigData* g_pConfig = nullptr;

bool WriteBytes(const std::string& sPath, const uint8_t* pData, size_t uSize)
{
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(pData, 1, uSize, pFile) == uSize;
    return std::fclose(pFile) == 0 && bWritten;
}

// Reads every setting; sums them so none of the reads is dropped.
uint64_t ReadEverything(const CConfigData& config)
{
    uint64_t uSum = static_cast<uint32_t>(config.GetWidth()) + static_cast<uint32_t>(config.GetHeight()) +
                    static_cast<uint32_t>(config.GetAdapterIndex()) + config.GetVSync() + config.IsWindowed() +
                    static_cast<uint32_t>(config.GetQualityLevel()) + static_cast<uint32_t>(config.GetSpeakerMode()) +
                    static_cast<uint32_t>(config.GetLanguage().GetLength());
    for (int iPlayer = 0; iPlayer < CConfigData::PLAYERS_COUNT; ++iPlayer)
    {
        uSum += static_cast<uint32_t>(config.GetControllerType(iPlayer));
        for (int iBinding = 0; iBinding < CConfigData::KEY_BINDINGS_COUNT; ++iBinding)
            uSum += config.GetKeyBinding(iPlayer, iBinding);
    }
    return uSum;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    g_sFolder = SkarrowFuzz::MakeTemporaryFolder("skarrow-config-fuzz");
    g_sPath = g_sFolder + "/" + CConfigData::CONFIG_FILE_NAME;
    if (!WriteBytes(g_sPath, reinterpret_cast<const uint8_t*>(SEED_XML), std::char_traits<char>::length(SEED_XML)))
        SkarrowFuzz::Fail("could not write the seed configuration");
    g_pConfig = new CConfigData(g_sFolder);
    SKARROW_FUZZ_CHECK(g_pConfig->IsInitialized());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return -1;
    if (!WriteBytes(g_sPath, pData, uSize))
        SkarrowFuzz::Fail("could not write the input");

    const uint64_t uBefore = ReadEverything(*g_pConfig);
    const OrvexString sLanguageBefore = g_pConfig->GetLanguage();
    if (g_pConfig->LoadXml(g_sPath.c_str()))
    {
        // Not loaded: nothing may have changed.
        SKARROW_FUZZ_CHECK(ReadEverything(*g_pConfig) == uBefore);
        SKARROW_FUZZ_CHECK(g_pConfig->GetLanguage() == sLanguageBefore);
        return 0;
    }
    ReadEverything(*g_pConfig);
    return 0;
}
