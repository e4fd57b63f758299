// The scene objects of ground and air vehicles, buildings and planes, written from scene
// descriptions and loaded into game objects: the scale's default, types and slots without a
// record or out of range, the placeholder's box, and the planes' players and mounts.
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"

#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/VNEnginePlugin/NativeVN_Vehicles.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

namespace
{
// Loads short scene descriptions through the base fixture and checks the game objects that end up
// in the plugin's containers, or the reports said when none can be made. SetUp first fills known
// records into the global game data, so the expected scales, hit points and mounts trace back to
// numbers set there. The plane tests also set the global session's game type and selected planes
// before loading, since these decide which type a player's slot gets. Tests that load several
// scenes unload each one before the next, so that index 0 of a container is the current case's
// object.
constexpr int32_t VEHICLE_NATIVES_PLANE = 3;
// Differs from the type written in the scenes, so a plane of this type can only have come from the
// session's choice.
constexpr int32_t VEHICLE_NATIVES_CHOSEN_PLANE = 4;

// The game data and the session are global and shared by the tests, so what SetUp overwrites at
// index 0 is copied beforehand and written back in TearDown. A test that changes more of the
// global state has to undo that itself, as the profile tests do.
class CVehicleNativesTest : public CSceneNativesFixture
{
protected:
    // The copies are taken here and not in SetUp because googletest constructs the fixture first,
    // while the records are still untouched. Each getter's result is dereferenced, so index 0 must
    // exist in all four tables.
    CVehicleNativesTest()
        : m_SavedGround(*Data().GetVehicleConfig(0)), m_SavedAir(*Data().GetAirVehicleConfig(0)),
          m_SavedBuilding(*Data().GetBuildingConfig(0)), m_SavedShip(*Data().GetShipConfig(0)),
          m_SavedSession(CGlobalData::GetInstance()->m_session)
    {
    }

    static CGameData& Data() { return CGlobalData::GetInstance()->m_gameData; }

