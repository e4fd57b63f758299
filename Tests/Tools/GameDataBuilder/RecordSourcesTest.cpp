// The data builder's readers of the records that only the game-data file carries, on small
// sources in a data folder of their own: what each takes, what it leaves at its defaults, and
// what it refuses.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/GameDataBuilder/RecordSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Writes small XML documents into a temporary folder, reads them through RecordSources or
// GameDataSources, and compares the filled records and the captured reports with what the
// documents say. The fixture adds its folder to the global Vision::File before a test and drops
// the data directories after it, so the relative names given to the readers resolve to what Write
// put there. A test writes its sources first, then opens a report capture or a diagnostics list,
// then reads into a fresh record. Fields the document leaves out are checked too, because the
// record's own defaults have to survive the read.
class RecordSourcesTest : public ::testing::Test
{
protected:
    // Runs after m_Folder has been made, so the directory exists when it is added. Without it the
    // relative names in the tests would not lead to the folder.
    void SetUp() override { ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str())); }
    // Vision::File outlives the test, so a directory left in it would still be searched in the
    // next one. m_Folder is destroyed only after this call.
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }

    void Write(const std::string& sName, const std::string& sXml)
    {
        m_Folder.WriteText(sName, "<?xml version=\"1.0\"?>\n" + sXml);
    }

    // The files every game-data file is built from, as the sample data has them.
    void CopySampleFixedSources()
    {
        for (const char* szFile : {"ParticleConfig.xml", "PhysicData.xml", "PlayerKillScoreInfo.xml", "MedalData.xml",
                                   "MissionRatingConfig.xml", "QuickPlaySurvivalWaves.xml",
                                   "MenuConfig/PlaneGalleryView.xml", "GlobalSettings/PostProcessSettings.xml",
                                   "GlobalSettings/KillCamConfig.xml"})
        {
            // The sample data is read from the source tree by its real path, not through
            // Vision::File, which knows only the test's folder.
            const std::vector<uint8_t> vBytes =
                TestSupport::ReadBytes(std::string(SKARROW_SOURCE_DIR "/Data/XML/") + szFile);
            // Catches a sample that is missing or empty. An ASSERT in a helper returns from the
            // helper only: the failure is recorded, and the test that called it goes on.
            ASSERT_FALSE(vBytes.empty()) << szFile;
            // Keeps the subfolder, so MenuConfig/PlaneGalleryView.xml lands in XML/MenuConfig
            // under the test's folder.
            TestSupport::WriteBytes(m_Folder.Path() / "XML" / szFile, vBytes);
        }
    }

    TestSupport::CTemporaryFolder m_Folder{"record-sources"};
};

TEST_F(RecordSourcesTest, ATrainOrCarriageOfNoTrainPartTypeIsLeftOut)
{
    // Ghost has a wrong type on the train itself and goes as a whole, its carriage with it. Goods
    // has a good engine type and loses only carriage B: the type is spelled EZ_CARRIEGE2, with an
    // E, and B's EZ_CARRIAGE2 does not match it.
    Write("XML/TerrainConfig/T.xml", R"(<TerrainConfig><DasZugKonfiguration>
        <Zug zug_name="Ghost" erst_wagen_typ="EZ_TENDER"><Wagen wagen_typ="EZ_CARRIEGE1"/></Zug>
        <Zug zug_name="Goods" erst_wagen_typ="EZ_ENGINE">
          <Wagen wagen_name="A" wagen_typ="EZ_CARRIEGE2"/><Wagen wagen_name="B" wagen_typ="EZ_CARRIAGE2"/>
        </Zug></DasZugKonfiguration></TerrainConfig>)");
    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    CReportCapture reports;
    // The name is given with backslashes though the file was written with forward slashes; the
    // reader has to find it either way.
    ASSERT_TRUE(RecordSources::ReadTerrain("XML\\TerrainConfig\\T.xml", *pTerrain));
    // Ghost came first in the document, so Goods at index 0 shows that a train left out leaves no
    // gap.
    ASSERT_EQ(pTerrain->m_Trains.GetCount(), 1);
    EXPECT_STREQ(pTerrain->m_Trains[0].m_sZugName.AsChar(), "Goods");
    // Goods gives no health, so the value comes from the record's default.
    EXPECT_FLOAT_EQ(pTerrain->m_Trains[0].m_fErstWagenGesundheit, STerrainTrainConfig::RECORD_HEALTH);
    ASSERT_EQ(pTerrain->m_Trains[0].m_Wagen.GetCount(), 1);
    EXPECT_STREQ(pTerrain->m_Trains[0].m_Wagen[0].m_sWagenName.AsChar(), "A");
    // Each wrong type is named in a report, so the author of the data can find it, while the read
    // as a whole still succeeds.
    EXPECT_TRUE(reports.Contains("EZ_TENDER"));
    EXPECT_TRUE(reports.Contains("EZ_CARRIAGE2"));
    EXPECT_TRUE(pTerrain->m_bLoaded);
    EXPECT_EQ(pTerrain->m_aiSmokeTrail[0], STerrainDesc::DEFAULT_SMOKE_TRAIL_COMPONENT) << "defaults stay";
}

