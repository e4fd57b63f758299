// The game's scene objects: each kind written by the scene writer (or field by field) into a
// scene file and loaded by the world into game objects, with the values each field gives, the
// scene objects that hold nothing, and damaged scene files that are refused with one line.
#include "Tests/Game/VNEnginePlugin/SceneNativesFixture.h"

#include "Game/Cameras/SceneCameras.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/VNIntObjectGroupTree.h"
#include "Game/Objects/WayPoints/RacePoint.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/VNEnginePlugin/NativeVN_Airport.h"
#include "Game/VNEnginePlugin/NativeVN_Points.h"
#include "Game/VNEnginePlugin/NativeVN_Terrain.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Platform/Vision/Resources/VisBinaryData.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// Loads small scenes through the world and checks the game objects that come out. A scene's bytes
// come from description text through LoadScene, from a scene object's own serialisation through
// SceneOf, or field by field from the byte helpers through SceneOfObjectBytes. LoadBytes then
// writes and loads them, and the tests fetch the results from the plug-in's containers with Get.
// The byte helpers have to keep the field order the scene objects read, since a damaged case is
// meant to be wrong in one place only. Game data, session and particle types are shared by all
// tests, so what a test changes there it puts back.
class CSceneNativesTest : public CSceneNativesFixture
{
protected:
    // Returns the game object at the index, which is null when the scene object there made none.
    // Callers therefore check the result with ASSERT_NE before they use it.
    template <class T>
    T* Get(TEditorObjectsContainer<T>* pContainer, int iIndex = 0)
    {
        // EXPECT and not ASSERT, because GoogleTest's fatal checks need a function returning void.
        // The null returned below then stops the caller at its own check.
        EXPECT_NE(pContainer, nullptr);
        return pContainer ? pContainer->Get(iIndex) : nullptr;
    }

    // The scene file of one scene object written by its own serialisation.
    static std::vector<uint8_t> SceneOf(VTypedObject* pNative)
    {
        VisSceneWriter writer;
        writer.AddObject(pNative);
        return writer.GetBytes();
    }
};

// Compares each axis by itself, so a failure tells which one is off. The tolerance takes up float
// rounding: the cosine of a 90 degree heading, for one, comes out tiny but not zero.
void ExpectNear(const OrvexVector3f& v, float fX, float fY, float fZ)
{
    EXPECT_NEAR(v.x, fX, 1e-3f);
    EXPECT_NEAR(v.y, fY, 1e-3f);
    EXPECT_NEAR(v.z, fZ, 1e-3f);
}

// A scene file whose objects chunk holds these objects' bytes, as written.
std::vector<uint8_t> SceneOfObjectBytes(const std::vector<std::vector<uint8_t>>& vObjects)
{
    VisByteWriter writer;
    writer.WriteU32(VisChunk::MakeId('V', 'S', 'C', 'N'));
    writer.WriteU32(1);
    VArchive ar;
    // The count is that of the entries, so one entry has to hold exactly one object, beginning
    // with its class name.
    ar << static_cast<int32_t>(vObjects.size());
    std::vector<uint8_t> vChunk = ar.GetBytes();
    for (const std::vector<uint8_t>& vObject : vObjects)
        vChunk.insert(vChunk.end(), vObject.begin(), vObject.end());
    writer.WriteU32(VisChunk::MakeId('O', 'B', 'J', 'S'));
    // The chunk's length stands before its contents, which is why the contents are gathered in a
    // vector of their own first. The length is true even for damaged objects, so it is the object
    // that gets refused and not the chunk.
    writer.WriteU32(static_cast<uint32_t>(vChunk.size()));
    std::vector<uint8_t> vBytes = writer.GetBytes();
    vBytes.insert(vBytes.end(), vChunk.begin(), vChunk.end());
    return vBytes;
}

// The interactive fields with a group count of iGroups and the names given.
void WriteInteractiveFields(VArchive& ar, int32_t iGroups, const std::vector<std::string>& vNames = {})
{
    // The casts choose the width a field is stored with; a plain 1 is an int and would shift
    // everything behind it. iGroups is written as given and not compared with vNames, so a caller
    // can promise more names than it stores.
    ar << uint8_t(1) << uint8_t(0) << uint8_t(0) << int32_t(1) << int32_t(0) << 50.0f << int32_t(0) << int32_t(0)
       << 0.0f << 0.0f << uint8_t(0) << iGroups;
    for (const std::string& sName : vNames)
        ar.WriteStringBinary(sName.c_str());
}

// The placement is the same for all objects built here, since their tests check what loads and not
// where it stands.
void WriteEntityFields(VArchive& ar, const char* szName)
{
    ar.WriteStringBinary(szName);
    ar << VisVector_cl(1.0f, 2.0f, 3.0f) << VisMatrix3x3_cl();
}

// The class name leads, because the archive makes the object by it. Without the entity fields the
// bytes end right after the group count. No names are ever stored here, so a count of 100000 has
// only the entity fields behind it.
std::vector<uint8_t> WayPointBytes(int32_t iGroups, bool bWithEntity = true)
{
    VArchive ar;
    ar.WriteStringBinary("CNativeVN_Waypoint");
    WriteInteractiveFields(ar, iGroups);
    if (bWithEntity)
        WriteEntityFields(ar, "W");
    return ar.GetBytes();
}

// An airport with one runway whose parking and boundary counts are given.
std::vector<uint8_t> AirportBytes(int32_t iRunways, int32_t iParking, int32_t iBoundaries)
{
    VArchive ar;
    ar.WriteStringBinary("CNativeVN_Airport");
    WriteEntityFields(ar, "Field");
    ar.WriteStringBinary("root");
    ar << VisVector_cl() << VisVector_cl() << 100.0f << 100.0f << 10.0f << iRunways;
    // One runway is written whatever iRunways says, so only a count of 1 fits the bytes.
    ar << VisVector_cl() << VisVector_cl(-50, 0, 0) << VisVector_cl(50, 0, 0) << VisVector_cl() << VisVector_cl() << 20.0f;
    // Nothing follows the two counts. With iParking at 70000 only the boundary count is left
    // behind it, and with iBoundaries at 3 nothing at all.
    ar << iParking << iBoundaries;
    return ar.GetBytes();
}