    // The models are written to disk before any scene is loaded. A failed assertion here returns
    // at once and googletest then skips the test body, but TearDown still runs.
    void SetUp() override
    {
        CSceneNativesFixture::SetUp();
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        // Lives from before the first scene is loaded until after the base fixture's teardown.
        m_pPhysics = std::make_unique<CVNPhysXManager>();
        SBaseVehicleConfig_& truck = *Data().GetVehicleConfig(0);
        // Assigning a fresh record first drops whatever index 0 held, so that only the fields set
        // below differ from the defaults. The other records are reset in the same way.
        truck = SBaseVehicleConfig_();
        truck.m_sModelFile.copyFromChars("Models/Vehicles/GER_Truck.model");
        truck.m_bLoaded = true;
        SBaseVehicleConfig_& balloon = *Data().GetAirVehicleConfig(0);
        balloon = SBaseVehicleConfig_();
        balloon.m_sModelFile.copyFromChars("Models/Vehicles/ENG_Balloon.model");
        // Three different factors, so that swapped axes would show. The fourth component is set
        // apart to 0.5 because a scale read from a scene ends with 1 there, which tells the two
        // sources apart.
        balloon.m_vScale = OrvexVector3f(2.0f, 3.0f, 4.0f);
        balloon.m_vScale.w = 0.5f;
        balloon.m_bLoaded = true;
        SBaseBuildingConfig& hangar = *Data().GetBuildingConfig(0);
        hangar = SBaseBuildingConfig();
        hangar.m_sModelFile.copyFromChars("Models/Hangar.model");
        hangar.m_sDestroyedModelFile.copyFromChars("Models/Hangar.model");
        hangar.m_bLoaded = true;
        SBaseShipConfig& lst = *Data().GetShipConfig(0);
        lst = SBaseShipConfig();
        lst.m_sModelFile.copyFromChars("Models/Ships/USA_LST.model");
        // Here w is left as the three-number constructor sets it; the ship test expects 1 for it.
        lst.m_vScale = OrvexVector3f(1.5f, 1.5f, 1.5f);
        lst.m_fDraft = 2.5f;
        lst.m_iMaxDamageFires = 6;
        lst.m_bLoaded = true;
        // Two plane types; the second has four mounts: gun or bomb, bomb, rocket, any kind.
        for (const int32_t iType : {VEHICLE_NATIVES_PLANE, VEHICLE_NATIVES_CHOSEN_PLANE})
        {
            CReportCapture reports; // the plane's XML is not in the test's data
            SBasePlaneConfig& plane = *Data().GetBasePlaneConfig(iType);
            plane.m_bLoaded = true;
            // The planes test expects this number back, since its scene elements carry no hit
            // points of their own.
            plane.m_ObjectDesc.m_fMaxHitPoints = 300.0f;
            // TearDown does not put the plane records back, so the list is emptied before each
            // filling. Otherwise mounts added for an earlier test could still be there, and the
            // mount indices the tests count on would shift.
            plane.m_Weapons.m_Slots.Clear();
        }
        CVectorSimple<SWeaponSlotConfig>& slots = Data().GetBasePlaneConfig(VEHICLE_NATIVES_CHOSEN_PLANE)->m_Weapons.m_Slots;
        SWeaponSlotConfig slot;
        slot.m_bGun = slot.m_bBomb = true;
        slots.PushBack(slot);
        // A fresh slot clears the flags of the one before; without it this bomb mount would accept
        // guns too.
        slot = SWeaponSlotConfig();
        slot.m_bBomb = true;
        slots.PushBack(slot);
        slot = SWeaponSlotConfig();
        slot.m_bRocket = true;
        slots.PushBack(slot);
        // The slot is not reset this time: the rocket flag from the mount before stays set, and
        // with these three the last mount accepts all four kinds.
        slot.m_bGun = slot.m_bBomb = slot.m_bTorpedo = true;
        slots.PushBack(slot);
        // The first type's three mounts take a machine gun or a bomb. Each mount sits at its
        // own index along x, so a weapon's mount points name the mounts it got.
        CVectorSimple<SWeaponSlotConfig>& first = Data().GetBasePlaneConfig(VEHICLE_NATIVES_PLANE)->m_Weapons.m_Slots;
        // Starts again from no flags, as the slot still accepts every kind from the list above.
        slot = SWeaponSlotConfig();
        slot.m_bGun = slot.m_bBomb = true;
        for (int i = 0; i < 3; ++i)
            first.PushBack(slot);
        // Runs after both lists are full and writes through pointers to the lists themselves, so
        // the records get the positions. The third mount of either type ends up at x = 2.
        for (CVectorSimple<SWeaponSlotConfig>* pSlots : {&first, &slots})
            for (int i = 0; i < pSlots->GetCount(); ++i)
                (*pSlots)[i].m_vPosition = OrvexVector3f(static_cast<float>(i), 0.0f, 0.0f);
    }

    // The base fixture goes first, while the physics manager and the test's records still exist;
    // only then are the manager released and the saved records copied back.
    void TearDown() override
    {
        CSceneNativesFixture::TearDown();
        m_pPhysics.reset();
        *Data().GetVehicleConfig(0) = m_SavedGround;
        *Data().GetAirVehicleConfig(0) = m_SavedAir;
        *Data().GetBuildingConfig(0) = m_SavedBuilding;
        *Data().GetShipConfig(0) = m_SavedShip;
        // Only the session fields that these tests change are restored, one by one, and not the
        // whole saved session.
        CGlobalData::GetInstance()->m_session.m_gameType = m_SavedSession.m_gameType;
        CGlobalData::GetInstance()->m_session.m_selectedPlane[0] = m_SavedSession.m_selectedPlane[0];
        CGlobalData::GetInstance()->m_session.m_selectedPlane[1] = m_SavedSession.m_selectedPlane[1];
        // Cleared and not restored, so that the session cannot keep pointing at a plane of a scene
        // that is gone.
        CGlobalData::GetInstance()->m_session.m_pSecondPlayerPlane = nullptr;
    }

    // The answer may be null, for a scene object that made no plane, so the tests assert on it
    // before use.
    CBasePlane* Plane(int iIndex = 0) { return m_pPlugin->GetPlaneContainer()->Get(iIndex); }