// Values out of their room: colours clamped, lists cut, each reported; the record still reads.
TEST_F(RecordSourcesTest, ValuesBeyondTheirRoomAreReportedAndKeptInIt)
{
    // Five compressors for four places: A to D fill indices 0 to 3 and E is the one dropped.
    Write("XML/SceneConfig/S.xml", R"(<SceneConfig>
        <Compressor enabled="yes" channelGroup="A"/><Compressor channelGroup="B"/><Compressor channelGroup="C"/>
        <Compressor channelGroup="D"/><Compressor channelGroup="E"/></SceneConfig>)");
    // Both ends of the colour range are tried: 300 and 999 come down to 255, -4 comes up to 0, and
    // 12 passes unchanged.
    Write("XML/TerrainConfig/T.xml",
          R"(<TerrainConfig><Fog r="300" g="-4" b="12"/><Clouds><Cloud Type="fog" DiffuseColorR="999"/></Clouds></TerrainConfig>)");
    // Five muzzles for four places and four mounts for three. The first and last muzzle carry
    // different x values, so an overflow that wrote over the first place would show.
    Write("XML/TurretConfig/U.xml", R"(<TurretConfig><Muzzle x="1"/><Muzzle/><Muzzle/><Muzzle/><Muzzle x="5"/>
        <Mount/><Mount/><Mount/><Mount/></TurretConfig>)");
    // Three attribute values at the edge: an alignment number that is none of the valid ones, a
    // "yes" in capitals, and a misspelt "yess" that must not pass for it.
    Write("XML/PlaneConfig/P.xml", R"(<PlaneConfig><Weapon><Slot align="7" gun="YES" bomb="yess"/></Weapon></PlaneConfig>)");
    // One capture serves the four reads below. The texts looked for name the element, which keeps
    // the reports of the different records apart.
    CReportCapture reports;
    std::unique_ptr<SSceneConfig> pScene(new SSceneConfig);
    ASSERT_TRUE(RecordSources::ReadScene("XML/SceneConfig/S.xml", *pScene));
    // The last place holds the fourth entry, so entries are kept in document order and the surplus
    // is cut from the end.
    EXPECT_STREQ(pScene->m_aCompressors[3].m_sChannelGroup.AsChar(), "D");
    EXPECT_TRUE(pScene->m_aCompressors[0].m_bEnabled);
    EXPECT_FALSE(pScene->m_bSceneLightingApplied) << "no light direction: the scene keeps the passes' lighting";
    EXPECT_TRUE(reports.Contains("more than 4 Compressor"));

    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    ASSERT_TRUE(RecordSources::ReadTerrain("XML/TerrainConfig/T.xml", *pTerrain));
    EXPECT_EQ(pTerrain->m_FogColor.r, 255);
    EXPECT_EQ(pTerrain->m_FogColor.g, 0);
    EXPECT_EQ(pTerrain->m_FogColor.b, 12);
    EXPECT_EQ(pTerrain->m_Clouds[0].m_DiffuseColor.r, 255);
    EXPECT_TRUE(reports.Contains("Fog r: 300 is not 0 to 255"));

    std::unique_ptr<SBaseTurretConfig> pTurret(new SBaseTurretConfig);
    ASSERT_TRUE(RecordSources::ReadTurret("XML/TurretConfig/U.xml", *pTurret));
    // The count stops at the capacity instead of going on to 5; code that loops up to the count
    // would otherwise run past the array.
    EXPECT_EQ(pTurret->m_iMuzzlesCount, SBaseTurretConfig::MUZZLES_CAPACITY);
    EXPECT_FLOAT_EQ(pTurret->m_avMuzzles[0].x, 1.0f);
    EXPECT_TRUE(reports.Contains("more than 4 Muzzle"));
    EXPECT_TRUE(reports.Contains("more than 3 Mount"));

    std::unique_ptr<SBasePlaneConfig> pPlane(new SBasePlaneConfig);
    ASSERT_TRUE(RecordSources::ReadPlane("XML/PlaneConfig/P.xml", *pPlane));
    ASSERT_EQ(pPlane->m_Weapons.m_Slots.GetCount(), 1);
    // Alignment 7 ends as ALIGN_CENTRAL, and the slot itself is still kept.
    EXPECT_EQ(pPlane->m_Weapons.m_Slots[0].m_iAlign, SWeaponSlotConfig::ALIGN_CENTRAL);
    EXPECT_TRUE(pPlane->m_Weapons.m_Slots[0].m_bGun) << "\"yes\" in any case";
    EXPECT_FALSE(pPlane->m_Weapons.m_Slots[0].m_bBomb);
    // The document has no physical model block, so the flag that tells whether such data was given
    // stays clear.
    EXPECT_FALSE(pPlane->m_bPhysicalModelDataPresent);
    EXPECT_FLOAT_EQ(pPlane->m_Weapons.m_fMachinegunDamage, 0.25f) << "defaults stay";
}