// Apart from iGuns the object is whole, down to its interactive and entity fields, so a refusal
// can only come from the gun count. The zone's name is stored last and is not yet read at that
// point.
std::vector<uint8_t> FlakZoneBytes(int32_t iGuns)
{
    VArchive ar;
    ar.WriteStringBinary("CNativeVN_FragObject");
    ar << 10.0f << 10.0f << 10.0f;
    ar.WriteStringBinary("Town");
    ar << iGuns << 8.0f << 2.0f << 40.0f << int32_t(0);
    // One name for each of the three burst effects that a zone keeps: air, ground and second
    // ground.
    for (int i = 0; i < 3; ++i)
        ar.WriteStringBinary("EPT_AAFRAG_EXPL");
    WriteInteractiveFields(ar, 0);
    WriteEntityFields(ar, "Flak");
    return ar.GetBytes();
}

// The bytes end with the mount count, so any count above zero asks for more than is there. No name
// is stored before it, which is why the expected line gives the class alone.
std::vector<uint8_t> PlaneBytes(int32_t iMounts)
{
    VArchive ar;
    ar.WriteStringBinary("CNativeVN_BasePlane");
    ar << int32_t(0) << int32_t(3) << int32_t(1) << iMounts;
    return ar.GetBytes();
}

// The script is the fifth of nine texts, and the terrain's name comes only after the numbers. A
// refusal of the script that quotes the name therefore comes after the name has been read.
std::vector<uint8_t> TerrainBytes(const char* szScript, const char* szName = "Britain_MS_01")
{
    VArchive ar;
    ar.WriteStringBinary("CNativeVN_Terrain");
    for (const char* szText : {"calm", "battle", "epic", "fourth", szScript, "Start", "", "", ""})
        ar.WriteStringBinary(szText);
    ar << 0.0f << 1000.0f << 0.0f << 0.0f << 500.0f << 500.0f;
    ar.WriteStringBinary(szName);
    ar << int32_t(7);
    return ar.GetBytes();
}
} // namespace

// Interactive fields.

namespace
{
// One row: the four stored values put into a way point, and the flags and enabled state the loaded
// game object has to show.
struct SFlagsCase
{
    const char* m_szName;
    uint8_t m_uMarker, m_uSpare, m_uObjective;
    int32_t m_iDisabled;
    // A marker other than zero gives 1, an objective other than zero gives 2, and both together
    // add up: marker 5 and objective 9 make 3. The spare byte changes nothing in any row.
    uint32_t m_uFlags;
    bool m_bEnabled;
};

// GoogleTest finds this by the argument's type and prints the row's name in its messages instead
// of the struct's raw bytes. It has to stay in the namespace of the struct to be found.
void PrintTo(const SFlagsCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

// WithParamInterface adds GetParam without a second Test base; the fixture already derives from
// one.
class CInteractiveFieldsTest : public CSceneNativesTest, public ::testing::WithParamInterface<SFlagsCase>
{
};
} // namespace

TEST_P(CInteractiveFieldsTest, TheStoredBytesMakeTheFlagsAndTheEnabledState)
{
    const SFlagsCase& c = GetParam();
    CNativeVN_Waypoint native;
    native.SetName(OrvexString("W"));
    // A reference into the scene object, so the values set through it are what SceneOf writes
    // below. They have to be set before that call.
    CNativeVN_InteractiveObject::SStoredValues& values = native.GetStoredValues();
    values.m_uMarker = c.m_uMarker;
    values.m_uSpare = c.m_uSpare;
    values.m_uObjective = c.m_uObjective;
    values.m_iDisabled = c.m_iDisabled;
    ASSERT_TRUE(LoadBytes(SceneOf(&native)));
    const CWayPoint* pPoint = Get(m_pPlugin->GetWayPointContainer());
    ASSERT_NE(pPoint, nullptr);
    EXPECT_EQ(pPoint->GetDesc().m_uFlags, c.m_uFlags);
    EXPECT_EQ(pPoint->IsEnabled(), c.m_bEnabled);
}

// The odd values 5, 9 and -1 show that the test is for "not zero", not for 1 or for "above zero".
// Disabling leaves the flags alone: marker 1 still gives 1 in the last two rows.
INSTANTIATE_TEST_SUITE_P(Flags, CInteractiveFieldsTest,
                         ::testing::Values(SFlagsCase{"MarkerAndSpareGiveOne", 1, 1, 0, 0, 1u, true},
                                           SFlagsCase{"SpareAndObjectiveGiveTwo", 0, 1, 1, 0, 2u, true},
                                           SFlagsCase{"BothGiveThree", 5, 0, 9, 0, 3u, true},
                                           SFlagsCase{"NoneGiveZero", 0, 0, 0, 0, 0u, true},
                                           SFlagsCase{"AnyDisabledValueDisables", 1, 0, 0, 5, 1u, false},
                                           SFlagsCase{"ANegativeDisabledValueDisables", 1, 0, 0, -1, 1u, false}),
                         TestSupport::SCaseName());

TEST_F(CSceneNativesTest, AWayPointTakesItsValuesNameAndPositionButKeepsItsOrientation)
{
    ASSERT_TRUE(LoadScene("<WayPoint name=\"Rendezvous\" side=\"0\" player=\"2\" hitPoints=\"75\" sceneValue=\"4\" "
                          "explosionRange=\"12\" explosionDamage=\"30\" immortal=\"true\" position=\"10 20 30\" "
                          "heading=\"90\"/>"));
    const CWayPoint* pPoint = Get(m_pPlugin->GetWayPointContainer());
    ASSERT_NE(pPoint, nullptr);
    const SInteractiveObjectDesc& desc = pPoint->GetDesc();
    ASSERT_NE(desc.m_pName, nullptr);
    EXPECT_EQ(*desc.m_pName, "Rendezvous");
    EXPECT_EQ(desc.m_eObjectType, EOT_WAYPOINT);
    EXPECT_EQ(desc.m_eConflictSide, ECS_ALLIED);
    EXPECT_EQ(desc.m_iPlayer, 2);
    EXPECT_EQ(desc.m_fHitPoints, 75.0f);
    // The scene stores one number for hit points, and the maximum is filled from it as well.
    EXPECT_EQ(desc.m_fMaxHitPoints, 75.0f);
    EXPECT_EQ(desc.m_iSceneValue, 4);
    EXPECT_EQ(desc.m_fExplosionRange, 12.0f);
    EXPECT_EQ(desc.m_fExplosionDamage, 30.0f);
    EXPECT_TRUE(desc.m_bImmortal);
    ExpectNear(pPoint->GetGlobalPosition(), 10.0f, 20.0f, 30.0f);
    // The scene says heading 90, which would point along +Y. The way point still faces +X; compare
    // the spawn point in the next test, which does turn.
    ExpectNear(pPoint->GetGlobalDirection(), 1.0f, 0.0f, 0.0f);
    // No groups are named in the scene, so the object lands in the root group.
    EXPECT_EQ(desc.m_pGroup, m_pPlugin->GetGroupTree()->FindGroup("root"));
}

// A heading of 90 degrees turns +X into +Y. The object type stays EOT_WAYPOINT, so code that has
// to tell a spawn point from a way point cannot do it by that value.
TEST_F(CSceneNativesTest, ASpawnPointTakesTheStoredOrientation)
{
    ASSERT_TRUE(LoadScene("<SpawnPoint name=\"Start\" position=\"1 2 3\" heading=\"90\"/>"));
    const CSpawnPoint* pPoint = Get(m_pPlugin->GetSpawnPointContainer());
    ASSERT_NE(pPoint, nullptr);
    ExpectNear(pPoint->GetGlobalDirection(), 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pPoint->GetDesc().m_eObjectType, EOT_WAYPOINT);
}

// "A/B" makes A under the root and B under A. "B" alone then finds that same nested group by its
// name instead of making another one under the root, so B ends with two members, Lead and Wing.
TEST_F(CSceneNativesTest, GroupPathsPutObjectsIntoNestedGroups)
{
    ASSERT_TRUE(LoadScene("<WayPoint name=\"Lead\" groups=\"A/B\"/><WayPoint name=\"Wing\" groups=\"B\"/>"
                          "<SpawnPoint name=\"Free\"/>"));
    CVNIntObjectGroupTree* pTree = m_pPlugin->GetGroupTree();
    IInteractiveObjectsGroup* pA = pTree->FindGroup("A");
    IInteractiveObjectsGroup* pB = pTree->FindGroup("B");
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->GetParent(), pA);
    EXPECT_EQ(pA->GetParent(), pTree->FindGroup("root"));
    EXPECT_EQ(pB->GetMemberCount(), 2);
    // A counts 1 although B below it has two members, so this count is no sum over the groups
    // underneath. The root counts all three objects.
    EXPECT_EQ(pA->GetObjectCount(), 1);
    EXPECT_EQ(pTree->FindGroup("root")->GetObjectCount(), 3);
    EXPECT_EQ(Get(m_pPlugin->GetSpawnPointContainer())->GetDesc().m_pGroup, pTree->FindGroup("root"));
}

