// The shape models: intact, low-detail and wreck meshes by state and detail, a building's
// collapse by its type, a ground vehicle's dust by speed, and texture swaps on materials that
// are not there.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/BuildingModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/GroundVehicleModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/VehicleModel.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace GameObjectsTest;

namespace
{
// A concrete building for the tests: it holds the physical state that the accessors hand out by
// reference.
class CShapeTestBuilding : public CBaseBuilding
{
public:
    // The type index goes into the description as well as to the base constructor, and it has to
    // be there before a model is built on the building, because the collapse differs by type.
    explicit CShapeTestBuilding(int iType) : CBaseBuilding(iType) { m_Desc.m_iTypeIndex = iType; }
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

private:
    SPhysicalState m_State;
};

// The vehicle counterpart, with a choice of object type: EOT_TRAIN makes the ground vehicle model
// treat it as a carriage, without dust, low detail or flash.
class CShapeTestVehicle : public CBaseVehicle
{
public:
    explicit CShapeTestVehicle(int32_t eType = EOT_VEHICLE) { m_Desc.m_eObjectType = eType; }
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }
    // Writes the speed directly, so a test can set a value such as 0.51 exactly without simulating
    // any movement. The dust follows at the model's next Update.
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }

private:
    SPhysicalState m_State;
};

// Record 0 of the vehicles and buildings with mesh names of their own; the records again
// afterwards.
class CShapeModelTest : public ::testing::Test
{
protected:
    CParticleTestTypes m_ParticleTypes{"EPT_DUST"};
    // The initialisers copy both records 0 before the body overwrites them; the destructor writes
    // these copies back.
    CShapeModelTest() : m_SavedVehicle(*Vehicle()), m_SavedBuilding(*Building())
    {
        Vehicle()->m_sModelFile.copyFromChars("Models/Test/Tank.model");
        Vehicle()->m_sLODModelFile.copyFromChars("Models/Test/Tank_LOD.model");
        Vehicle()->m_sDestroyedModelFile.copyFromChars("Models/Test/Tank_Wreck.model");
        Vehicle()->m_iBaseMaterialIdx = 3;
        Vehicle()->m_iFlashMaterialIdx = -1;
        // These are the building types the tests construct: 0 collapses in the ordinary way, 17 on
        // a short timer, 43 to 45 by tipping, and 18 carries the fake model. A test for a further
        // type needs its index here to get the test mesh names.
        for (int i : {0, 17, 18, 43, 44, 45})
        {
            Building(i)->m_sModelFile.copyFromChars("Models/Test/House.model");
            Building(i)->m_sDestroyedModelFile.copyFromChars("Models/Test/House_Wreck.model");
        }
    }
    ~CShapeModelTest() override
    {
        *Vehicle() = m_SavedVehicle;
        *Building() = m_SavedBuilding;
    }
    static SBaseVehicleConfig_* Vehicle() { return CGlobalData::GetInstance()->m_gameData.GetVehicleConfig(0); }
    static SBaseBuildingConfig* Building(int i = 0) { return CGlobalData::GetInstance()->m_gameData.GetBuildingConfig(i); }

    // Captures from the construction of the fixture on, so reports made while a model is being
    // constructed are included.
    CReportCapture m_Reports;
    SBaseVehicleConfig_ m_SavedVehicle;
    SBaseBuildingConfig m_SavedBuilding;
};

// Updates until the wreck shows; the number of updates (at most 1000).
int ShapeTestUpdatesUntilWreck(CBuildingModel& model, float fDt)
{
    int iUpdates = 0;
    // The limit ends the loop for a model that never shows its wreck; the caller then gets 1000
    // and its comparison fails instead of the test hanging. A wreck already showing gives 0.
    while (model.GetModel() != model.GetDestroyedModel() && iUpdates < 1000)
    {
        model.Update(fDt);
        ++iUpdates;
    }
    return iUpdates;
}
} // namespace