// A turret's shot effect and flash vectors, and an aircraft's gunner positions: what each takes,
// and the entries beyond their room or rule reported and left out.
TEST_F(RecordSourcesTest, TurretEffectsVectorsAndGunnerPositionsAreReadWithTheirLimits)
{
    // Two effects for one place, and five vectors for four. The third vector has no attributes and
    // the second gives y after x, so both gaps and component names are tried.
    Write("XML/TurretConfig/U.xml", R"(<TurretConfig>
        <Effect type="particle" EmitterType="shots/flak single"/><Effect type="particle" EmitterType="second"/>
        <Vector x="1"/><Vector x="3" y="2"/><Vector/><Vector x="7"/><Vector x="9"/></TurretConfig>)");
    // Top has every field, Bottom asks for the camera slot a second time, and the third has a name
    // of 49 characters and no file.
    Write("XML/PlaneConfig/P.xml", R"(<PlaneConfig>
        <Turret name="Top" file="XML\TurretConfig\ENG_HE111_Top.xml" cameraslot="true">
          <position x="-2" y="0.5" z="1.4"/><orientation yaw="180" pitch="9" roll="-18"/></Turret>
        <Turret name="Bottom" file="XML\TurretConfig\ENG_HE111_Bottom.xml" cameraslot="true"/>
        <Turret name="Tail_gunner_position_with_a_name_too_long_to_keep"/></PlaneConfig>)");
    CReportCapture reports;
    std::unique_ptr<SBaseTurretConfig> pTurret(new SBaseTurretConfig);
    ASSERT_TRUE(RecordSources::ReadTurret("XML/TurretConfig/U.xml", *pTurret));
    // An ASSERT, because the first effect is read right after it.
    ASSERT_EQ(pTurret->m_iEffectsCount, SBaseTurretConfig::EFFECTS_CAPACITY);
    EXPECT_STREQ(pTurret->m_aEffects[0].m_sEmitterType.c_str(), "shots/flak single");
    ASSERT_EQ(pTurret->m_iVectorsCount, SBaseTurretConfig::VECTORS_CAPACITY);
    // The vector without attributes keeps its place as zero, so 7 stays at index 3; 9 would have
    // been the fifth and is dropped.
    const float afX[] = {1.0f, 3.0f, 0.0f, 7.0f};
    for (int i = 0; i < SBaseTurretConfig::VECTORS_CAPACITY; ++i)
        EXPECT_FLOAT_EQ(pTurret->m_avVectors[i].x, afX[i]) << "vector " << i;
    EXPECT_FLOAT_EQ(pTurret->m_avVectors[1].y, 2.0f);
    EXPECT_TRUE(reports.Contains("more <Effect> elements than the 1 kept"));
    EXPECT_TRUE(reports.Contains("more than 4 Vector"));

    std::unique_ptr<SBasePlaneConfig> pPlane(new SBasePlaneConfig);
    ASSERT_TRUE(RecordSources::ReadPlane("XML/PlaneConfig/P.xml", *pPlane));
    // A turret with a fault in one field is still kept: the second camera slot and the overlong
    // name cost only that flag and the end of that name.
    ASSERT_EQ(pPlane->m_Turrets.GetCount(), 3);
    const STurretSlotConfig& top = pPlane->m_Turrets[0];
    EXPECT_STREQ(top.m_sName.c_str(), "Top");
    EXPECT_STREQ(top.m_sFile.c_str(), "XML\\TurretConfig\\ENG_HE111_Top.xml");
    EXPECT_FLOAT_EQ(top.m_vPosition.x, -2.0f);
    EXPECT_FLOAT_EQ(top.m_vPosition.y, 0.5f);
    EXPECT_FLOAT_EQ(top.m_vPosition.z, 1.4f);
    // The file's degrees, kept in radians.
    EXPECT_FLOAT_EQ(top.m_fYaw, 3.14159265f);
    // 9 degrees times pi/180 is 0.15707963, and -18 degrees gives -0.31415927, so the sign is
    // kept.
    EXPECT_FLOAT_EQ(top.m_fPitch, 0.15707963f);
    EXPECT_FLOAT_EQ(top.m_fRoll, -0.31415927f);
    EXPECT_TRUE(top.m_bCameraSlot);
    // The first turret that asks for the camera slot gets it; the later one is reported and its
    // flag stays clear.
    EXPECT_FALSE(pPlane->m_Turrets[1].m_bCameraSlot) << "one camera slot per aircraft";
    EXPECT_TRUE(reports.Contains("a second camera-enabled turret"));
    // The 49 characters are cut to the first 40, which ends the name at "too_lon".
    EXPECT_EQ(pPlane->m_Turrets[2].m_sName.GetLength(), 40) << "cut to its room";
    EXPECT_TRUE(reports.Contains("more than the 40 kept"));
    // A turret without a file keeps an empty name; that alone does not remove it from the list.
    EXPECT_STREQ(pPlane->m_Turrets[2].m_sFile.c_str(), "");
}

