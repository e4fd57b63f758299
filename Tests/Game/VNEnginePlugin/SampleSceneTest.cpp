// The sample mission scene the build writes (Data/Scenes/Britain_MS_00.xml into the run's
// Scenes/Britain_MS_00.vscene), loaded by the engine layer's world with both plug-ins, as the
// game will load its missions: every scene object makes its game object.
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"

#include "Game/Cameras/SceneCameras.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/WayPoints/RacePoint.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/VNEnginePlugin/NativeVN_Terrain.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
class CSampleSceneTest : public CSceneNativesFixture
{
protected:
    void SetUp() override
    {
        CSceneNativesFixture::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
        // The test loads no game data; a plane is made only of a type that has its record, so
        // the scene's plane types (and the player's choice) are given theirs.
        CGameData& data = CGlobalData::GetInstance()->m_gameData;
        for (int32_t iType : {0, 1, 4, 8})
        {
            m_aSaved[iType] = data.m_aPlanes[iType].m_bLoaded;
            data.m_aPlanes[iType].m_bLoaded = true;
        }
    }
    void TearDown() override
    {
        for (int32_t iType : {0, 1, 4, 8})
            CGlobalData::GetInstance()->m_gameData.m_aPlanes[iType].m_bLoaded = m_aSaved[iType];
        CSceneNativesFixture::TearDown();
    }

    bool m_aSaved[9] = {};
};
} // namespace

TEST_F(CSampleSceneTest, TheSampleMissionLoadsIntoGameObjects)
{
    CReportCapture reports;
    m_pWorld = std::make_unique<CWorld>();
    m_pWorld->LoadScene("Scenes/Britain_MS_00.vscene", 0);
    ASSERT_TRUE(m_pWorld->IsSceneLoaded());
    for (const CReportCapture::SReport& report : reports.Reports())
        EXPECT_EQ(report.m_sMessage.find("bad input"), std::string::npos) << report.m_sMessage;

    EXPECT_EQ(m_pPlugin->GetAirportContainer()->GetCount(), 2) << "the airfield and the landing ship's deck";
    EXPECT_EQ(m_pPlugin->GetCameraContainer()->GetCount(), 4);
    EXPECT_EQ(m_pPlugin->GetParticleContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetFragObjectContainer()->GetCount(), 1);
    EXPECT_EQ(m_pPlugin->GetRacePointContainer()->GetCount(), 3);
    EXPECT_EQ(m_pPlugin->GetSpawnPointContainer()->GetCount(), 5);
    EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 5);
    for (int i = 0; i < m_pPlugin->GetCameraContainer()->GetCount(); ++i)
        EXPECT_NE(m_pPlugin->GetCameraContainer()->Get(i), nullptr) << "camera " << i;

    CAirport* pAirport = dynamic_cast<CAirport*>(m_pPlugin->GetAirportContainer()->Get(0));
    ASSERT_NE(pAirport, nullptr);
    EXPECT_EQ(pAirport->GetRunwaysCount(), 2);
    EXPECT_EQ(pAirport->GetParkingPointsCount(), 3);
    EXPECT_EQ(pAirport->GetRunwayBoundariesCount(), 3);

    const CVNIntObjectGroupTree* pTree = m_pPlugin->GetGroupTree();
    const IInteractiveObjectsGroup* pEscort = pTree->FindGroup("Escort");
    ASSERT_NE(pEscort, nullptr);
    EXPECT_STREQ(pEscort->GetParent()->GetName(), "Convoy");
    EXPECT_EQ(pEscort->GetMemberCount(), 2);
    EXPECT_EQ(pTree->FindGroup("Gates")->GetMemberCount(), 3);
    // The test loads no game data: of the typed objects only the planes (whose records it sets)
    // and the placeholder building, which needs none, are made; the ship, the truck, the balloon, the hangar
    // and the bunker are refused for their types, their scene objects held by their containers.
    EXPECT_EQ(pTree->FindGroup("root")->GetObjectCount(), 27);
    EXPECT_EQ(m_pPlugin->GetPlaneContainer()->GetCount(), 13);
    ASSERT_NE(m_pPlugin->GetPlaneContainer()->Get(0), nullptr);
    EXPECT_STREQ(m_pPlugin->GetPlaneContainer()->Get(0)->GetName()->GetBuffer(), "Player");
    EXPECT_NE(pTree->FindGroup("Wingmen"), nullptr);

    const STerrainInfo* pTerrain = m_pPlugin->GetTerrainInfo();
    ASSERT_NE(pTerrain, nullptr);
    EXPECT_STREQ(pTerrain->m_sTerrainFileName.GetBuffer(), "Britain_MS_01.xml");
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_currentTerrain, 0);
    EXPECT_STREQ(pTerrain->m_sMissionScript.GetBuffer(), "Scripts\\Britain_MS_00.lua");
    IVFileInStream* pScript = m_pPlugin->GetTerrainNative()->OpenMissionScript();
    ASSERT_NE(pScript, nullptr) << "the mission script is in the run's data";
    pScript->Close();

    EXPECT_EQ(m_pPlugin->DescribeSceneObjects(),
              "scene objects: 13 planes, 1 ship, 2 ground vehicles, 1 air vehicle, 5 buildings, 2 airports, 5 way points, 5 "
              "spawn points, 3 race points, 1 flak zone, 4 cameras, 1 particle emitter, 12 groups, terrain "
              "Britain_MS_01.xml");

    m_pWorld->UnloadScene();
    EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 0);
    EXPECT_EQ(m_pPlugin->GetGroupTree()->GetGroupCount(), 0);
    EXPECT_EQ(m_pPlugin->DescribeSceneObjects(), "");
}