TEST_F(CShapeModelTest, TheStateSwitchesIntactAndWreckAndTheDetailSwitchLeavesTheStateAlone)
{
    // The owner is declared before the model here and in the other tests, so the model is
    // destroyed first and can still detach itself from a living owner.
    CShapeTestVehicle vehicle;
    CGroundVehicleModel model(&vehicle, "EPT_DUST", OrvexVector3f());
    EXPECT_EQ(model.GetParent(), &vehicle);
    ASSERT_NE(model.GetLowDetailModel(), nullptr);
    EXPECT_EQ(model.GetModel(), model.GetIntactModel());
    model.SetLowDetail(true);
    EXPECT_EQ(model.GetModel(), model.GetLowDetailModel());
    EXPECT_EQ(model.GetModelState(), 0);
    model.SetLowDetail(false);
    EXPECT_EQ(model.GetModel(), model.GetIntactModel());
    model.SetModelState(1); // no such state
    EXPECT_EQ(model.GetModelState(), 0);
    model.SetLowDetail(true);
    vehicle.SetDestroyed(true); // far when destroyed: the wreck shows, and the owner stops switching at state 2
    EXPECT_EQ(model.GetModelState(), 2);
    EXPECT_EQ(model.GetModel(), model.GetDestroyedModel());
    // A vehicle model can return from the wreck, which a building model refuses. Low detail was
    // last switched on, yet state 0 brings up the full intact mesh.
    model.SetModelState(0);
    EXPECT_EQ(model.GetModel(), model.GetIntactModel());
}

TEST_F(CShapeModelTest, ABuildingCollapsesByItsType)
{
    struct SCase
    {
        int m_iType;
        float m_fDt;
        int m_iUpdates; // until the wreck shows
    };
    // Ordinary: the second update. Type 17: the timer of 0.1 s runs out first (0.02 s steps: 6
    // updates take it below 0, the seventh shows the wreck). Types 43 to 45: 3.5 s of tipping.
    for (const SCase& c : {SCase{0, 0.02f, 2}, SCase{17, 0.02f, 7}, SCase{43, 0.5f, 9}, SCase{44, 0.5f, 9}, SCase{45, 0.5f, 9}})
    {
        SCOPED_TRACE(c.m_iType);
        CShapeTestBuilding building(c.m_iType);
        CBuildingModel model(&building);
        building.SetDestroyed(true);
        // The state is 2 at once, while the mesh stays intact until the collapse has run; the two
        // must not be taken for the same thing.
        EXPECT_EQ(model.GetModelState(), 2);
        EXPECT_EQ(model.IsTilting(), c.m_iType >= 43);
        // For the tipping types, seven steps of 0.5 s bring the 3.5 s to exactly 0, the eighth
        // takes the timer below 0 and the ninth shows the wreck. Steps of 0.5 are exact in binary,
        // so rounding cannot shift the count.
        EXPECT_EQ(ShapeTestUpdatesUntilWreck(model, c.m_fDt), c.m_iUpdates);
        EXPECT_FALSE(model.IsCollapsing());
        // The collapse moves and tilts the model itself, so both have to be undone by the time the
        // wreck shows, or it would stand displaced or leaning.
        EXPECT_NEAR(model.GetPosition().x, 0.0f, 1e-6f);
        EXPECT_NEAR(model.GetPosition().z, 0.0f, 1e-6f);
        EXPECT_NEAR(model.GetUpDirection().z, 1.0f, 1e-6f);
    }
}

TEST_F(CShapeModelTest, ATippingBuildingLeansAndSlidesWhileItFalls)
{
    CShapeTestBuilding building(44);
    CBuildingModel model(&building);
    building.SetDestroyed(true);
    model.Update(0.5f); // t = (3.5 - 3.0) / 3.5
    // 0.2857143 is 1 / 3.5, so t is about 0.142857, the fraction of the fall that has passed. The
    // model has then slid about 0.1286 along x and sunk about 0.1357.
    const float t = 0.5f * 0.2857143f;
    EXPECT_NEAR(model.GetPosition().x, 0.9f * t, 1e-5f);
    EXPECT_NEAR(model.GetPosition().z, -0.95f * t, 1e-5f);
    // The angle grows with the square of t, so the lean starts slowly: 0.0204 * 1.35 is about
    // 0.0276 radians after the first half second.
    EXPECT_NEAR(model.GetDirection().z, std::sin(t * t * 1.35f), 1e-5f);
    EXPECT_EQ(model.GetModel(), model.GetIntactModel());
}