// A document that cannot be read leaves the record as it was.
TEST_F(RecordSourcesTest, AnUnreadableDocumentLeavesTheRecordAlone)
{
    // Wrong.xml is well formed but has another record's root element, so the root name has to be
    // checked and not only the syntax. Cut.xml ends inside a tag, after a complete ReactionTimeMin
    // of 1 that must not reach the record.
    Write("XML/AISkillConfig/Wrong.xml", "<PlaneConfig/>");
    Write("XML/AISkillConfig/Cut.xml", "<AISkillConfig><Evade ReactionTimeMin=\"1\"");
    // 2 << 20 is 2,097,152 blanks between two matching tags: correct XML with the right root, so
    // its size is what gets it refused.
    m_Folder.WriteText("XML/AISkillConfig/Huge.xml", "<AISkillConfig>" + std::string(2 << 20, ' ') + "</AISkillConfig>");
    // Missing.xml is never written, which makes it the case of a source that is not there.
    for (const char* szFile : {"XML/AISkillConfig/Wrong.xml", "XML/AISkillConfig/Cut.xml", "XML/AISkillConfig/Huge.xml",
                               "XML/AISkillConfig/Missing.xml"})
    {
        SCOPED_TRACE(szFile);
        // A new record for each file, so a value taken from one cannot hide in the next.
        SPilotSkillDesc skill;
        // 7 is neither the 1 in Cut.xml nor a value in the other documents, so any write to the
        // field during a failed read shows.
        skill.m_Evade.m_fReactionTimeMin = 7.0f;
        CReportCapture reports;
        EXPECT_FALSE(RecordSources::ReadPilotSkill(szFile, skill));
        EXPECT_FLOAT_EQ(skill.m_Evade.m_fReactionTimeMin, 7.0f);
        // The record must not pass for a loaded one after a failed read.
        EXPECT_FALSE(skill.m_bValid);
        // A refusal has to be reported as well as returned. The wording is left open, since the
        // four files fail for different reasons.
        EXPECT_GT(reports.Count(), 0u);
    }
}

// The list of sources: a name that is none of the game's, or a source that is not there,
// fails the build naming it and its line; a quick-play terrain file fills every terrain built
// from it.
TEST_F(RecordSourcesTest, TheSourcesListNamesRecordsAsTheGamesTablesDo)
{
    // These have to be in place before the read: the diagnostics are compared as a complete list
    // below, and a fault from a missing fixed source would be one line too many.
    CopySampleFixedSources();
    Write("XML/PlaneConfig/ENG_Spitfire.xml", "<PlaneConfig/>");
    // A single file under the quick-play name, with one value that is easy to recognise in each
    // terrain filled from it.
    Write("XML/TerrainConfig/QP_London.xml", "<TerrainConfig><Moon enabled=\"true\"/></TerrainConfig>");
    Write("XML/SceneConfig/QP_Dover.xml", "<SceneConfig><LightDir y=\"-1\"/></SceneConfig>");
    Write("XML/AISkillConfig/Veteran.xml", "<AISkillConfig/>");
    // Good and bad entries are mixed on purpose, so that a good one follows a bad one. USA_B17_Top
    // is a name the game knows but no file was written for it. The second NamedSkill has a file
    // that exists, but its name is 36 characters long where 32 fit.
    Write(GameDataSources::SOURCES_FILE_NAME, R"(<GameDataSources>
        <Plane name="ENG_Spitfire" menuName="Spitfire"/><Plane name="ENG_Spitfyre"/><Turret name="USA_B17_Top"/>
        <Terrain name="QP_London"/><Scene name="QP_Dover"/><Scene name="Tostowa_Misja"/>
        <NamedSkill file="XML/AISkillConfig/Veteran.xml" name="Veteran"/>
        <NamedSkill file="XML/AISkillConfig/Veteran.xml" name="AVeryLongNameThatDoesNotFitThirtyTwo"/>
        <AISkill name="Expert"/>
        </GameDataSources>)");
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    CSourceDiagnostics diagnostics;
    // The result is false for the whole list, yet the read does not stop at the first fault: later
    // faults are collected too, and the good entries are still stored, as the checks further down
    // show.
    EXPECT_FALSE(GameDataSources::Read(*pData, diagnostics));
    const std::vector<std::string> vExpected = {
        "XML/GameDataSources.xml:3: Plane name: \"ENG_Spitfyre\" is no aircraft of the game; did you mean "
        "ENG_Spitfire, ENG_SpitfireDES, ENG_SpitfireNIG? (all 130 names are in Game/GlobalData/GameDataTables.cpp)",
        "XML/GameDataSources.xml:3: Turret name: XML/TurretConfig/USA_B17_Top.xml is not in the data; the record is "
        "left out",
        "XML/GameDataSources.xml:4: Scene name: \"Tostowa_Misja\" is no scene of the game (all 39 names are in "
        "Game/GlobalData/GameDataTables.cpp)",
        "XML/GameDataSources.xml:6: NamedSkill name: a name of 1 to 32 characters is needed; the record is left out",
        "XML/GameDataSources.xml:7: AISkill name: \"Expert\" is no AI skill level of the game (the names are "
        "Very_Easy, Easy, Normal, Hard, Ace)",
    };
    // Compares the whole list, so an additional diagnostic fails the test just as a missing one
    // does.
    EXPECT_EQ(diagnostics.Format(""), vExpected);
    CGameData& gameData = pData->m_gameData;
    // ENG_Spitfire is the first plane in the list but goes to index 1: the place comes from the
    // game's name table, not from the order of the sources.
    EXPECT_TRUE(gameData.m_aPlanes[1].m_bLoaded);
    EXPECT_STREQ(gameData.m_aPlanes[1].m_sMenuName.AsChar(), "Spitfire");
    // QP_London fills the 18 terrains from 39 to 56. Index 38, just before them, is checked below
    // to be untouched.
    for (int32_t iTerrain = 39; iTerrain <= 56; ++iTerrain)
        EXPECT_TRUE(gameData.m_aTerrains[iTerrain].m_bMoonEnabled) << "terrain " << iTerrain;
    EXPECT_FALSE(gameData.m_aTerrains[38].m_bLoaded);
    // This scene gives a light direction, which is what sets the flag; a scene without one leaves
    // it clear.
    EXPECT_TRUE(gameData.m_aScenes[31].m_bSceneLightingApplied);
    // The named skill must have a record of its own, so looking it up must not lead to the normal
    // level's.
    EXPECT_NE(gameData.GetAISkillConfig("Veteran"), gameData.GetAISkillDesc(AI_SKILL_NORMAL));
}
} // namespace

