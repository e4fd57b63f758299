// The game's engine plug-in on an engine object of the headless stand-ins: the engine layer's
// plug-in and the game's initialised as the program initialises them (not stand-alone, no data
// preload), a data folder of the test's own, scenes written from descriptions by the scene
// writer with the game's scene objects, and loaded by the engine layer's world.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Objects/World.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CSceneNativesFixture : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        GetOrvexFrameFlags().m_bStandAlone.store(false);
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        GetOrvexEnginePlugin()->InitEnginePlugin();
        VNEnginePlugin_cl::SetDataPreload(false);
        m_pPlugin = GetVNEnginePlugin();
        m_pPlugin->InitEnginePlugin();
        RegisterGameSceneObjectKinds(m_Description);
    }

    void TearDown() override
    {
        m_pWorld.reset();
        m_pPlugin->DisposeEditorObjects();
        m_pPlugin->DeInitEnginePlugin();
        GetOrvexEnginePlugin()->ClearEditorContainers();
        GetOrvexEnginePlugin()->DeInitEnginePlugin();
        CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
        CEngineFixture::TearDown();
    }

    // The scene file's bytes of a description's elements (inside <Scene>).
    std::vector<uint8_t> SceneBytes(const std::string& sElements)
    {
        const std::string sText = "<Scene>" + sElements + "</Scene>";
        std::vector<uint8_t> vBytes;
        std::vector<std::string> vFaults;
        EXPECT_TRUE(m_Description.WriteSceneFromText(sText.c_str(), sText.size(), "test.xml", vBytes, vFaults))
            << (vFaults.empty() ? std::string() : vFaults.front());
        return vBytes;
    }

    // Writes the bytes as "Scenes/<name>.vscene" and loads them into the world.
    bool LoadBytes(const std::vector<uint8_t>& vBytes, const std::string& sName = "Test")
    {
        const std::string sPath = "Scenes/" + sName + ".vscene";
        m_Data.Write(sPath, vBytes);
        if (!m_pWorld)
            m_pWorld = std::make_unique<CWorld>();
        m_pWorld->LoadScene(sPath.c_str(), 0);
        return m_pWorld->IsSceneLoaded();
    }

    bool LoadScene(const std::string& sElements, const std::string& sName = "Test")
    {
        return LoadBytes(SceneBytes(sElements), sName);
    }

    void UnloadScene()
    {
        if (m_pWorld)
            m_pWorld->UnloadScene();
    }

    TestSupport::CTemporaryFolder m_Data{"scene-natives"};
    CSceneDescription m_Description;
    VNEnginePlugin_cl* m_pPlugin = nullptr;
    std::unique_ptr<CWorld> m_pWorld;
};