    std::unique_ptr<CVNPhysXManager> m_pPhysics;
    SBaseVehicleConfig_ m_SavedGround;
    SBaseVehicleConfig_ m_SavedAir;
    SBaseBuildingConfig m_SavedBuilding;
    SBaseShipConfig m_SavedShip;
    SGameSession m_SavedSession;
};

// Compares exactly, without a tolerance, which works because the expected values are small numbers
// a float holds exactly. The non-fatal checks let all four components be reported at once.
void ExpectVehicleNativesScale(const OrvexVector3f& v, float fX, float fY, float fZ, float fW)
{
    EXPECT_EQ(v.x, fX);
    EXPECT_EQ(v.y, fY);
    EXPECT_EQ(v.z, fZ);
    EXPECT_EQ(v.w, fW);
}
} // namespace

// The default is taken only when all three numbers are zero. "0 0 0" gives the record's 2, 3, 4
// with w 0.5, while "0 0 1" is kept as written even though two of its axes are flat.
TEST_F(CVehicleNativesTest, AZeroScaleTakesTheTypesDefaultAndAnyOtherIsKept)
{
    ASSERT_TRUE(LoadScene("<AirVehicle name=\"Default\" type=\"0\" scale=\"0 0 0\" position=\"10 20 300\"/>"
                          "<AirVehicle name=\"Flat\" type=\"0\" scale=\"0 0 1\" groups=\"Balloons\"/>"
                          "<GroundVehicle name=\"Truck\" type=\"0\" scale=\"1 1 1\" hitPoints=\"80\"/>"));
    ASSERT_EQ(m_pPlugin->GetAirVehicleContainer()->GetCount(), 2);
    CBaseAirVehicle* pDefault = m_pPlugin->GetAirVehicleContainer()->Get(0);
    CBaseAirVehicle* pFlat = m_pPlugin->GetAirVehicleContainer()->Get(1);
    ASSERT_NE(pDefault, nullptr);
    ASSERT_NE(pFlat, nullptr);
    ExpectVehicleNativesScale(pDefault->GetVehicleScale(), 2.0f, 3.0f, 4.0f, 0.5f);
    ExpectVehicleNativesScale(pFlat->GetVehicleScale(), 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(pDefault->GetPosition().z, 300.0f);
    EXPECT_STREQ(pDefault->GetName()->GetBuffer(), "Default");
    EXPECT_EQ(pDefault->GetDesc().m_eObjectType, EOT_AIRVEHICLE);
    // Naming the group on the vehicle is enough to create it; the scene has no element for the
    // group itself.
    EXPECT_NE(m_pPlugin->GetGroupTree()->FindGroup("Balloons"), nullptr);

    CBaseGroundVehicle* pTruck = m_pPlugin->GetGroundVehicleContainer()->Get(0);
    ASSERT_NE(pTruck, nullptr);
    // The truck's record sets no hit points, so 80 comes from the scene's attribute.
    EXPECT_EQ(pTruck->GetDesc().m_fMaxHitPoints, 80.0f);
    EXPECT_EQ(pTruck->GetDesc().m_eObjectType, EOT_VEHICLE);
}

// Covers what a ship takes from the scene (name, hit points, place, heading, group) and what it
// takes from its record, here the scale, because the scene writes it as zeros.
TEST_F(CVehicleNativesTest, AShipOfARecordedTypeIsMadeAtItsPlaceAndAtRest)
{
    ASSERT_TRUE(LoadScene("<Ship name=\"LST\" type=\"0\" scale=\"0 0 0\" groups=\"Navy\" hitPoints=\"900\" "
                          "position=\"2600 -2600 2\" heading=\"90\"/>"));
    ASSERT_EQ(m_pPlugin->GetShipContainer()->GetCount(), 1);
    CBaseShip* pShip = m_pPlugin->GetShipContainer()->Get(0);
    ASSERT_NE(pShip, nullptr);
    EXPECT_STREQ(pShip->GetName()->GetBuffer(), "LST");
    EXPECT_EQ(pShip->GetDesc().m_eObjectType, EOT_SHIP);
    EXPECT_EQ(pShip->GetDesc().m_fMaxHitPoints, 900.0f);
    ExpectVehicleNativesScale(pShip->GetVehicleScale(), 1.5f, 1.5f, 1.5f, 1.0f);
    EXPECT_EQ(pShip->GetPosition().x, 2600.0f);
    // A heading of 90 makes the ship face along positive y. The direction is a computed value, so
    // it is compared with a small tolerance.
    EXPECT_NEAR(pShip->GetDirection().y, 1.0f, 1e-5f);
    // The state is kept both in the ship and in its control manager, and the two must agree from
    // the start.
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::AT_REST);
    EXPECT_EQ(pShip->GetShipControlManager()->GetCurrentState(), SSeaVehicleState::AT_REST);
    EXPECT_NE(m_pPlugin->GetGroupTree()->FindGroup("Navy"), nullptr);
    // The container's scene object and the typed getter must lead to the same ship, so the two are
    // compared as plain addresses.
    EXPECT_EQ(m_pPlugin->GetShipContainer()->GetEditorObject(0)->GetObject(), static_cast<void*>(pShip));
}