// An aircraft's availability flags come from "available", in order, "1" set and anything
// else clear; flags it leaves out (all of them without it) stay clear.
TEST_F(RecordSourcesTest, TheSourcesListGivesEachAircraftItsThreeAvailabilityFlags)
{
    // Needed for a complete read here too, although only the aircraft are checked.
    CopySampleFixedSources();
    // Position decides which flag a character sets, and only "1" sets it: "x1y" gives 0, 1, 0, and
    // the single "1" leaves the other two clear.
    const struct
    {
        const char* m_szName;
        const char* m_szAttribute; // null: no "available"
        uint8_t m_abFlags[SBasePlaneConfig::AVAILABILITY_FLAGS];
    } aCases[] = {{"ENG_Spitfire", "111", {1, 1, 1}}, {"ENG_Hurricane", "010", {0, 1, 0}},
                  {"GER_Me109", "001", {0, 0, 1}},    {"GER_Bf110", nullptr, {0, 0, 0}},
                  {"GER_Stuka", "1", {1, 0, 0}},      {"GER_HE111", "x1y", {0, 1, 0}}};
    std::string sSources = "<GameDataSources>";
    for (const auto& c : aCases)
    {
        Write(std::string("XML/PlaneConfig/") + c.m_szName + ".xml", "<PlaneConfig/>");
        // A null attribute is left out of the element altogether, which is a different case from
        // an empty "available".
        sSources += std::string("<Plane name=\"") + c.m_szName + "\"" +
                    (c.m_szAttribute ? std::string(" available=\"") + c.m_szAttribute + "\"" : std::string()) + "/>";
    }
    Write(GameDataSources::SOURCES_FILE_NAME, sSources + "</GameDataSources>");
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    CSourceDiagnostics diagnostics;
    GameDataSources::Read(*pData, diagnostics);
    for (const auto& c : aCases)
    {
        // The game's table is asked by the record's file path with backslashes, so the test needs
        // no fixed indices.
        const int32_t iPlane =
            pData->m_gameData.GetPlaneEnumByName((std::string("XML\\PlaneConfig\\") + c.m_szName + ".xml").c_str());
        // The result is used as an index next, so a name that was not found has to end the test
        // here.
        ASSERT_LT(iPlane, PLANE_COUNT) << c.m_szName;
        const SBasePlaneConfig& plane = pData->m_gameData.m_aPlanes[iPlane];
        // Clear flags are also what an unread record has, so the all-clear case would prove
        // nothing without this check.
        ASSERT_TRUE(plane.m_bLoaded) << c.m_szName;
        for (int i = 0; i < SBasePlaneConfig::AVAILABILITY_FLAGS; ++i)
            EXPECT_EQ(plane.m_abAvailable[i], c.m_abFlags[i]) << c.m_szName << " flag " << i;
    }
}

// The samples come with descending angles, so a reader that sorted them would fail. The second
// gives an alpha, the others do not, and the third has a red value beyond the range.
TEST_F(RecordSourcesTest, FogColourSamplesAreReadInTheirOrderWithTheirAnglesAndColours)
{
    Write("XML/TerrainConfig/T.xml", R"(<TerrainConfig><FogColors>
        <Sample angle="3.1415927" r="140" g="150" b="170"/>
        <Sample angle="0" r="200" g="190" b="170" a="128"/>
        <Sample r="300"/></FogColors></TerrainConfig>)");
    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    CReportCapture reports;
    ASSERT_TRUE(RecordSources::ReadTerrain("XML/TerrainConfig/T.xml", *pTerrain));
    // The sample with the bad colour still counts; only its red value is corrected.
    ASSERT_EQ(pTerrain->m_FogColors.GetCount(), 3) << "stored as given, not sorted";
    EXPECT_FLOAT_EQ(pTerrain->m_FogColors[0].m_fAngle, 3.1415927f);
    EXPECT_EQ(pTerrain->m_FogColors[0].m_Color, OrvexColorRGBA(140, 150, 170, 255)) << "opaque unless given";
    EXPECT_EQ(pTerrain->m_FogColors[1].m_fAngle, 0.0f);
    EXPECT_EQ(pTerrain->m_FogColors[1].m_Color, OrvexColorRGBA(200, 190, 170, 128));
    EXPECT_EQ(pTerrain->m_FogColors[2].m_Color.r, 255) << "clamped";
    EXPECT_TRUE(reports.Contains("Sample r: 300 is not 0 to 255"));

    // More samples than the list holds: the rest are left out with a report.
    std::string sMany = "<TerrainConfig><FogColors>";
    // 300 is simply more than the list holds. The checks below ask for fewer than 300 and not for
    // an exact capacity, so the capacity can change below that number without touching the test.
    for (int i = 0; i < 300; ++i)
        sMany += "<Sample angle=\"0.01\"/>";
    Write("XML/TerrainConfig/M.xml", sMany + "</FogColors></TerrainConfig>");
    // A second capture, so that the text looked for must come from this read and not from the one
    // before.
    CReportCapture many;
    ASSERT_TRUE(RecordSources::ReadTerrain("XML/TerrainConfig/M.xml", *pTerrain));
    EXPECT_LT(pTerrain->m_FogColors.GetCount(), 300);
    EXPECT_TRUE(many.Contains("Sample entries"));
}