// The kind is kept as the number stored, here 5. A heading of 180 degrees turns +X into -X.
TEST_F(CSceneNativesTest, ARacePointOfAnyKindLoadsWithItsOrientation)
{
    ASSERT_TRUE(LoadScene("<RacePoint name=\"Gate\" kind=\"5\" position=\"4 5 6\" heading=\"180\"/>"));
    const CRacePoint* pGate = Get(m_pPlugin->GetRacePointContainer());
    ASSERT_NE(pGate, nullptr);
    EXPECT_EQ(pGate->GetRaceType(), 5);
    EXPECT_EQ(pGate->GetDesc().m_eObjectType, EOT_RACEPOINT);
    ExpectNear(pGate->GetGlobalPosition(), 4.0f, 5.0f, 6.0f);
    ExpectNear(pGate->GetGlobalDirection(), -1.0f, 0.0f, 0.0f);
}

TEST_F(CSceneNativesTest, AFlakZoneIsSetUpGunsBeforeSize)
{
    // The limit has to be in place before the load, because the gun count is cut to it while the
    // zone is set up: 12 guns become 3, and 2 stay 2.
    CGlobalData::GetInstance()->m_physicsData.m_fMaxExploCountAtTheSameTime = 3.0f;
    ASSERT_TRUE(LoadScene("<FlakZone name=\"Many\" size=\"100 100 100\" parent=\"Town\" guns=\"12\" delayMin=\"2\" "
                          "delayMax=\"8\" shellParameter=\"40\" shellKind=\"1\" effect2=\"EPT_GROUND\" "
                          "position=\"7 8 9\"/>"
                          "<FlakZone name=\"Few\" size=\"100 100 100\" guns=\"2\"/>"));
    // Put back straight after the load, as the zones have their guns by now. This resets all the
    // physics data to its defaults, not the limit alone.
    CGlobalData::GetInstance()->m_physicsData.SetDefaults();
    const CFragObject* pMany = Get(m_pPlugin->GetFragObjectContainer(), 0);
    const CFragObject* pFew = Get(m_pPlugin->GetFragObjectContainer(), 1);
    ASSERT_NE(pMany, nullptr);
    ASSERT_NE(pFew, nullptr);
    EXPECT_EQ(pMany->GetGunCount(), 3);
    EXPECT_EQ(pFew->GetGunCount(), 2);
    EXPECT_EQ(pMany->GetMinimumDelay(), 2.0f);
    EXPECT_EQ(pMany->GetMaximumDelay(), 8.0f);
    for (int i = 0; i < pMany->GetGunCount(); ++i)
    {
        // Each gun has a waiting time of its own, which is held to the bounds only: from delayMin
        // 2 to delayMax 8.
        EXPECT_GE(pMany->GetGunTimer(i)->m_fThreshold, 2.0f);
        EXPECT_LE(pMany->GetGunTimer(i)->m_fThreshold, 8.0f);
    }
    EXPECT_EQ(pMany->GetExplosionDamage(), 40.0f);
    EXPECT_EQ(pMany->GetZoneExplosionRange(), 10.0f);
    EXPECT_EQ(pMany->GetGroundBursts(), 1);
    EXPECT_STREQ(pMany->GetBoundObjectName(), "Town");
    // The scene names only effect2, which is the ground burst. The other two keep EPT_AAFRAG_EXPL,
    // so a default is taken for each effect by itself.
    EXPECT_STREQ(pMany->GetAirBurstEffect().GetBuffer(), "EPT_AAFRAG_EXPL");
    EXPECT_STREQ(pMany->GetGroundBurstEffect().GetBuffer(), "EPT_GROUND");
    EXPECT_STREQ(pMany->GetGroundBurstEffect2().GetBuffer(), "EPT_AAFRAG_EXPL");
    EXPECT_EQ(pMany->GetDesc().m_eObjectType, EOT_FRAGOBJECT);
    ExpectNear(pMany->GetGlobalPosition(), 7.0f, 8.0f, 9.0f);
    ASSERT_NE(pMany->GetName(), nullptr);
    EXPECT_EQ(*pMany->GetName(), "Many");
}