// Each case loads one element that cannot be made, followed by a way point. The load must still
// succeed, say the reason once, keep an empty scene object, read the way point and leave nothing
// behind after unloading.
TEST_F(CVehicleNativesTest, TypesAndSlotsWithoutARecordMakeNothingWithOneLineEach)
{
    struct SCase
    {
        const char* m_szElement;
        const char* m_szNative;
        // The part of the report that sets this case's line apart; reports without it are not
        // counted.
        const char* m_szReason;
    };
    // The types lie below zero, beyond the tables or at an index without a record. Planes have two
    // wordings: 130 is no plane at all, while 2 is a known plane whose record is absent. Slots 3
    // and -1 are the nearest values outside the accepted 0 to 2.
    const SCase cases[] = {
        {"<GroundVehicle name=\"X\" type=\"60\"/>", "CNativeVN_BaseVehicle", "type 60 has no record"},
        {"<GroundVehicle name=\"X\" type=\"5\"/>", "CNativeVN_BaseVehicle", "type 5 has no record"},
        {"<AirVehicle name=\"X\" type=\"-1\"/>", "CNativeVN_BaseAirVehicle", "type -1 has no record"},
        {"<Ship name=\"X\" type=\"50\"/>", "CNativeVN_BaseShip", "type 50 has no record"},
        {"<Ship name=\"X\" type=\"-3\"/>", "CNativeVN_BaseShip", "type -3 has no record"},
        {"<Ship name=\"X\" type=\"1\"/>", "CNativeVN_BaseShip", "type 1 has no record"},
        {"<Building name=\"X\" type=\"200\"/>", "CNativeVN_BaseBuilding", "type 200 has no record"},
        {"<Plane name=\"X\" type=\"130\"/>", "CNativeVN_BasePlane", "plane type 130 is not a plane"},
        {"<Plane name=\"X\" type=\"2\"/>", "CNativeVN_BasePlane",
         "plane type 2 (ENG_Tornado) has no record in the game data"},
        {"<Plane name=\"X\" type=\"3\" slot=\"3\"/>", "CNativeVN_BasePlane", "player slot 3 is not 0, 1 or 2"},
        {"<Plane name=\"X\" type=\"3\" slot=\"-1\"/>", "CNativeVN_BasePlane", "player slot -1 is not 0, 1 or 2"},
    };
    for (const SCase& c : cases)
    {
        // Made anew for each case, so that lines said for an earlier element are not counted
        // again.
        CReportCapture reports;
        ASSERT_TRUE(LoadScene(std::string(c.m_szElement) + "<WayPoint name=\"After\"/>")) << c.m_szElement;
        int iLines = 0;
        for (const CReportCapture::SReport& report : reports.Reports())
            if (report.m_sMessage.find(c.m_szReason) != std::string::npos)
            {
                ++iLines;
                EXPECT_NE(report.m_sMessage.find("Scenes/Test.vscene"), std::string::npos) << report.m_sMessage;
                // The line must name the class and then the object in quotes, such as
                // CNativeVN_BaseShip 'X', so that a scene's author can find the element.
                EXPECT_NE(report.m_sMessage.find(std::string(c.m_szNative) + " 'X'"), std::string::npos)
                    << report.m_sMessage;
            }
        // Zero would mean the element failed silently, two that the same fault was said twice.
        EXPECT_EQ(iLines, 1) << c.m_szElement;
        // The scene object joins its container holding no object, so that it goes with the scene.
        const CEditorObjectsContainerBase* apContainers[] = {
            m_pPlugin->GetGroundVehicleContainer(), m_pPlugin->GetAirVehicleContainer(), m_pPlugin->GetShipContainer(),
            m_pPlugin->GetBuildingContainer(), m_pPlugin->GetPlaneContainer()};
        // Summed over all five containers, as the kind of object differs from case to case. A
        // total of 1 shows that the element joined exactly one of them.
        int iEntries = 0;
        for (const CEditorObjectsContainerBase* pContainer : apContainers)
        {
            iEntries += pContainer->GetCount();
            for (int i = 0; i < pContainer->GetCount(); ++i)
                EXPECT_EQ(pContainer->GetEditorObject(i)->GetObject(), nullptr) << c.m_szElement;
        }
        EXPECT_EQ(iEntries, 1) << c.m_szElement;
        EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 1) << "what follows is read in place";
        UnloadScene();
        // Counts the empty scene object and the way point alike, so both must have gone with the
        // scene.
        EXPECT_EQ(GetOrvexEnginePlugin()->GetEditorObjectsCount(), 0) << c.m_szElement << ": nothing stays";
    }
}