// An aircraft's camera blocks: each block's keys, the blocks left out keep their defaults, and
// ace-mode points beyond their room are reported and left out.
TEST_F(RecordSourcesTest, AnAircraftsCameraBlocksAndAceModePointsAreReadWithTheirLimit)
{
    // 258 points are generated, numbered by posOffsetX, and follow two written by hand, so 260 in
    // all stand against a room of 256.
    std::string sPoints;
    for (int i = 0; i < 258; ++i)
        sPoints += "<AceModeCamera posOffsetX=\"" + std::to_string(i) + "\" frequencyWeight=\"0.5\" isOldAceCam=\"true\"/>";
    // SteeringCameraFar is missing as a block, and several blocks lack single keys, so both kinds
    // of default are tried. Of the two handwritten ace-mode points, one has a field of view in
    // degrees and the other a word where a number belongs.
    Write("XML/PlaneConfig/P.xml", R"(<PlaneConfig>
        <BackCamera minDistance="30" maxDistance="42" rightSlope="0.3"/>
        <SteeringCameraClose minDistance="9" avgDistance="10" maxDistance="12" heightOverPlane="3" distanceInfluence="2"/>
        <NoseCamera posOffsetX="1.5" posOffsetZ="0.8" fov="72" aceModeFov="45"/>
        <LandedCamera posOffsetY="6" orientW="0.5" fov="60" shake="0.2"/><AceModeCamera fov="90"/>
        <AceModeCamera fov="wide"/>)" +
                                       sPoints + "</PlaneConfig>");
    CReportCapture reports;
    std::unique_ptr<SBasePlaneConfig> pPlane(new SBasePlaneConfig);
    ASSERT_TRUE(RecordSources::ReadPlane("XML/PlaneConfig/P.xml", *pPlane));
    EXPECT_FLOAT_EQ(pPlane->m_BackCamera.m_fMinDistance, 30.0f);
    EXPECT_FLOAT_EQ(pPlane->m_BackCamera.m_fRightSlope, 0.3f);
    EXPECT_FLOAT_EQ(pPlane->m_SteeringCameraClose.m_fAvgDistance, 10.0f);
    EXPECT_FLOAT_EQ(pPlane->m_SteeringCameraClose.m_fDistanceInfluence, 2.0f);
    EXPECT_FLOAT_EQ(pPlane->m_SteeringCameraClose.m_fHorizCorrection, 1.5f) << "a key left out keeps its default";
    EXPECT_FLOAT_EQ(pPlane->m_SteeringCameraFar.m_fAvgDistance, 40.0f) << "a block left out keeps its defaults";
    EXPECT_FLOAT_EQ(pPlane->m_NoseCamera.m_vPosOffset.z, 0.8f);
    // Fields of view are the file's degrees, kept in radians; one left out keeps its default.
    EXPECT_FLOAT_EQ(pPlane->m_NoseCamera.m_fFov, 1.2566371f);
    // 45 degrees times pi/180 is 0.78539816, just as 72 above becomes 1.2566371.
    EXPECT_FLOAT_EQ(pPlane->m_NoseCamera.m_fAceModeFov, 0.78539816f);
    EXPECT_FLOAT_EQ(pPlane->m_LandedCamera.m_fFov, 1.0471976f);
    EXPECT_FLOAT_EQ(pPlane->m_AceModeCameras[0].m_fFov, 1.5707964f);
    // The default of 1.57 is already in radians and must not be converted. It lies close to the
    // 1.5707964 of 90 degrees, but far enough away for EXPECT_FLOAT_EQ to tell them apart.
    EXPECT_FLOAT_EQ(pPlane->m_AceModeCameras[1].m_fFov, 1.57f) << "no number: the default, in radians";
    EXPECT_TRUE(reports.Contains("wide"));
    EXPECT_FLOAT_EQ(pPlane->m_AceModeCameras[2].m_fFov, 1.57f) << "none: the default";
    EXPECT_FLOAT_EQ(pPlane->m_BackCamera.m_fAceModeAngle, 3.0f) << "an ace-mode angle left out";
    EXPECT_FLOAT_EQ(pPlane->m_LandedCamera.m_vPosOffset.y, 6.0f);
    // orientW goes to the fourth element of the array.
    EXPECT_FLOAT_EQ(pPlane->m_LandedCamera.m_afOrient[3], 0.5f);
    EXPECT_FLOAT_EQ(pPlane->m_LandedCamera.m_fShake, 0.2f);
    ASSERT_EQ(pPlane->m_AceModeCameras.GetCount(), 256);
    // The two handwritten points take indices 0 and 1, so index 255 holds generated point 253;
    // points 254 to 257 are the four dropped.
    EXPECT_FLOAT_EQ(pPlane->m_AceModeCameras[255].m_vPosOffset.x, 253.0f);
    EXPECT_FLOAT_EQ(pPlane->m_AceModeCameras[0].m_afOrient[3], 1.0f) << "an orientation left out is none";
    EXPECT_TRUE(pPlane->m_AceModeCameras[2].m_bIsOldAceCam);
    // The sum covers the kept points only: 254 generated ones at 0.5 make 127, and the two
    // handwritten ones, which give no weight, add the default of 1 each.
    EXPECT_FLOAT_EQ(pPlane->m_fAceModeCamerasWeightSum, 129.0f);
    EXPECT_TRUE(reports.Contains("more than 256 AceModeCamera"));
}

