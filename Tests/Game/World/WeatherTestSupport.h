// A data folder for the weather's tests: the sample models and textures (the rain's and the
// speed dust's models and textures, the moon, the lens flare's sprites) and the game's shader
// library of the weather, found by the 3D engine's file manager.
#pragma once

#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Opens the engine's window at that size (the render manager's screens follow it).
inline void OpenWeatherWindow(int iWidth, int iHeight)
{
    VVideoConfig config;
    config.m_iXRes = iWidth;
    config.m_iYRes = iHeight;
    VisHeadlessWindow::Open(config, 0);
}

class CWeatherDataFolder
{
public:
    // Writes the files and adds the folder to the engine's data directories.
    void Add()
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Folder.String(), sError)) << sError;
        std::filesystem::create_directories(m_Folder / "Shaders");
        std::filesystem::copy_file(SKARROW_SOURCE_DIR "/Data/Shaders/VorennaShaders.ShaderLib",
                                   m_Folder / "Shaders" / "VorennaShaders.ShaderLib");
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
    }
    const TestSupport::CTemporaryFolder& Folder() const { return m_Folder; }

private:
    TestSupport::CTemporaryFolder m_Folder{"weather"};
};