// Cameras and particles.

namespace
{
struct SCameraCase
{
    const char* m_szName;
    int32_t m_iType;
    // Tells the two cameras of type 1 apart: 0 gives the one that reacts to its target, 5 the one
    // that rides on its entity.
    int32_t m_iAttach;
    // Says whether the camera is of the expected class and has its texts in the right places. The
    // cast is tested first, so a camera of another class gives false and is not read through a
    // null pointer.
    std::function<bool(CBaseCamera*)> m_IsKind;
};

void PrintTo(const SCameraCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CCameraTypeTest : public CSceneNativesTest, public ::testing::WithParamInterface<SCameraCase>
{
};
} // namespace

// All rows load the same texts, and the class decides what they mean. "Thing" from the second text
// becomes a target's name, an entity's name or the name of the path looked at.
TEST_P(CCameraTypeTest, TheTypeAndTheAttachFlagChooseTheCamera)
{
    const SCameraCase& c = GetParam();
    ASSERT_TRUE(LoadScene("<Camera name=\"Cam\" type=\"" + std::to_string(c.m_iType) + "\" attach=\"" +
                          std::to_string(c.m_iAttach) +
                          "\" fov=\"0.5\" first=\"PathA\" second=\"Thing\" parameter=\"2.5\" reverse=\"1\" "
                          "position=\"1 2 3\"/>"));
    CBaseCamera* pCamera = Get(m_pPlugin->GetCameraContainer());
    ASSERT_NE(pCamera, nullptr);
    EXPECT_TRUE(c.m_IsKind(pCamera));
    EXPECT_STREQ(pCamera->GetName().GetBuffer(), "Cam");
    EXPECT_FLOAT_EQ(pCamera->GetFieldOfViewAngle(), 0.5f);
    EXPECT_FLOAT_EQ(pCamera->GetFieldOfView().x, 0.5f);
    ExpectNear(pCamera->GetGlobalPosition(), 1.0f, 2.0f, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CCameraTypeTest,
    ::testing::Values(SCameraCase{"Type0LooksAtAnEntityAlongAPath", 0, 0,
                                  [](CBaseCamera* p) {
                                      auto* pCamera = dynamic_cast<CLookAtEntityCamera*>(p);
                                      return pCamera && pCamera->GetPathName() == "PathA" &&
                                             pCamera->GetTargetName() == "Thing" && pCamera->GetParameter() == 2.5f &&
                                             pCamera->GetReverse() == 1;
                                  }},
                      SCameraCase{"Type1WithoutAttachReactsToItsTarget", 1, 0,
                                  [](CBaseCamera* p) {
                                      auto* pCamera = dynamic_cast<CActivatedOnTargetCamera*>(p);
                                      return pCamera && pCamera->GetTargetName() == "Thing";
                                  }},
                      SCameraCase{"Type1WithAttachFiveRidesOnItsEntity", 1, 5,
                                  [](CBaseCamera* p) {
                                      auto* pCamera = dynamic_cast<CAttachToEntityCamera*>(p);
                                      return pCamera && pCamera->GetEntityName() == "Thing";
                                  }},
                      SCameraCase{"Type2LooksAtAPathAlongAPath", 2, 0,
                                  [](CBaseCamera* p) {
                                      auto* pCamera = dynamic_cast<CLookAtPathCamera*>(p);
                                      return pCamera && pCamera->GetPathName() == "PathA" &&
                                             pCamera->GetLookAtPathName() == "Thing" && pCamera->GetReverse() == 1;
                                  }}),
    TestSupport::SCaseName());

TEST_F(CSceneNativesTest, ACameraOfAnUnknownTypeIsReadReportedAndMakesNothing)
{
    // Has to exist before the load, since it is the load that reports.
    CReportCapture reports;
    ASSERT_TRUE(LoadScene("<Camera name=\"Odd\" type=\"7\" position=\"1 2 3\"/><WayPoint name=\"After\"/>"));
    // The container holds the scene object even though no camera was made from it. That is why the
    // count is 1 while Get returns null, and why code walking a container has to allow for null
    // entries.
    EXPECT_EQ(m_pPlugin->GetCameraContainer()->GetCount(), 1);
    EXPECT_EQ(Get(m_pPlugin->GetCameraContainer()), nullptr);
    EXPECT_NE(Get(m_pPlugin->GetWayPointContainer()), nullptr) << "the fields after it are read in place";
    EXPECT_TRUE(reports.Contains("No such camera type 7"));
    EXPECT_TRUE(reports.Contains("camera type 7 is not 0, 1 or 2"));
    EXPECT_TRUE(reports.Contains("Scenes/Test.vscene"));
}

TEST_F(CSceneNativesTest, AParticleEmitterStartsWhenTheMissionIsSetUpUnlessPaused)
{
    // The scene's two types in the game data, so that the cache registers their emitters.
    struct STypes
    {
        ParticlesVector& m_List = CGlobalData::GetInstance()->m_gameData.GetParticles();
        // Members are initialised in the order they are declared, so m_List has to stay above this
        // one, which reads it.
        const int m_iCount = m_List.GetCount();
        // Runs also when an ASSERT leaves the test early, so the two types do not stay in the
        // shared list. Removing from the end leaves the entries that were there before untouched.
        ~STypes()
        {
            while (m_List.GetCount() > m_iCount)
                m_List.RemoveAt(m_List.GetCount() - 1);
        }
    } types;
    for (const char* szType : {"EPT_SMOKE", "EPT_STILL"})
    {
        SParticleConfig type;
        type.m_sName = szType;
        types.m_List.PushBack(type);
    }
    ASSERT_TRUE(LoadScene("<Particles name=\"Smoke\" effect=\"EPT_SMOKE\" intensity=\"0.5\" wind=\"1 2 3\" "
                          "position=\"5 5 5\"/>"
                          "<Particles name=\"Still\" effect=\"EPT_STILL\" paused=\"true\"/>"));
    CParticleEmitterCached* pSmoke = Get(m_pPlugin->GetParticleContainer(), 0);
    CParticleEmitterCached* pStill = Get(m_pPlugin->GetParticleContainer(), 1);
    ASSERT_NE(pSmoke, nullptr);
    ASSERT_NE(pStill, nullptr);
    const CParticleCache::SEmitterRecord* pSmokeRecord = CParticleCache::GetInstance()->GetRecord(pSmoke);
    ASSERT_NE(pSmokeRecord, nullptr);
    // After the load the emitter is only queued for a restart in the cache. The paused one has no
    // such entry, which is the whole difference checked here.
    EXPECT_TRUE(CParticleCache::GetInstance()->IsRestartQueued(pSmoke));
    EXPECT_EQ(pSmokeRecord->m_fIntensity, 0.5f);
    ExpectNear(pSmokeRecord->m_vWind, 1.0f, 2.0f, 3.0f);
    EXPECT_STREQ(pSmoke->GetType().GetBuffer(), "EPT_SMOKE");
    ExpectNear(pSmoke->GetGlobalPosition(), 5.0f, 5.0f, 5.0f);
    EXPECT_FALSE(CParticleCache::GetInstance()->IsRestartQueued(pStill));
}

// The terrain.

TEST_F(CSceneNativesTest, TheTerrainBecomesTheSessionsWithItsNumberScriptMusicAndEveryHudSwitchOn)
{
    ASSERT_TRUE(LoadScene("<Terrain name=\"Britain_MS_03B\" script=\"Britain_MS_03B.lua\" calmMusic=\"calm\" "
                          "battleMusic=\"battle\" epicMusic=\"epic\" fourthText=\"four\" cameras=\"Intro, Two\" "
                          "minHeight=\"-5\" maxHeight=\"900\" centre=\"10 20\" halfSize=\"3000 4000\" value=\"3\"/>"));
    const STerrainInfo* pInfo = m_pPlugin->GetTerrainInfo();
    ASSERT_NE(pInfo, nullptr);
    const SGameSession& session = CGlobalData::GetInstance()->m_session;
    EXPECT_EQ(session.m_pTerrainInfo, pInfo);
    EXPECT_EQ(session.m_currentTerrain, 3);
    // The scene gives a bare name, and the ".xml" is added on loading. In the same way the script
    // gets "Scripts\" put in front of it.
    EXPECT_STREQ(pInfo->m_sTerrainFileName.GetBuffer(), "Britain_MS_03B.xml");
    EXPECT_STREQ(pInfo->m_sMissionScript.GetBuffer(), "Scripts\\Britain_MS_03B.lua");
    EXPECT_STREQ(pInfo->m_sCalmMusic.GetBuffer(), "calm");
    EXPECT_STREQ(pInfo->m_sBattleMusic.GetBuffer(), "battle");
    EXPECT_STREQ(pInfo->m_sEpicMusic.GetBuffer(), "epic");
    // The one text "Intro, Two" is split at the comma, and the blank after it is dropped.
    EXPECT_STREQ(pInfo->m_asCameraTexts[0].GetBuffer(), "Intro");
    EXPECT_STREQ(pInfo->m_asCameraTexts[1].GetBuffer(), "Two");
    EXPECT_EQ(pInfo->m_fMinHeight, -5.0f);
    EXPECT_EQ(pInfo->m_fMaxHeight, 900.0f);
    EXPECT_EQ(pInfo->m_fCentreY, 20.0f);
    EXPECT_EQ(pInfo->m_fHalfSizeX, 3000.0f);
    EXPECT_EQ(pInfo->m_iValue, 3);
    for (uint8_t uSwitch : pInfo->m_auHudSwitches)
        EXPECT_EQ(uSwitch, 1);

    // Sectors are raised to the mission's maximum height; higher ones keep theirs.
    EXPECT_EQ(VTerrainManager::CreateSector(0, 0, 0.0f, 100.0f)->GetMaxHeight(), 900.0f);
    EXPECT_EQ(VTerrainManager::CreateSector(0, 1, 0.0f, 2000.0f)->GetMaxHeight(), 2000.0f);

    // Unloading has to clear both the pointer and the number in the session, or the next mission
    // would begin with this one's terrain.
    UnloadScene();
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_pTerrainInfo, nullptr);
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_currentTerrain, TERRAIN_NONE);
}