// Two detail levels exist, 0 and 1. The document gives level 1 twice, level 2 once and level 0 not
// at all, so one good block stands beside a repeat, a number out of range and a gap.
TEST_F(RecordSourcesTest, AnAircraftsVisualModelIsReadWithItsLevelsPartsPropellersBonesAndParticlePoints)
{
    Write("XML/PlaneConfig/P.xml", R"(<PlaneConfig>
        <VisualModel lowModel="Models\P_Low.model">
          <HighLOD level="1" model="Models\P_High.model">
            <VisualPart iParentPhysicalPartIdx="2" iParentVisualPartIdx="0" model="Models\P_Wing.model" x="1" y="2" z="3"/>
            <Propellers blurred="Models\Blur.model" disc="Models\Disc.model">
              <Propeller x="3.3" z="1.3" iVisualPartIdx="0"/>
            </Propellers>
            <ElevatorBone name="Elevator" iVisualPartIdx="0" angleMin="-0.4" angleMax="0.5"/>
            <RightAileronBone name="AileronRight" iVisualPartIdx="3" angleMin="15" angleMax="-15"/>
            <LeftAileronBone name="AileronLeft" iVisualPartIdx="2"/>
          </HighLOD>
          <HighLOD level="1" model="Models\Again.model"/>
          <HighLOD level="2"/>
          <VaporTrail iVisualPartIdx="1" iPhysicalPartIdx="4" y="-5.6"/>
          <ParticleGroup type="machinegun">
            <Point fxType="EPT_MUZZLE_FLASH" minLodLevel="0" maxLodLevel="1" x="2"/>
          </ParticleGroup>
          <ParticleGroup type="SPARKS"/>
        </VisualModel>
      </PlaneConfig>)");
    CReportCapture reports;
    std::unique_ptr<SBasePlaneConfig> pPlane(new SBasePlaneConfig);
    ASSERT_TRUE(RecordSources::ReadPlane("XML/PlaneConfig/P.xml", *pPlane));
    EXPECT_TRUE(pPlane->m_bVisualModelDataPresent);
    const SVisualModelConfig& visual = pPlane->m_VisualModel;
    EXPECT_EQ(visual.m_LowLOD.m_sModelFileName, "Models\\P_Low.model");
    // Levels are stored by their number, so a missing level 0 leaves an absent entry in its place
    // and level 1 stays at index 1. Code that uses a level has to look at m_bPresent first.
    EXPECT_FALSE(visual.m_aHighLODs[0].m_bPresent) << "a level not given is absent";
    const SHighLODConfig& high = visual.m_aHighLODs[1];
    ASSERT_TRUE(high.m_bPresent);
    EXPECT_EQ(high.m_sModelFileName, "Models\\P_High.model") << "the first block of a level is taken";
    ASSERT_EQ(high.m_VisualParts.GetCount(), 1);
    EXPECT_EQ(high.m_VisualParts[0].m_iParentPhysicalPartIdx, 2);
    // 0 is a real index here, given in the document.
    EXPECT_EQ(high.m_VisualParts[0].m_iParentVisualPartIdx, 0);
    EXPECT_FLOAT_EQ(high.m_VisualParts[0].m_vPosition.z, 3.0f);
    EXPECT_EQ(high.m_PropellersInfo.m_sDiscModelFileName, "Models\\Disc.model");
    ASSERT_EQ(high.m_PropellersInfo.m_Propellers.GetCount(), 1);
    EXPECT_FLOAT_EQ(high.m_PropellersInfo.m_Propellers[0].m_vPosition.x, 3.3f);
    ASSERT_EQ(high.m_Steering.m_ElevatorBones.GetCount(), 1);
    // Bone angles are kept exactly as the file gives them; unlike the cameras' fields of view,
    // they are not converted from degrees.
    EXPECT_FLOAT_EQ(high.m_Steering.m_ElevatorBones[0].m_fAngleMin, -0.4f);
    EXPECT_EQ(high.m_Steering.m_RudderBones.GetCount(), 0);
    // Each kind of bone in its own list; angles not given are 0.
    ASSERT_EQ(high.m_Steering.m_RightAileronBones.GetCount(), 1);
    EXPECT_EQ(high.m_Steering.m_RightAileronBones[0].m_sBoneName, "AileronRight");
    EXPECT_EQ(high.m_Steering.m_RightAileronBones[0].m_iVisualPartIdx, 3);
    // The minimum is larger than the maximum, and the pair is neither swapped nor clamped.
    EXPECT_FLOAT_EQ(high.m_Steering.m_RightAileronBones[0].m_fAngleMin, 15.0f);
    EXPECT_FLOAT_EQ(high.m_Steering.m_RightAileronBones[0].m_fAngleMax, -15.0f);
    ASSERT_EQ(high.m_Steering.m_LeftAileronBones.GetCount(), 1);
    EXPECT_EQ(high.m_Steering.m_LeftAileronBones[0].m_iVisualPartIdx, 2);
    EXPECT_EQ(high.m_Steering.m_LeftAileronBones[0].m_fAngleMin, 0.0f);
    EXPECT_EQ(high.m_Steering.m_LeftAileronBones[0].m_fAngleMax, 0.0f);
    ASSERT_EQ(visual.m_VaporTrails.GetCount(), 1);
    EXPECT_EQ(visual.m_VaporTrails[0].m_iPhysicalPartIdx, 4);
    // The group's type picks the list its points go into.
    ASSERT_EQ(visual.m_aParticlePoints[EPPG_MACHINEGUN].GetCount(), 1);
    EXPECT_EQ(visual.m_aParticlePoints[EPPG_MACHINEGUN][0].m_iMaxLodLevel, 1);
    // One wording covers both faults, a level out of range and a repeated one; the number at the
    // front tells which block is meant, here the second level 1.
    EXPECT_TRUE(reports.Contains("1 is not 0 or 1, or that level was given before"));
    EXPECT_TRUE(reports.Contains("2 is not 0 or 1"));
    EXPECT_TRUE(reports.Contains("\"SPARKS\" is no particle group"));
}