TEST_F(CShapeModelTest, ABuildingDestroyedTwiceCollapsesOnceAndIsNeverRestored)
{
    CShapeTestBuilding building(0);
    CBuildingModel model(&building);
    // Set on the model directly, without the owner's destroyed event. Two updates are enough for
    // type 0 at 0.1 s as they are at 0.02 s.
    model.SetModelState(2);
    model.Update(0.1f);
    model.Update(0.1f);
    ASSERT_EQ(model.GetModel(), model.GetDestroyedModel());
    // A repeated state 2 must not start a second collapse, which would bring movement back to a
    // building already in ruins.
    model.SetModelState(2);
    EXPECT_FALSE(model.IsCollapsing());
    model.SetModelState(0);
    EXPECT_EQ(model.GetModelState(), 2);
    EXPECT_EQ(model.GetModel(), model.GetDestroyedModel());
}

TEST_F(CShapeModelTest, DustRisesAboveHalfAUnitASecondAtTheUnrotatedOffset)
{
    CShapeTestVehicle vehicle;
    vehicle.SetGlobalPosition(OrvexVector3f(10.0f, 20.0f, 0.0f));
    // The heading lies along y to tell a plain sum from a rotated offset: the sum gives x = 10 - 3
    // = 7 and y = 20, whereas an offset whose x ran along the heading would end at 10 and 17.
    vehicle.SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    CGroundVehicleModel model(&vehicle, "EPT_DUST", OrvexVector3f(-3.0f, 0.0f, 0.5f));
    ASSERT_NE(model.GetDustEmitter(), nullptr);
    EXPECT_TRUE(model.GetDustEmitter()->IsPaused());
    struct SCase
    {
        float m_fSpeed;
        bool m_bDust;
    };
    // The limit is exclusive: 0.5 gives no dust, 0.51 does. All cases share one model, so the
    // third shows that dust already running stops again.
    for (const SCase& c : {SCase{0.5f, false}, SCase{0.51f, true}, SCase{0.5f, false}})
    {
        SCOPED_TRACE(c.m_fSpeed);
        vehicle.SetSpeed(c.m_fSpeed);
        model.Update(0.1f);
        EXPECT_EQ(!model.GetDustEmitter()->IsPaused(), c.m_bDust);
    }
    // The loop left the emitter paused; it has to run again before the SetActive checks below can
    // show anything.
    vehicle.SetSpeed(2.0f);
    model.Update(0.1f);
    EXPECT_NEAR(model.GetDustEmitter()->GetGlobalPosition().x, 7.0f, 1e-5f);
    EXPECT_NEAR(model.GetDustEmitter()->GetGlobalPosition().y, 20.0f, 1e-5f);
    // Deactivating pauses the dust at once, and activating resumes it, with no Update in between.
    model.SetActive(false);
    EXPECT_TRUE(model.GetDustEmitter()->IsPaused());
    model.SetActive(true);
    EXPECT_FALSE(model.GetDustEmitter()->IsPaused());
}

TEST_F(CShapeModelTest, ATrainCarriageHasNoLowDetailNoDustAndNoTextures)
{
    CShapeTestVehicle carriage(EOT_TRAIN);
    CGroundVehicleModel model(&carriage, "EPT_DUST", OrvexVector3f());
    EXPECT_EQ(model.GetLowDetailModel(), nullptr);
    EXPECT_EQ(model.GetDustEmitter(), nullptr);
    EXPECT_EQ(model.GetWreckTexture(), nullptr);
    carriage.SetSpeed(5.0f);
    // With a speed well above the dust limit, this update has to cope with the null emitter.
    model.Update(0.1f);
    carriage.SetDestroyed(true);
    EXPECT_EQ(model.GetModel(), model.GetDestroyedModel());
}