TEST_F(CSceneNativesTest, ATerrainTheGameDataDoesNotHoldIsOneBadInputLine)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iScene; // the session's scene while the terrain loads
        int32_t m_iTerrain;
        const char* m_szLine; // null: none
    };
    // Two kinds of miss are kept apart. Pacific_MS_08 has no number, so the session gets
    // TERRAIN_NONE and no description. Britain_MS_02 has number 1 but no loaded record, so the
    // number is set and the description is empty. QP_London is 39 in scene 30 and nothing in scene
    // 0.
    const SCase cases[] = {
        {"Pacific_MS_08", 0, TERRAIN_NONE,
         "Scenes/Test.vscene: the terrain \"Pacific_MS_08.xml\" is not in the game data; the mission takes no terrain "
         "description (no clouds, weather or trains)"},
        {"Britain_MS_02", 0, 1,
         "Scenes/Test.vscene: the terrain \"Britain_MS_02.xml\" is not in the game data; the mission takes an empty "
         "description (no clouds, weather or trains)"},
        {"Britain_MS_01", 0, 0, nullptr},
        // The quick-play terrains' one file: the quick-play scene's own terrain; outside quick play none.
        {"QP_London", 30, 39, nullptr},
        {"QP_London", 0, TERRAIN_NONE,
         "Scenes/Test.vscene: the terrain \"QP_London.xml\" is not in the game data; the mission takes no terrain "
         "description (no clouds, weather or trains)"},
    };
    CGameData& gameData = CGlobalData::GetInstance()->m_gameData;
    // Only records 0 and 39 are marked as loaded, which is why Britain_MS_01 and the quick-play
    // QP_London give no line.
    gameData.m_aTerrains[0].m_bLoaded = true;
    gameData.m_aTerrains[39].m_bLoaded = true;
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const int32_t iSavedScene = session.m_currentScene;
    for (const SCase& c : cases)
    {
        // Set before the load, because the terrain's number is worked out during it and depends on
        // the scene for QP_London.
        session.m_currentScene = c.m_iScene;
        std::vector<std::string> vLines;
        // Keeps only messages about a terrain, so other complaints about the input do not disturb
        // the comparison. The sink writes into vLines, which lives for one turn of the loop, so
        // the previous sink is put back before the turn ends.
        const OrvexBadInputSink previous = OrvexSetBadInputSink([&vLines](const char* szFile, const char* szMessage) {
            if (std::string(szMessage).find("terrain") != std::string::npos)
                vLines.push_back(std::string(szFile) + ": " + szMessage);
        });
        ASSERT_TRUE(LoadScene(std::string("<Terrain name=\"") + c.m_szName + "\"/>"));
        OrvexSetBadInputSink(previous);
        EXPECT_EQ(session.m_currentTerrain, c.m_iTerrain) << c.m_szName << " in scene " << c.m_iScene;
        // Compares the whole list, so a line reported twice fails just as a missing one does.
        EXPECT_EQ(vLines, c.m_szLine ? std::vector<std::string>{c.m_szLine} : std::vector<std::string>{})
            << c.m_szName << " in scene " << c.m_iScene;
        UnloadScene();
    }
    session.m_currentScene = iSavedScene;
    gameData.m_aTerrains[0].m_bLoaded = false;
    gameData.m_aTerrains[39].m_bLoaded = false;
}

