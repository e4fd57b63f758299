// Fixtures of the vehicles' tests: the sample models in a data folder, a physics scene, a
// mission registry, the first ground-vehicle record as the truck (detail distance 600, a fire
// effect) and the first air-vehicle record as the balloon (a fire effect), the global detail
// distances (vehicles 2000, air vehicles 3000, turrets 1500); the records and distances are
// given back afterwards.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/PrimedConfig.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VehicleTest
{
constexpr float VEHICLE_TEST_FRAME = 1.0f / 60.0f;

class CVehicleTest : public ::testing::Test
{
protected:
    CVehicleTest()
        : m_SavedVehicle(*GroundRecord()), m_SavedAir(*AirRecord()),
          m_SavedLod(*CGlobalData::GetInstance()->m_physicsData.GetGlobalLodSettings())
    {
        TestSupport::PrimeConfigData();
    }
    ~CVehicleTest() override
    {
        *GroundRecord() = m_SavedVehicle;
        *AirRecord() = m_SavedAir;
        *CGlobalData::GetInstance()->m_physicsData.GetGlobalLodSettings() = m_SavedLod;
        CGlobalData::GetInstance()->m_bIsHost = true;
    }

    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_pManager = std::make_unique<CVNPhysXManager>();
        CPhysicsData::SGlobalLodSettings* pLod = CGlobalData::GetInstance()->m_physicsData.GetGlobalLodSettings();
        pLod->m_iVehicle = 2000;
        pLod->m_iAirVehicle = 3000;
        pLod->m_iTurret = 1500;

        SBaseVehicleConfig_& truck = *GroundRecord();
        truck = SBaseVehicleConfig_();
        truck.m_sModelFile.copyFromChars("Models/Vehicles/GER_Truck.model");
        truck.m_sLODModelFile.copyFromChars("Models/Vehicles/GER_Truck_LOD.model");
        truck.m_sDestroyedModelFile.copyFromChars("Models/Vehicles/GER_Truck_Destroyed.model");
        truck.m_fLODDistance = 600.0f;
        truck.m_iFlashMaterialIdx = -1;
        truck.m_iEffectsCount = 1;
        truck.m_aEffects[0].m_eKind = EEK_PARTICLE;
        truck.m_aEffects[0].m_sEmitterType.copyFromChars("EPT_VEHICLEFIRE");
        truck.m_bLoaded = true;

        SBaseVehicleConfig_& balloon = *AirRecord();
        balloon = SBaseVehicleConfig_();
        balloon.m_sModelFile.copyFromChars("Models/Vehicles/ENG_Balloon.model");
        balloon.m_sDestroyedModelFile.copyFromChars("Models/Vehicles/ENG_Balloon_Destroyed.model");
        balloon.m_fLODDistance = 5000.0f;
        balloon.m_iEffectsCount = 1;
        balloon.m_aEffects[0].m_eKind = EEK_PARTICLE;
        balloon.m_aEffects[0].m_sEmitterType.copyFromChars("EPT_VEHICLEFIRE");
        balloon.m_bLoaded = true;
    }
    void TearDown() override
    {
        CCollisionTracers::Destroy();
        m_pManager.reset();
        Vision::File.RemoveDataDirectory(m_Data.String().c_str());
    }

    // One frame of the physics scene and its contact delivery.
    void PhysicsFrame(float fDt = VEHICLE_TEST_FRAME)
    {
        m_pManager->GetScene()->simulate(fDt);
        m_pManager->Update(fDt);
    }

    // A description as the natives give it: enabled, the hit points given.
    static SInteractiveObjectDesc Desc(float fHitPoints = 100.0f, bool bEnabled = true)
    {
        SInteractiveObjectDesc desc;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = fHitPoints;
        desc.m_bEnabled = bEnabled;
        return desc;
    }

    static SBaseVehicleConfig_* GroundRecord() { return CGlobalData::GetInstance()->m_gameData.GetVehicleConfig(0); }
    static SBaseVehicleConfig_* AirRecord() { return CGlobalData::GetInstance()->m_gameData.GetAirVehicleConfig(0); }

    GameObjectsTest::CTestMission m_Mission;
    CReportCapture m_Reports;
    SBaseVehicleConfig_ m_SavedVehicle;
    SBaseVehicleConfig_ m_SavedAir;
    CPhysicsData::SGlobalLodSettings m_SavedLod;
    TestSupport::CTemporaryFolder m_Data{"vehicles"};
    std::unique_ptr<CVNPhysXManager> m_pManager;
};

// A static box of a collision group, for contacts.
inline std::unique_ptr<CPhysXBox> MakeGroundBox(int iGroup, const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    auto pBox = std::make_unique<CPhysXBox>(vMin, vMax, OrvexVector3f(), true);
    pBox->SetGroup(iGroup);
    return pBox;
}
} // namespace VehicleTest