// A faked shot's flash: a temporary emitter of the particle cache on the vehicle at the
// record's flash offset, gone after 2 s; a carriage has no flash record and shows none.
TEST_F(CShapeModelTest, AShotFlashIsATwoSecondEmitterOnTheVehicleAtTheFlashOffset)
{
    CParticleCache* pCache = CParticleCache::GetInstance();
    // The cache is a shared instance, so emitters left from elsewhere are cleared first; the
    // counts below are absolute.
    pCache->DeleteTemporaryEmitters();
    Vehicle()->m_vFlashOffset = OrvexVector3f(0.0f, 4.5f, 2.0f);
    CShapeTestVehicle vehicle;
    vehicle.SetGlobalPosition(OrvexVector3f(10.0f, 20.0f, 0.0f));
    CGroundVehicleModel model(&vehicle, "EPT_DUST", OrvexVector3f());
    // Counted after the model has attached itself, so the flash is the only addition and its index
    // equals this count.
    const int iChildren = vehicle.GetChildrenCount();
    model.ShowShotFlash();
    ASSERT_EQ(pCache->GetTemporaryEmitterCount(), 1);
    ASSERT_EQ(vehicle.GetChildrenCount(), iChildren + 1);
    CParticleEmitterCached* pFlash = dynamic_cast<CParticleEmitterCached*>(vehicle.GetChild(iChildren));
    ASSERT_NE(pFlash, nullptr);
    EXPECT_EQ(pFlash->GetType(), OrvexString(CGroundVehicleModel::FLASH_EFFECT));
    EXPECT_FALSE(pFlash->IsPaused());
    EXPECT_NEAR(pFlash->GetGlobalPosition().y, 24.5f, 1e-5f);
    EXPECT_NEAR(pFlash->GetGlobalPosition().z, 2.0f, 1e-5f);
    // 1.5 s leaves the flash alive, and the further 0.5 s reaches exactly 2 s, where it is removed
    // from the cache and from the vehicle's children alike.
    pCache->Update(1.5f);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 1);
    pCache->Update(0.5f);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(vehicle.GetChildrenCount(), iChildren);

    CShapeTestVehicle carriage(EOT_TRAIN);
    CGroundVehicleModel carriageModel(&carriage, "EPT_DUST", OrvexVector3f());
    carriageModel.ShowShotFlash();
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), 0);
}

TEST_F(CShapeModelTest, ABaseOrFlashMaterialTheMeshLacksIsReportedAndSkipped)
{
    // The test meshes do not load: they have no materials.
    Vehicle()->m_iFlashMaterialIdx = 1;
    // The record is written before this point because the model looks up its materials during
    // construction; the reports are checked before anything is destroyed.
    CShapeTestVehicle vehicle;
    CGroundVehicleModel model(&vehicle, "EPT_DUST", OrvexVector3f());
    EXPECT_EQ(model.GetWreckTexture(), nullptr);
    EXPECT_TRUE(m_Reports.Contains("no texture named with \"_BURN_D.\""));
    EXPECT_TRUE(m_Reports.Contains("flash material of the intact mesh: no material 1"));
    vehicle.SetDestroyed(true);
    EXPECT_EQ(model.GetModel(), model.GetDestroyedModel());
    // A null mesh and a negative index are both answered with false.
    EXPECT_FALSE(CShapeModel::SetMaterialTexture(nullptr, 0, nullptr, "nothing"));
    EXPECT_FALSE(CShapeModel::SetMaterialTexture(model.GetIntactModel(), -1, model.GetFlashTexture(), "negative"));
}

TEST_F(CShapeModelTest, AModelLeavesItsOwnerAndItsEventsWhenDeleted)
{
    CShapeTestVehicle vehicle;
    {
        // The inner scope ends the model's life while its owner lives on.
        CVehicleModel model(&vehicle);
        EXPECT_EQ(vehicle.GetChildrenCount(), 1);
    }
    EXPECT_EQ(vehicle.GetChildrenCount(), 0);
    vehicle.SetDestroyed(true); // no handler of the deleted model is left
    CShapeTestBuilding building(18);
    CFakeBuildingModel fake(&building);
    EXPECT_EQ(fake.GetModel(), nullptr);
}

