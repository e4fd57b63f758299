// The game-objects layer on the sample mission's scene: the default mission areas from the
// terrain, the scene's named box and its AABB_<n> entity as boxes, the scene's objects in their
// collections, and the boxes gone at the end.
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VRefCounter.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
class CGameObjectsLayerTest : public MissionTest::CSampleDataFixture
{
protected:
    CGameObjectsLayerTest() : MissionTest::CSampleDataFixture("Britain_MS_00.vscene", false) {}
};

void ExpectLayerVector(const OrvexVector3f& v, float fX, float fY, float fZ)
{
    EXPECT_FLOAT_EQ(v.x, fX);
    EXPECT_FLOAT_EQ(v.y, fY);
    EXPECT_FLOAT_EQ(v.z, fZ);
}

TEST_F(CGameObjectsLayerTest, TheSampleMissionsBoxesAndObjectsAreRegisteredAtItsStart)
{
    CVorennaMission mission("Britain_MS_00.vscene", 1);
    mission.Init();
    const STerrainInfo* pTerrain = CGlobalData::GetInstance()->m_session.m_pTerrainInfo;
    ASSERT_NE(pTerrain, nullptr);
    const float fCx = pTerrain->m_fCentreX, fCy = pTerrain->m_fCentreY;
    const float fHx = pTerrain->m_fHalfSizeX, fHy = pTerrain->m_fHalfSizeY;

    CVNAABox* pDefault = mission.GetAABox("AABB_default");
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(pDefault, mission.GetDefaultBox());
    ExpectLayerVector(pDefault->GetMin(), fCx - fHx, fCy - fHy, pTerrain->m_fMinHeight);
    ExpectLayerVector(pDefault->GetMax(), fCx + fHx, fCy + fHy, pTerrain->m_fMaxHeight);
    CVNAABox* pAI = mission.GetAABox("AABB_default_for_AI");
    ASSERT_NE(pAI, nullptr);
    ExpectLayerVector(pAI->GetMin(), fCx - fHx + 500.0f, fCy - fHy + 500.0f, pTerrain->m_fMinHeight);
    ExpectLayerVector(pAI->GetMax(), fCx + fHx - 500.0f, fCy + fHy - 500.0f, pTerrain->m_fMaxHeight - 200.0f);

    // The named boxes, then the entities' boxes, after the two default ones.
    CVNAABox* pNamed = mission.GetAABox("Convoy_Area");
    ASSERT_NE(pNamed, nullptr);
    ExpectLayerVector(pNamed->GetMin(), 400.0f, -650.0f, 0.0f);
    ExpectLayerVector(pNamed->GetMax(), 1600.0f, 150.0f, 600.0f);
    const CObjectColection<CVNAABox>* pBoxes = mission.GetAABoxes();
    ASSERT_EQ(pBoxes->GetCount(), 4);
    EXPECT_EQ(pBoxes->GetAt(2), pNamed);
    // The scene's entity AABB_0 at (-1200, 800, 250) scaled (3000, 2000, 500).
    CVNAABox* pEntityBox = mission.GetAABox("AABB_0");
    ASSERT_NE(pEntityBox, nullptr);
    EXPECT_EQ(pBoxes->GetAt(3), pEntityBox);
    ExpectLayerVector(pEntityBox->GetMin(), -2700.0f, -200.0f, 0.0f);
    ExpectLayerVector(pEntityBox->GetMax(), 300.0f, 1800.0f, 500.0f);

    EXPECT_EQ(mission.GetWayPoints()->GetCount(), 5);
    EXPECT_NE(mission.GetWayPoint("Rendezvous"), nullptr);
    EXPECT_EQ(mission.GetInteractiveObject("Rendezvous"), mission.GetWayPoint("Rendezvous"));
    EXPECT_EQ(mission.GetSpawnPoints()->GetCount(), 5) << "the paratrooper's landing place and jump point among them";
    EXPECT_EQ(mission.GetRacePoints()->GetCount(), 3);
    EXPECT_EQ(mission.GetFragObjects()->GetCount(), 1);
    EXPECT_NE(mission.GetFragObject("Town_Flak"), nullptr);
    EXPECT_EQ(mission.GetCameras()->GetCount(), 4);
    EXPECT_NE(mission.GetCamera("IntroCamera"), nullptr);
    EXPECT_NE(mission.GetAirport("Biggin_Hill"), nullptr);
    EXPECT_NE(mission.GetWingmenGroup(), nullptr);
    EXPECT_NE(mission.GetParticleEmitter("Wreck_Smoke"), nullptr);
    EXPECT_NE(mission.DescribeObjects().find("5 way points, 1 flak zones, 2 airports, 4 mission-area boxes"),
              std::string::npos)
        << mission.DescribeObjects();

    mission.DeInit();
    EXPECT_EQ(mission.GetDefaultBox(), nullptr);
    EXPECT_EQ(mission.GetAIBox(), nullptr);
    EXPECT_EQ(GetVNEnginePlugin()->GetWayPointContainer()->GetCount(), 0);
}
// Entities named AABB_0 to AABB_49 make boxes from their position and scaling, in the order of
// their numbers, after the named boxes; a gap does not end the search, AABB_50 is not looked
// for, and of two entities of one name the engine's first is used.
TEST_F(CGameObjectsLayerTest, EntitiesNamedAABBMakeBoxesFromTheirPlaceAndScaling)
{
    struct SEntity
    {
        const char* m_szKey;
        VisVector_cl m_vPosition;
        VisVector_cl m_vScaling;
    };
    const SEntity aEntities[] = {{"AABB_7", {100.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f}},
                                 {"AABB_0", {0.0f, 10.0f, 20.0f}, {10.0f, 10.0f, 10.0f}},
                                 {"AABB_50", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
                                 {"AABB_7", {-100.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}};
    std::vector<VSmartPtr<VisBaseEntity_cl>> vEntities;
    for (const SEntity& entity : aEntities)
    {
        vEntities.push_back(Vision::Game.CreateEntity("VisBaseEntity_cl", entity.m_vPosition));
        ASSERT_NE(vEntities.back(), nullptr);
        vEntities.back()->SetEntityKey(entity.m_szKey);
        vEntities.back()->SetScaling(entity.m_vScaling);
    }
    CVorennaMission mission("Britain_MS_00.vscene", 1);
    mission.Init();
    const CObjectColection<CVNAABox>* pBoxes = mission.GetAABoxes();
    ASSERT_EQ(pBoxes->GetCount(), 5);
    EXPECT_STREQ(pBoxes->GetAt(3)->GetName().GetBuffer(), "AABB_0");
    EXPECT_STREQ(pBoxes->GetAt(4)->GetName().GetBuffer(), "AABB_7");
    ExpectLayerVector(pBoxes->GetAt(3)->GetMin(), -5.0f, 5.0f, 15.0f);
    ExpectLayerVector(pBoxes->GetAt(3)->GetMax(), 5.0f, 15.0f, 25.0f);
    const VisBaseEntity_cl* pFirst = Vision::Game.SearchEntity("AABB_7");
    ASSERT_NE(pFirst, nullptr);
    const float fX = pFirst->GetPosition().x;
    const float fHalf = pFirst->GetScaling().x * 0.5f;
    ExpectLayerVector(pBoxes->GetAt(4)->GetMin(), fX - fHalf, -pFirst->GetScaling().y * 0.5f, -pFirst->GetScaling().z * 0.5f);
    EXPECT_EQ(mission.GetAABox("AABB_50"), nullptr);
    mission.DeInit();
}
} // namespace

// The terrain's train: one head per train record, made with its carriages in record order,
// registered under its name and put in the group "root"; the mission deletes it.
TEST_F(CGameObjectsLayerTest, TheTerrainsTrainIsMadeWithItsCarriagesInTheRootGroup)
{
    // The records of the sample's train: a locomotive (type 0), a carriage (1) and a flak
    // carriage (4), and the terrain's train record; all given back afterwards.
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    const int aiTypes[] = {0, 1, 4};
    std::vector<STrainCarriegeConfig> vSavedRecords;
    for (int iType : aiTypes)
    {
        STrainCarriegeConfig& record = *data.GetTrainCarriegeConfig(iType);
        vSavedRecords.push_back(record);
        record = STrainCarriegeConfig();
        record.m_sModelFile.copyFromChars(iType == 0 ? "Models/Trains/Engine.model" : "Models/Trains/Carriage.model");
        record.m_fCarriegeLength = 14.0f;
        record.m_ObjectDesc.m_fHitPoints = record.m_ObjectDesc.m_fMaxHitPoints = 200.0f;
        record.m_bLoaded = true;
    }
    STerrainDesc& terrain = *data.GetTerrainDesc(0);
    const STerrainDesc savedTerrain = terrain;
    terrain.m_Trains.Clear();
    STerrainTrainConfig train;
    train.m_sZugName = "Train_Dover";
    train.m_fErstWagenGesundheit = STerrainTrainConfig::RECORD_HEALTH;
    train.m_sErstWagenTyp = "EZ_ENGINE";
    const char* const aszCarriages[][2] = {{"Train_Dover_Wagon1", "EZ_CARRIEGE1"}, {"Train_Dover_Flak", "EZ_CARRIEGE_FLAK"}};
    for (const auto& asCarriage : aszCarriages)
    {
        STerrainCarriageConfig carriage;
        carriage.m_sWagenName = asCarriage[0];
        carriage.m_sWagenTyp = asCarriage[1];
        train.m_Wagen.PushBack(carriage);
    }
    terrain.m_Trains.PushBack(train);
    struct SRestore
    {
        CGameData& m_Data;
        STerrainDesc& m_Terrain;
        const STerrainDesc& m_SavedTerrain;
        const std::vector<STrainCarriegeConfig>& m_vSaved;
        ~SRestore()
        {
            m_Terrain = m_SavedTerrain;
            for (size_t i = 0; i < m_vSaved.size(); ++i)
                *m_Data.GetTrainCarriegeConfig(i == 0 ? 0 : i == 1 ? 1 : 4) = m_vSaved[i];
        }
    } restore{data, terrain, savedTerrain, vSavedRecords};

    CVorennaMission mission("Britain_MS_00.vscene", 1);
    mission.Init();
    ASSERT_EQ(CGlobalData::GetInstance()->m_session.m_currentTerrain, 0);
    ASSERT_EQ(mission.GetTrainCarrieges()->GetCount(), 1);
    CTrainCarriege* pHead = mission.GetTrainCarriege("Train_Dover");
    ASSERT_NE(pHead, nullptr);
    // Made disabled; the sample's script switches it on when the mission starts.
    EXPECT_TRUE(pHead->IsEnabled());
    ASSERT_EQ(pHead->GetCarriageCount(), 2);
    const auto NameOf = [](const CInteractiveObject* pObject) {
        return pObject->GetName() ? std::string(pObject->GetName()->AsChar()) : std::string();
    };
    EXPECT_EQ(NameOf(pHead->GetCarriage(0)), "Train_Dover_Wagon1");
    EXPECT_EQ(NameOf(pHead->GetCarriage(1)), "Train_Dover_Flak");
    // Scripts name the carriages as they name the train: each is found among its train's own.
    EXPECT_EQ(mission.GetTrainCarriege("Train_Dover_Wagon1"), pHead->GetCarriage(0));
    EXPECT_EQ(mission.GetTrainCarriege("Train_Dover_Flak"), pHead->GetCarriage(1));
    EXPECT_EQ(mission.GetInteractiveObject("Train_Dover_Wagon1"), pHead->GetCarriage(0));
    EXPECT_EQ(mission.GetInteractiveObject("Train_Dover"), pHead);
    EXPECT_EQ(mission.GetTrainCarriege("Train_Dover_Wagon2"), nullptr);
    EXPECT_EQ(mission.GetInteractiveObject("Train_Dover_Wagon2"), nullptr);
    IInteractiveObjectsGroup* pRoot = mission.GetGroup("root");
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pHead->GetDesc().m_pGroup, pRoot);
    for (int i = 0; i < pHead->GetCarriageCount(); ++i)
        EXPECT_EQ(pHead->GetCarriage(i)->GetDesc().m_pGroup, pRoot);
    bool bInRoot = false;
    for (int i = 0; i < pRoot->GetObjectCount(); ++i)
        bInRoot = bInRoot || pRoot->GetObject(i) == pHead;
    EXPECT_TRUE(bInRoot);
    EXPECT_NE(mission.DescribeObjects().find("1 trains"), std::string::npos) << mission.DescribeObjects();
    mission.DeInit();
}