// Both buildings carry the same box, but only type 18 uses it. The numbers act as half sizes
// around the origin: "5 6 7" gives a maximum y of 6 and a minimum z of -7.
TEST_F(CVehicleNativesTest, APlaceholderBuildingTakesTheStoredBoxAndOthersIgnoreIt)
{
    ASSERT_TRUE(LoadScene("<Building name=\"Box\" type=\"18\" box=\"5 6 7\" scale=\"1 1 1\"/>"
                          "<Building name=\"Hangar\" type=\"0\" box=\"5 6 7\" scale=\"0 0 0\" meshCollision=\"true\"/>"));
    ASSERT_EQ(m_pPlugin->GetBuildingContainer()->GetCount(), 2);
    CBaseBuilding* pBox = m_pPlugin->GetBuildingContainer()->Get(0);
    CBaseBuilding* pHangar = m_pPlugin->GetBuildingContainer()->Get(1);
    ASSERT_NE(pBox, nullptr);
    ASSERT_NE(pHangar, nullptr);
    EXPECT_EQ(pBox->GetPhysicalState()[0].m_vBoxMax.y, 6.0f);
    EXPECT_EQ(pBox->GetPhysicalState()[0].m_vBoxMin.z, -7.0f);
    EXPECT_NE(pHangar->GetPhysicalState()[0].m_vBoxMax.y, 6.0f);
    // The scene's zeros are replaced by the hangar record's scale, which SetUp left at its
    // default.
    ExpectVehicleNativesScale(pHangar->GetScale(), 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_STREQ(pHangar->GetName()->GetBuffer(), "Hangar");

    // The editor's debug view of a building: each of its parts drawn as a box, for one frame.
    CDebugDrawManager* pDebugDraw = GetOrvexEngine()->GetDebugDrawManager();
    ASSERT_NE(pDebugDraw, nullptr);
    // Emptied first, so that the count below covers this building's parts only.
    pDebugDraw->RemoveAll();
    // The container hands out the general scene object, so the cast is needed to reach the
    // building's own drawing method.
    auto* pNative = dynamic_cast<CNativeVN_BaseBuilding*>(m_pPlugin->GetBuildingContainer()->GetEditorObject(0));
    ASSERT_NE(pNative, nullptr);
    pNative->DebugDrawParts();
    // Fatal on a mismatch, before the first primitive is read.
    ASSERT_EQ(pDebugDraw->GetPrimitiveCount(), pBox->GetPhysicalState().GetCount());
    EXPECT_EQ(pDebugDraw->GetPrimitive(0)->GetLifetime(), 0.0f);
    pDebugDraw->RemoveAll();
}

// Each scene stores plane type 3, and the row decides whether the session's choice replaces it.
// The weapons are then read back mount by mount and compared with the row.
TEST_F(CVehicleNativesTest, PlanesTakeTheirPlayersChoiceAndMountsInOrderOfKind)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    // Both players choose the other type, so the last row proves that the second choice is ignored
    // on a single screen and not merely absent.
    session.m_selectedPlane[0] = VEHICLE_NATIVES_CHOSEN_PLANE;
    session.m_selectedPlane[1] = VEHICLE_NATIVES_CHOSEN_PLANE;
    struct SCase
    {
        const char* m_szElement;
        int32_t m_iType;
        // The kind expected at each mount index, with -1 for a mount that stays empty.
        std::vector<int32_t> m_vMounts;
    };
    // Kind 0 is a machine gun, 1 a bomb, 2 a torpedo and 3 a rocket. A stored kind is not used up:
    // with "1 0" the first mount takes the gun, the second accepts only bombs and gets 1, the
    // rocket mount stays empty and the last takes the gun again. With "3 1" the last mount gets
    // the bomb, which comes before the rocket in the order.
    const SCase cases[] = {
        // An AI plane keeps its type and kinds.
        {"slot=\"0\" mounts=\"0 -1 1\"", VEHICLE_NATIVES_PLANE, {0, -1, 1}},
        // The first player's choice: the chosen type's mounts take the stored kinds, each the
        // first it accepts in the order machine gun, torpedo, bomb, rocket.
        {"slot=\"1\" mounts=\"1 1\"", VEHICLE_NATIVES_CHOSEN_PLANE, {1, 1, -1, 1}},
        {"slot=\"1\" mounts=\"1 0\"", VEHICLE_NATIVES_CHOSEN_PLANE, {0, 1, -1, 0}},
        {"slot=\"1\" mounts=\"3 2\"", VEHICLE_NATIVES_CHOSEN_PLANE, {-1, -1, 3, 2}},
        {"slot=\"1\" mounts=\"1 2\"", VEHICLE_NATIVES_CHOSEN_PLANE, {1, 1, -1, 2}},
        {"slot=\"1\" mounts=\"3 1\"", VEHICLE_NATIVES_CHOSEN_PLANE, {1, 1, 3, 1}},
        // The second player's plane outside a split-screen game keeps the stored plane.
        {"slot=\"2\" mounts=\"1 1\"", VEHICLE_NATIVES_PLANE, {1, 1}},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(LoadScene(std::string("<Plane name=\"P\" type=\"3\" skill=\"2\" ") + c.m_szElement + "/>"));
        CBasePlane* pPlane = Plane();
        ASSERT_NE(pPlane, nullptr) << c.m_szElement;
        EXPECT_EQ(pPlane->GetPlaneType(), c.m_iType) << c.m_szElement;
        EXPECT_EQ(pPlane->GetPilotSkill(), 2);
        EXPECT_EQ(pPlane->GetDesc().m_fMaxHitPoints, 300.0f) << "a plane's hit points come from its type";
        // The queued mounts became the plane's weapons: each kind's weapon holds its mounts.
        EXPECT_TRUE(pPlane->GetQueuedMounts().empty()) << c.m_szElement;
        std::vector<int32_t> vMounted(c.m_vMounts.size(), -1);
        // A kind that no mount carries may have no weapon, so null is skipped and its mounts stay
        // at -1.
        for (int32_t iKind = EWT_MACHINEGUN; iKind <= EWT_ROCKET; ++iKind)
            if (IWeapon* pWeapon = pPlane->GetWeapon(iKind))
                for (const SWeaponMountPoint& point : pWeapon->GetMountPoints())
                {
                    // SetUp placed each mount at its own index along x, so the position turns back
                    // into the index.
                    const size_t uMount = static_cast<size_t>(point.m_vPosition.x);
                    // Guards the write below and also catches a weapon on a mount the row does not
                    // list, such as the third mount in the two-entry row.
                    ASSERT_LT(uMount, vMounted.size()) << c.m_szElement;
                    vMounted[uMount] = iKind;
                    EXPECT_TRUE(pPlane->IsMountUsed(static_cast<int32_t>(uMount))) << c.m_szElement;
                }
        EXPECT_EQ(vMounted, c.m_vMounts) << c.m_szElement;
        // Expected in every row, the player slots included; only the split-screen test below looks
        // for a player's engine.
        EXPECT_EQ(pPlane->GetPlayerEngine(), nullptr) << "an engine of the AI's block";
        UnloadScene();
    }
}