// The script is written with a forward slash while the terrain keeps the path with a backslash,
// and it still opens. A path that leaves the data folders is covered by the case
// ScriptOutsideTheDataFolders below.
TEST_F(CSceneNativesTest, TheMissionScriptOpensOnlyFromTheDataFolders)
{
    m_Data.WriteText("Scripts/Britain_MS_00.lua", "function OnMissionStart() end\n");
    ASSERT_TRUE(LoadScene("<Terrain name=\"Britain_MS_01\" script=\"Britain_MS_00.lua\"/>"));
    IVFileInStream* pScript = m_pPlugin->GetTerrainNative()->OpenMissionScript();
    ASSERT_NE(pScript, nullptr);
    pScript->Close();
}

// Airports.

TEST_F(CSceneNativesTest, AGroundAirportTakesItsWorldPositionAndItsRunwaysTheirAxes)
{
    // With "root" as its ship the airport stands on the ground and takes "position"; the relative
    // position 5 5 5 is not used. The three runways lie along X, lie along Y, and have equal ends,
    // which leave no direction to take.
    ASSERT_TRUE(LoadScene(
        "<Airport name=\"North\" ship=\"root\" position=\"100 200 10\" size=\"900 300 20\" relativePosition=\"5 5 5\">"
        "<Runway start=\"0 0 0\" end=\"100 0 0\" width=\"40\" centre=\"50 0 0\">"
        "<ParkingPoint name=\"P1\" position=\"-30 20 0\"/><ParkingPoint name=\"P2\" position=\"-20 20 0\"/>"
        "<Boundary startName=\"A\" start=\"-500 0 100\" endName=\"B\" end=\"-60 0 1\"/></Runway>"
        "<Runway start=\"0 0 0\" end=\"0 100 0\" width=\"30\"/>"
        "<Runway start=\"5 5 5\" end=\"5 5 5\" width=\"30\"/></Airport>"));
    CAirport* pAirport = dynamic_cast<CAirport*>(Get(m_pPlugin->GetAirportContainer()));
    ASSERT_NE(pAirport, nullptr);
    EXPECT_STREQ(pAirport->GetName().GetBuffer(), "North");
    EXPECT_STREQ(pAirport->GetShipName().GetBuffer(), "root");
    ExpectNear(pAirport->GetGlobalPosition(), 100.0f, 200.0f, 10.0f);
    EXPECT_EQ(pAirport->GetFieldSizeX(), 900.0f);
    EXPECT_EQ(pAirport->GetFieldSizeY(), 300.0f);
    ASSERT_EQ(pAirport->GetRunwaysCount(), 3);

    auto* pAlongX = dynamic_cast<CAirport::CRunway*>(pAirport->GetRunway(0));
    ASSERT_NE(pAlongX, nullptr);
    EXPECT_FLOAT_EQ(pAlongX->GetLength(), 100.0f);
    EXPECT_EQ(pAlongX->GetWidth(), 40.0f);
    // The scene gives this runway no name, so it carries the default one.
    EXPECT_STREQ(pAlongX->GetName().GetBuffer(), "defaultName");
    ExpectNear(pAlongX->GetPosition(), 50.0f, 0.0f, 0.0f);
    ExpectNear(pAlongX->GetGlobalDirection(), 1.0f, 0.0f, 0.0f);
    OrvexVector3f vStart, vEnd;
    pAlongX->GetStartPoint(vStart);
    pAlongX->GetEndPoint(vEnd);
    // The stored ends are relative to the airport, and these two calls give them in the world: 0 0
    // 0 becomes 100 200 10, and 100 0 0 becomes 200 200 10.
    ExpectNear(vStart, 100.0f, 200.0f, 10.0f);
    ExpectNear(vEnd, 200.0f, 200.0f, 10.0f);
    ASSERT_EQ(pAlongX->GetParkingPointsCount(), 2);
    ExpectNear(pAlongX->GetParkingPoint(1)->GetPosition(), -20.0f, 20.0f, 0.0f);
    ASSERT_EQ(pAlongX->GetBoundaries().GetCount(), 1);
    EXPECT_STREQ(pAlongX->GetBoundaries()[0]->GetEndName().GetBuffer(), "B");
    ExpectNear(pAlongX->GetBoundaries()[0]->GetStart()->GetPosition(), -500.0f, 0.0f, 100.0f);
    // The airport's counts are sums over its runways: 2 + 0 + 0 parking points and 1 + 0 + 0
    // boundaries.
    EXPECT_EQ(pAirport->GetParkingPointsCount(), 2);
    EXPECT_EQ(pAirport->GetRunwayBoundariesCount(), 1);

    CEntity3D* pAlongY = pAirport->GetRunway(1);
    ExpectNear(pAlongY->GetGlobalDirection(), 0.0f, 1.0f, 0.0f);
    // The side is up crossed with forward: Z crossed with Y gives -X.
    ExpectNear(pAlongY->GetGlobalSideDirection(), -1.0f, 0.0f, 0.0f);
    // A runway without a length keeps the airport's axes.
    ExpectNear(pAirport->GetRunway(2)->GetGlobalDirection(), 1.0f, 0.0f, 0.0f);
    ExpectNear(pAirport->GetRunway(2)->GetGlobalUpDirection(), 0.0f, 0.0f, 1.0f);
}