// A terrain's own particle effects come in the particle list's form; a terrain without them
// keeps an empty list (the defaults stay in its missions).
TEST_F(RecordSourcesTest, ATerrainsOwnParticleEffectsAreReadInTheirOrderWithTheirVariants)
{
    // The faulty entries stand in the middle, a variant without a file and a particle without a
    // name, so the entries after them show whether the lists close up.
    Write("XML/TerrainConfig/T.xml", R"(<TerrainConfig><Particles_Override>
        <Particle name="Smoke_Black" keepDirection="yes" simulationDistance="1500" fadeOutEnd="900">
          <Variant file="Smoke_Black_01.vfx" WindMult="0.8"/><Variant/><Variant file="Smoke_Sand.vfx"/>
        </Particle>
        <Particle simulationDistance="10"/>
        <Particle name="Fire_Big" immediatelyDieInCache="true"/>
        </Particles_Override></TerrainConfig>)");
    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    ASSERT_TRUE(RecordSources::ReadTerrain("XML/TerrainConfig/T.xml", *pTerrain));
    const ParticlesVector& particles = pTerrain->m_ParticlesOverride;
    ASSERT_EQ(particles.GetCount(), 2) << "a particle without a name is left out";
    EXPECT_STREQ(particles[0].m_sName.AsChar(), "Smoke_Black");
    EXPECT_TRUE(particles[0].m_bKeepDirection);
    EXPECT_FLOAT_EQ(particles[0].m_fSimulationDistance, 1500.0f);
    // The default start of 1000 lies beyond the given end of 900; the two are stored independently
    // and not adjusted to each other.
    EXPECT_FLOAT_EQ(particles[0].m_fFadeOutStart, 1000.0f) << "the list's default";
    EXPECT_FLOAT_EQ(particles[0].m_fFadeOutEnd, 900.0f);
    ASSERT_EQ(particles[0].m_Variants.GetCount(), 2) << "a variant without a file is left out";
    EXPECT_STREQ(particles[0].m_Variants[0].m_sFileName.AsChar(), "Smoke_Black_01.vfx");
    EXPECT_FLOAT_EQ(particles[0].m_Variants[0].m_fWindMult, 0.8f);
    // Smoke_Sand.vfx was third in the document and moves up to index 1.
    EXPECT_STREQ(particles[0].m_Variants[1].m_sFileName.AsChar(), "Smoke_Sand.vfx");
    EXPECT_FLOAT_EQ(particles[0].m_Variants[1].m_fWindMult, 0.0f);
    // Fire_Big follows the nameless particle and takes its place, so an index here is not the
    // position in the document. It has no variants and is kept all the same.
    EXPECT_STREQ(particles[1].m_sName.AsChar(), "Fire_Big");
    EXPECT_TRUE(particles[1].m_bImmediatelyDieInCache);
    EXPECT_EQ(particles[1].m_Variants.GetCount(), 0);

    // A new record is used, so nothing from the first terrain can be in the list.
    Write("XML/TerrainConfig/U.xml", R"(<TerrainConfig><Moon enabled="true"/></TerrainConfig>)");
    std::unique_ptr<STerrainDesc> pPlain(new STerrainDesc);
    ASSERT_TRUE(RecordSources::ReadTerrain("XML/TerrainConfig/U.xml", *pPlain));
    EXPECT_EQ(pPlain->m_ParticlesOverride.GetCount(), 0);
}