// With no plane chosen the stored type stays, yet the plane is still set up for player 2: player
// number, session pointer and engine.
TEST_F(CVehicleNativesTest, TheSecondPlayersPlaneInASplitScreenGameIsSetUpForThatPlayer)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    session.m_selectedPlane[1] = 130;
    ASSERT_TRUE(LoadScene("<Plane name=\"Second\" type=\"3\" slot=\"2\" immortal=\"true\"/>"));
    CBasePlane* pPlane = Plane();
    ASSERT_NE(pPlane, nullptr);
    EXPECT_EQ(pPlane->GetPlaneType(), VEHICLE_NATIVES_PLANE) << "no choice (130) keeps the stored type";
    EXPECT_EQ(pPlane->GetDesc().m_iPlayer, 2);
    EXPECT_EQ(session.m_pSecondPlayerPlane, pPlane);
    EXPECT_NE(pPlane->GetPlayerEngine(), nullptr) << "a player's engine";
    // The scene asks for immortality, but a plane set up for this player does not get it.
    EXPECT_FALSE(pPlane->IsImmortal());
    UnloadScene();
    // Only the session's pointer is checked, as the plane itself must not be touched after
    // unloading.
    EXPECT_EQ(session.m_pSecondPlayerPlane, nullptr) << "the session forgets the plane when it goes";
}