// With any other ship name the roles change: "relativePosition" places the airport and "position"
// is not used, while the heading still turns it. No ship called Carrier is in the scene, so the
// check reads the local position.
TEST_F(CSceneNativesTest, AShipsAirportTakesItsPositionOnTheShipAndItsSceneObjectStaysAtTheOrigin)
{
    ASSERT_TRUE(LoadScene("<Airport name=\"Deck\" ship=\"Carrier\" position=\"100 200 10\" heading=\"90\" "
                          "relativePosition=\"0 -20 15\"><Runway start=\"0 0 0\" end=\"100 0 0\" width=\"20\"/></Airport>"));
    TEditorObjectsContainer<IAirport>* pContainer = m_pPlugin->GetAirportContainer();
    CAirport* pAirport = dynamic_cast<CAirport*>(Get(pContainer));
    ASSERT_NE(pAirport, nullptr);
    ExpectNear(pAirport->GetPosition(), 0.0f, -20.0f, 15.0f);
    ExpectNear(pAirport->GetGlobalDirection(), 0.0f, 1.0f, 0.0f);
    // The runway lies along its stored ends in the world, under the turned airport.
    ExpectNear(pAirport->GetRunway(0)->GetGlobalDirection(), 1.0f, 0.0f, 0.0f);
    CNativeVN_Airport* pNative = dynamic_cast<CNativeVN_Airport*>(pContainer->GetEditorObject(0));
    ASSERT_NE(pNative, nullptr);
    // The scene object's own entity does not follow the airport it made, so its position must not
    // be taken for the airport's.
    ExpectNear(pNative->GetEntity()->GetGlobalPosition(), 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(pNative->GetEntity3D(), pAirport);
}

// Scene objects that make nothing.

TEST_F(CSceneNativesTest, ABareInteractiveObjectAndARunwayAreReadAndThrownAway)
{
    CReportCapture reports;
    CNativeVN_AirportRunaway runway(true);
    runway.SetName(OrvexString("Strip"));
    VArchive runwayBytes;
    // WriteObject stores the class name and the fields together, the same form that WayPointBytes
    // puts together by hand, so both can stand in one chunk.
    runwayBytes.WriteObject(&runway);
    // A bare interactive object, a runway and a way point after them in one objects chunk.
    std::vector<std::vector<uint8_t>> vObjects;
    {
        VArchive ar;
        CNativeVN_InteractiveObject bare;
        bare.SetName(OrvexString("Bare"));
        bare.AddGroupName("G");
        ar.WriteObject(&bare);
        vObjects.push_back(ar.GetBytes());
    }
    vObjects.push_back(runwayBytes.GetBytes());
    // Comes last on purpose: it loads only if the two objects before it were read to their exact
    // ends.
    vObjects.push_back(WayPointBytes(0));
    ASSERT_TRUE(LoadBytes(SceneOfObjectBytes(vObjects)));
    EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 1) << "what follows is read in place";
    EXPECT_TRUE(reports.Contains("CNativeVN_InteractiveObject 'Bare' at offset"));
    EXPECT_TRUE(reports.Contains("holds no entity"));
    EXPECT_TRUE(reports.Contains("Runway 'Strip' holds no entity"));
    // The bare object named the group G, but it made no game object, and so the group was not made
    // either.
    EXPECT_EQ(m_pPlugin->GetGroupTree()->FindGroup("G"), nullptr);
}

// Found by SceneNativesFuzz: classes the archive makes by name that are no scene objects (the
// Flash movies' advance task, the bare editor object, which joins no container) were handed
// to the world from a scene's objects and never deleted.
TEST_F(CSceneNativesTest, AnObjectOfAClassThatIsNoSceneObjectIsLeftOutWithOneReportAndFreed)
{
    struct SLooseCase
    {
        const char* m_szClass;
        bool m_bNamed; // the editor object reads a name
    };
    for (const SLooseCase& c : {SLooseCase{"VScaleformAdvanceTask", false}, SLooseCase{"CNativeOrvex_EditorObject", true}})
    {
        SCOPED_TRACE(c.m_szClass);
        CReportCapture reports;
        VArchive loose;
        loose.WriteStringBinary(c.m_szClass);
        // A class that reads a name must find one here, or it would take the first bytes of the
        // way point behind it.
        if (c.m_bNamed)
            loose.WriteStringBinary("Loose");
        // The loose object stands between two way points, so the second one shows that reading
        // goes on at the right place after it.
        ASSERT_TRUE(LoadBytes(SceneOfObjectBytes({WayPointBytes(0), loose.GetBytes(), WayPointBytes(0)})));
        EXPECT_EQ(m_pPlugin->GetWayPointContainer()->GetCount(), 2) << "the way points around it load";
        EXPECT_EQ(Vision::World.GetSceneObjectCount(), 2);
        EXPECT_EQ(GetOrvexEnginePlugin()->GetEditorObjectsCount(), 2);
        int iLines = 0;
        // The comparison gives 0 or 1, so the sum is the number of matching reports; a repeated
        // report would make it 2.
        for (const CReportCapture::SReport& report : reports.Reports())
            iLines += report.m_sMessage.find("class '" + std::string(c.m_szClass) +
                                             "' is no scene object (Scenes/Test.vscene)") != std::string::npos;
        EXPECT_EQ(iLines, 1);
        // Still inside the loop, so the second class starts from an empty world and the counts of
        // 2 hold for it as well.
        UnloadScene();
        EXPECT_EQ(Vision::World.GetSceneObjectCount(), 0);
        EXPECT_EQ(GetOrvexEnginePlugin()->GetEditorObjectsCount(), 0);
    }
}