// The second initialisation pass seats each airport on the ship it names: the landing ship's deck
// airfield is aboard it from the start, the sample's airfield stands on the ground ("root");
// named after the landing ship (and the deck after none), the next pass puts the airfield
// aboard in the deck's place.
TEST_F(CGameObjectsLayerTest, TheSecondPassSeatsAnAirportOnTheShipItNames)
{
    // The landing ship's record (type 0), given back afterwards.
    SBaseShipConfig& lst = *CGlobalData::GetInstance()->m_gameData.GetShipConfig(0);
    const SBaseShipConfig saved = lst;
    struct SRestoreShip
    {
        SBaseShipConfig& m_Record;
        const SBaseShipConfig& m_Saved;
        ~SRestoreShip() { m_Record = m_Saved; }
    } restore{lst, saved};
    lst = SBaseShipConfig();
    lst.m_sModelFile.copyFromChars("Models/Ships/USA_LST.model");
    lst.m_sDestroyedModelFile.copyFromChars("Models/Ships/USA_LST_Destroyed.model");
    lst.m_fDraft = 2.5f;
    lst.m_iShipSize = 2;
    lst.m_bLoaded = true;

    CVorennaMission mission("Britain_MS_00.vscene", 1);
    mission.Init();
    IAirport* pAirport = mission.GetAirport("Biggin_Hill");
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pAirport, nullptr);
    ASSERT_NE(pShip, nullptr);
    IAirport* pDeck = mission.GetAirport("LST_Deck");
    ASSERT_NE(pDeck, nullptr);
    EXPECT_EQ(static_cast<IAirport*>(pShip->GetAirport()), pDeck);

    // The airfield named after the ship, the deck after none: the airfield goes aboard.
    pAirport->SetShipName("Convoy_LST");
    pDeck->SetShipName("root");
    mission.InitSceneObjects();
    EXPECT_EQ(static_cast<IAirport*>(pShip->GetAirport()), pAirport);
    mission.DeInit();
}