// A player's plane of the Ace camouflage placed by the scene shows none of its profile's art,
// whichever player slot it takes, as the run log says.
TEST_F(CVehicleNativesTest, APlayersPlaneOfTheAceCamouflageTakesNoneOfItsProfilesArt)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    // With no choice made, both slots keep stored type 3, the type whose record gets the key
    // below.
    session.m_selectedPlane[0] = session.m_selectedPlane[1] = 130;
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    ASSERT_NE(pProfiles, nullptr);
    // Nonzero decals (4, 5, 6), so that the zeros expected on the plane cannot come from an empty
    // profile.
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
        for (int i = 0; i < SProfile::DECALS; ++i)
            pProfiles->GetProfile(iPlayer)->m_aiPlaneDecals[i] = 4 + i;
    SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(VEHICLE_NATIVES_PLANE);
    ASSERT_NE(pRecord, nullptr);
    // The record's own key comes back however the test ends.
    struct SKeyBack
    {
        SBasePlaneConfig* m_pRecord;
        OrvexString m_sKey;
        // Runs on an early return from a failed assertion as well, which a plain assignment at the
        // end of the test would miss.
        ~SKeyBack() { m_pRecord->m_sListName = m_sKey; }
    } keyBack{pRecord, pRecord->m_sListName};
    // Set only after the guard above has copied the old key.
    pRecord->m_sListName = CBasePlane::ACE_CAMOUFLAGE_KEY;
    OrvexSetRunLogEnabled(true);
    for (int32_t iSlot : {1, 2})
    {
        SCOPED_TRACE(iSlot);
        testing::internal::CaptureStdout();
        // The result is kept and asserted later, because a failed assertion here would return with
        // standard output still captured.
        const bool bLoaded = LoadScene("<Plane name=\"P\" type=\"3\" slot=\"" + std::to_string(iSlot) + "\"/>");
        const std::string sLog = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bLoaded);
        CBasePlane* pPlane = Plane();
        ASSERT_NE(pPlane, nullptr);
        // Holds although every decal is zero: the plane counts as having a profile camouflage,
        // only one without art.
        EXPECT_TRUE(pPlane->HasProfileCamouflage());
        for (int i = 0; i < SProfile::DECALS; ++i)
            EXPECT_EQ(pPlane->GetCamouflage()[i], 0) << i;
        const std::string sLine = "plane P of player slot " + std::to_string(iSlot) +
                                  ": decals 0 (nose), 0 (wing), 0 (cockpit) from player " + std::to_string(iSlot) +
                                  "'s profile (the Ace camouflage carries none)";
        EXPECT_NE(sLog.find(sLine), std::string::npos) << sLog;
        UnloadScene();
    }
    OrvexSetRunLogEnabled(false);
    CGlobalData::GetInstance()->DestroyProfileData();
}