namespace
{
// The model maker's sample data in a data folder of its own, and record 0 of the vehicles
// naming its truck with the given materials.
class CShapeModelMeshTest : public CShapeModelTest
{
protected:
    // Runs after the base fixture's constructor, so these names replace the Tank ones. The files
    // are written and their folder registered before any test body creates a model.
    void SetUp() override
    {
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        Vehicle()->m_sModelFile.copyFromChars("Models/Vehicles/GER_Truck.model");
        Vehicle()->m_sLODModelFile.copyFromChars("Models/Vehicles/GER_Truck_LOD.model");
        Vehicle()->m_sDestroyedModelFile.copyFromChars("Models/Vehicles/GER_Truck_Destroyed.model");
    }
    // The folder is unregistered while m_Data still exists, since members are destroyed only after
    // TearDown.
    void TearDown() override { Vision::File.RemoveDataDirectory(m_Data.String().c_str()); }

    // Gives an empty string for a material without a texture. The mesh, its material set and the
    // index are not checked, so callers must pass a material the mesh has.
    static std::string TextureOf(CModel3D* pMesh, int iMaterial)
    {
        CTexture* pTexture = pMesh->GetMaterialSet()->Get(iMaterial)->GetTexture();
        return pTexture ? pTexture->GetFileName().AsChar() : "";
    }

    TestSupport::CTemporaryFolder m_Data{"shape-models"};
};
} // namespace

TEST_F(CShapeModelMeshTest, TheWreckShowsThePlainTextureAndTheFlashMaterialsTheFlash)
{
    Vehicle()->m_iBaseMaterialIdx = 0;
    Vehicle()->m_iFlashMaterialIdx = 1;
    CShapeTestVehicle vehicle;
    CGroundVehicleModel model(&vehicle, "EPT_DUST", OrvexVector3f());
    ASSERT_NE(model.GetWreckTexture(), nullptr);
    EXPECT_EQ(std::string(model.GetWreckTexture()->GetFileName().AsChar()), "Models/Vehicles/Textures/GER_Truck_D.dds");
    // The flash texture is put on the intact mesh and the wreck at construction, while the wreck's
    // material 0 keeps its burnt texture until the vehicle is destroyed.
    EXPECT_EQ(TextureOf(model.GetIntactModel(), 1), CGroundVehicleModel::FLASH_TEXTURE);
    EXPECT_EQ(TextureOf(model.GetDestroyedModel(), 1), CGroundVehicleModel::FLASH_TEXTURE);
    EXPECT_EQ(TextureOf(model.GetDestroyedModel(), 0), "Models/Vehicles/Textures/GER_Truck_BURN_D.dds");
    vehicle.SetDestroyed(true);
    // Compares pointers: the wreck shows the very texture object the model holds.
    EXPECT_EQ(model.GetDestroyedModel()->GetMaterialSet()->Get(0)->GetTexture(), model.GetWreckTexture());
    EXPECT_EQ(m_Reports.Count(), 0u);
}

TEST_F(CShapeModelMeshTest, MaterialIndicesBeyondTheMeshAreReportedAndSkipped)
{
    struct SCase
    {
        int m_iBase;
        int m_iFlash;
    };
    // The truck has materials 0 and 1, so 2 is the first index past the end; the second case pairs
    // a negative base index with a flash index far beyond it.
    for (const SCase& c : {SCase{2, 2}, SCase{-1, 7}})
    {
        SCOPED_TRACE(c.m_iBase);
        // A capture for each case, so the second cannot pass on a report left by the first.
        CReportCapture reports;
        Vehicle()->m_iBaseMaterialIdx = c.m_iBase;
        Vehicle()->m_iFlashMaterialIdx = c.m_iFlash;
        CShapeTestVehicle vehicle;
        CGroundVehicleModel model(&vehicle, "EPT_DUST", OrvexVector3f());
        EXPECT_EQ(model.GetWreckTexture(), nullptr);
        EXPECT_TRUE(reports.Contains("flash material of the intact mesh: no material"));
        EXPECT_EQ(TextureOf(model.GetIntactModel(), 0), "Models/Vehicles/Textures/GER_Truck_D.dds");
        EXPECT_EQ(TextureOf(model.GetIntactModel(), 1), "Models/Vehicles/Textures/GER_Truck_Muzzle_D.dds");
        vehicle.SetDestroyed(true);
        // With no wreck texture found, destruction leaves the burnt texture in place.
        EXPECT_EQ(TextureOf(model.GetDestroyedModel(), 0), "Models/Vehicles/Textures/GER_Truck_BURN_D.dds");
    }
}