// Damaged scene files.

namespace
{
struct SDamagedCase
{
    const char* m_szName;
    // A function and not the bytes themselves, so they are built when the test runs and not while
    // the cases are being registered.
    std::function<std::vector<std::vector<uint8_t>>()> m_Objects;
    // The object's name is part of this only where it is read before the fault is found. An
    // airport stores 'Field' ahead of its counts, while a way point stores its name after the
    // group count.
    const char* m_szNative;  // named in the line
    const char* m_szReason;  // said in the line
};

void PrintTo(const SDamagedCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

class CDamagedSceneTest : public CSceneNativesTest, public ::testing::WithParamInterface<SDamagedCase>
{
};
} // namespace

// One bad object refuses the whole scene, and what was loaded before it has to go again. In
// NegativeGroupCount a whole way point comes first, and in ASecondTerrain a whole terrain, yet the
// containers, the groups and the session end up empty.
TEST_P(CDamagedSceneTest, TheSceneIsRefusedWithOneLineAndLeavesNoObject)
{
    const SDamagedCase& c = GetParam();
    CReportCapture reports;
    EXPECT_FALSE(LoadBytes(SceneOfObjectBytes(c.m_Objects())));
    int iLines = 0;
    for (const CReportCapture::SReport& report : reports.Reports())
    {
        // Other methods may report as well; only the loader's own line is counted and has to name
        // file, object, offset and reason.
        if (report.m_sMethod != "CWorld::LoadScene")
            continue;
        ++iLines;
        EXPECT_NE(report.m_sMessage.find("Scenes/Test.vscene"), std::string::npos) << report.m_sMessage;
        EXPECT_NE(report.m_sMessage.find(c.m_szNative), std::string::npos) << report.m_sMessage;
        EXPECT_NE(report.m_sMessage.find(" at offset "), std::string::npos) << report.m_sMessage;
        EXPECT_NE(report.m_sMessage.find(c.m_szReason), std::string::npos) << report.m_sMessage;
    }
    EXPECT_EQ(iLines, 1);
    // The containers are of different types, so each is cast to the common base; a braced list in
    // a range-for needs a single element type.
    for (const CEditorObjectsContainerBase* pContainer :
         {static_cast<const CEditorObjectsContainerBase*>(m_pPlugin->GetWayPointContainer()),
          static_cast<const CEditorObjectsContainerBase*>(m_pPlugin->GetAirportContainer()),
          static_cast<const CEditorObjectsContainerBase*>(m_pPlugin->GetFragObjectContainer())})
        EXPECT_EQ(pContainer->GetCount(), 0);
    EXPECT_EQ(m_pPlugin->GetGroupTree()->GetGroupCount(), 0);
    EXPECT_EQ(m_pPlugin->GetTerrainNative(), nullptr);
    EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_pTerrainInfo, nullptr);
}

// The counts fail in three ways: below zero, beyond the bytes that are left, or, for the guns,
// above a fixed most. Beyond the bytes does not need a large number: 3 boundaries are enough when
// nothing follows the count. The last two cases have sound counts and are refused for what they
// say.
INSTANTIATE_TEST_SUITE_P(
    Damaged, CDamagedSceneTest,
    ::testing::Values(
        SDamagedCase{"NegativeGroupCount", [] { return std::vector<std::vector<uint8_t>>{WayPointBytes(0), WayPointBytes(-1)}; },
                     "CNativeVN_Waypoint", "-1 group names"},
        SDamagedCase{"GroupCountBeyondTheBytes", [] { return std::vector<std::vector<uint8_t>>{WayPointBytes(100000)}; },
                     "CNativeVN_Waypoint", "100000 group names"},
        SDamagedCase{"MissingPlacement", [] { return std::vector<std::vector<uint8_t>>{WayPointBytes(0, false)}; },
                     "CNativeVN_Waypoint", "short"},
        SDamagedCase{"NegativeRunwayCount", [] { return std::vector<std::vector<uint8_t>>{AirportBytes(-2, 0, 0)}; },
                     "CNativeVN_Airport 'Field'", "-2 runways"},
        SDamagedCase{"RunwayCountBeyondTheBytes",
                     [] { return std::vector<std::vector<uint8_t>>{AirportBytes(2000000000, 0, 0)}; },
                     "CNativeVN_Airport 'Field'", "2000000000 runways"},
        SDamagedCase{"NegativeParkingCount", [] { return std::vector<std::vector<uint8_t>>{AirportBytes(1, -1, 0)}; },
                     "CNativeVN_Airport 'Field'", "-1 parking points"},
        SDamagedCase{"ParkingCountBeyondTheBytes", [] { return std::vector<std::vector<uint8_t>>{AirportBytes(1, 70000, 0)}; },
                     "CNativeVN_Airport 'Field'", "70000 parking points"},
        SDamagedCase{"BoundaryCountBeyondTheBytes", [] { return std::vector<std::vector<uint8_t>>{AirportBytes(1, 0, 3)}; },
                     "CNativeVN_Airport 'Field'", "3 boundaries"},
        SDamagedCase{"GunCountBeyondTheMost", [] { return std::vector<std::vector<uint8_t>>{FlakZoneBytes(5000000)}; },
                     "CNativeVN_FragObject", "gun count of 5000000"},
        SDamagedCase{"MountCountBeyondTheBytes", [] { return std::vector<std::vector<uint8_t>>{PlaneBytes(1000)}; },
                     "CNativeVN_BasePlane", "1000 mount slots"},
        SDamagedCase{"ScriptOutsideTheDataFolders",
                     [] { return std::vector<std::vector<uint8_t>>{TerrainBytes("../../../etc/passwd")}; },
                     "CNativeVN_Terrain 'Britain_MS_01'", "lies outside the data folders"},
        SDamagedCase{"ASecondTerrain",
                     [] { return std::vector<std::vector<uint8_t>>{TerrainBytes("a.lua"), TerrainBytes("b.lua", "Other")}; },
                     "CNativeVN_Terrain 'Other'", "second terrain"}),
    TestSupport::SCaseName());