// A player's plane shows the decals its player's profile holds (nose, wing, cockpit art); the
// second player's plane those of the second profile even outside a split-screen game; an AI
// plane none.
TEST_F(CVehicleNativesTest, PlayersPlanesTakeTheDecalsOfTheirPlayersProfiles)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    session.m_selectedPlane[0] = session.m_selectedPlane[1] = 130;
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    ASSERT_NE(pProfiles, nullptr);
    // Six different numbers, so that a swapped player or a swapped place on the plane would show.
    const int32_t aaiDecals[2][SProfile::DECALS] = {{3, 5, 7}, {11, 13, 17}};
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
        for (int i = 0; i < SProfile::DECALS; ++i)
            pProfiles->GetProfile(iPlayer)->m_aiPlaneDecals[i] = aaiDecals[iPlayer][i];
    struct SCase
    {
        int32_t m_iSlot;
        bool m_bCamouflage;
        // Points into the table above; null for the AI plane, whose row never reads it.
        const int32_t* m_aiDecals;
    };
    // Slots count players from 1 and profiles from 0, so slot 2 takes the second row: 11, 13, 17.
    const SCase cases[] = {{0, false, nullptr}, {1, true, aaiDecals[0]}, {2, true, aaiDecals[1]}};
    OrvexSetRunLogEnabled(true);
    for (const SCase& c : cases)
    {
        CReportCapture reports;
        testing::internal::CaptureStdout();
        const bool bLoaded = LoadScene("<Plane name=\"P\" type=\"3\" slot=\"" + std::to_string(c.m_iSlot) + "\"/>");
        // Asking for a profile on behalf of slot 0 would be reported, so the absence of that
        // report shows that the AI plane skips the lookup.
        EXPECT_FALSE(reports.Contains("There is no player")) << "no profile is asked for an AI plane";
        const std::string sLog = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(bLoaded);
        CBasePlane* pPlane = Plane();
        ASSERT_NE(pPlane, nullptr) << c.m_iSlot;
        EXPECT_EQ(pPlane->HasProfileCamouflage(), c.m_bCamouflage) << c.m_iSlot;
        if (c.m_bCamouflage)
        {
            for (int i = 0; i < SProfile::DECALS; ++i)
                EXPECT_EQ(pPlane->GetCamouflage()[i], c.m_aiDecals[i]) << c.m_iSlot << " " << i;
            // For slot 2 this reads "plane P of player slot 2: decals 11 (nose), 13 (wing), 17
            // (cockpit) from player 2's profile".
            const std::string sLine = "plane P of player slot " + std::to_string(c.m_iSlot) + ": decals " +
                                      std::to_string(c.m_aiDecals[0]) + " (nose), " + std::to_string(c.m_aiDecals[1]) +
                                      " (wing), " + std::to_string(c.m_aiDecals[2]) + " (cockpit) from player " +
                                      std::to_string(c.m_iSlot) + "'s profile";
            EXPECT_NE(sLog.find(sLine), std::string::npos) << sLog;
        }
        else
            EXPECT_EQ(sLog.find("decals"), std::string::npos) << sLog;
        UnloadScene();
    }
    OrvexSetRunLogEnabled(false);
    // Drops the profiles filled above, so that their decals do not reach later tests.
    CGlobalData::GetInstance()->DestroyProfileData();
}
