// The HUD's sample atlases and fonts (what the sample data holds under VorennaProject/UI), with
// the first font and the HUD's shader library from the source's data folder, written once per
// process into a folder of their own and mounted for each test of a HUD suite,
// so that the components lay themselves out on the atlases' real sizes rather than on the one
// texel a missing texture stands in with. The textures the HUD keeps are let go before and after
// each test: none outlives the engine reset between tests.
#pragma once

#include "Game/Hud/HudComponent.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <string>

namespace HudTest
{
// The folder holding the HUD's files, written at the first call.
inline const TestSupport::CTemporaryFolder& HudDataFolder()
{
    static const TestSupport::CTemporaryFolder s_Folder("hud-data");
    static const bool s_bWritten = [] {
        for (const SampleModels::SFile& file : SampleModels::HudFiles())
            s_Folder.Write(file.m_sName, file.m_Bytes);
        for (const char* szData : {"VorennaProject/UI/Fonts/Gill_Sans_MT_26.fnt", "VorennaProject/UI/Fonts/Gill_Sans_MT_26_0.dds",
                                   "Shaders/VNHud.ShaderLib"})
            s_Folder.Write(szData, TestSupport::ReadBytes(std::string(SKARROW_SOURCE_DIR "/Data/") + szData));
        return true;
    }();
    (void)s_bWritten;
    return s_Folder;
}

class CHudAtlasFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HudTextures::Release();
        ASSERT_TRUE(Vision::File.AddDataDirectory(HudDataFolder().String().c_str()));
        m_bMounted = true;
    }
    void TearDown() override
    {
        HudTextures::Release();
        if (m_bMounted)
            Vision::File.RemoveDataDirectory(HudDataFolder().String().c_str());
    }

private:
    bool m_bMounted = false;
};
} // namespace HudTest
