// The game-data builder run as the build runs it, on a copy of the sample sources with one
// mistake a modder makes: each finding is one line "Data/XML/<file>:<line>: <element
// attribute>: what is wrong", printed once; a fault fails the build and leaves the game-data
// file unwritten, a warning does neither.
#include "Tests/Support/ProgramRun.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The path has to be absolute: RunProgram moves the child into the test's folder before it
// executes the program, so a relative path would be looked up there.
const std::string BUILDER = std::string(SKARROW_BINARY_DIR) + "/Tools/GameDataBuilder";

// One change to the copy of Data/XML: the first m_szFind in the file becomes m_szReplace; no
// m_szFind writes m_szReplace as the whole file; no m_szReplace deletes the file.
struct SBreak
{
    // Relative to Data/XML, with forward slashes.
    const char* m_szFile;
    // Must occur in the file as the earlier changes left it, or Apply fails the case. A deletion
    // doesn't read it; the cases put "<" there as a filler.
    const char* m_szFind;
    // Null and "" differ: null deletes the file, while "" cuts the found text out and keeps the
    // rest.
    const char* m_szReplace;
};

// A line the builder must print: the file, the text whose first line in the broken file is
// the line named (null: the file as a whole), and what follows "file:line: ".
struct SFinding
{
    // Relative to Data/XML like the file of a change, though it can be another file: a misspelt
    // plane name in GameDataSources.xml also produces a finding in that plane's own file, which no
    // entry names any more.
    const char* m_szFile;
    // Searched after the changes are made, so it has to be text of the broken file ("<Engin ", not
    // "<Engine "), and its first occurrence has to lie on the line the builder names.
    const char* m_szLineOf;
    // Compared character for character. The text "(warning)" in it also has a meaning for the
    // test: a finding without it counts as a fault in the expected summary line.
    std::string m_sText;
};

// The exit code and the findings have to agree: 0 goes with no findings or warnings only, 1 with
// at least one fault.
struct SBrokenSourcesCase
{
    // Used unchanged as the GoogleTest name of the case, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* m_szName;
    // Made in this order, each on the result of the one before, so two changes can edit the same
    // file.
    std::vector<SBreak> m_vBreaks;
    // Also decides the other checks: 0 expects the game-data file and no summary line, another
    // value expects no file and a summary as the last line.
    int m_iExitCode;
    // The complete list of what is printed, apart from the summary; an unlisted line fails the
    // case. The order is free, as both sides are sorted.
    std::vector<SFinding> m_vFindings;
};

// GoogleTest finds this through the namespace of the type and prints the case by its name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const SBrokenSourcesCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

// These texts must stay above the table: it copies them while it is initialised, and objects of
// one source file are initialised in the order they are defined.
const std::string PLAYER_READS = "(the game reads Landed, Landing, TakingOff, Engine, Boost, EngineBreakdown, "
                                 "AngularVelocityArcade, AngularVelocitySimulation, "
                                 "AngularVelocityPointer there)";
// The order of the names is part of the expected message, so a change in the builder's list has to
// be repeated here.
const std::string ENGINE_TAKES = "(it takes maxSpeed, avgSpeed, minSpeed, minSpeedToStart, stallSpeed, "
                                 "maxDamagedSpeed, thrust, inertia, landingGearResistance)";
// Often the second finding of a case: changing an entry's name or file in the list leaves the file
// it named before without an entry. It is a fault, not a warning, and so raises the count in the
// summary.
const std::string UNREAD_FILE = "read by nothing: no entry of XML/GameDataSources.xml names it, so the game data "
                                "leaves it out (name it there, or move it out of XML/)";

const SBrokenSourcesCase BROKEN_SOURCES_CASES[] = {
    {"TheSampleSourcesAreClean", {}, 0, {}},
    {"AMisspeltElement",
     {{"PlaneConfig/ENG_Spitfire.xml", "<Engine ", "<Engin "}},
     1,
     {{"PlaneConfig/ENG_Spitfire.xml", "<Engin ",
       "Engin: no such element in <Player>; did you mean <Engine>? " + PLAYER_READS}}},
    {"AMisspeltAttribute",
     {{"PlaneConfig/GER_Me109.xml", "maxSpeed=", "maxSped="}},
     1,
     {{"PlaneConfig/GER_Me109.xml", "maxSped=",
       "Engine maxSped: no such attribute of <Engine>; did you mean maxSpeed? " + ENGINE_TAKES}}},
    {"AMisspeltPostProcessingSetting",
     {{"GlobalSettings/PostProcessSettings.xml", "blur_radius=", "blur_radus="}},
     1,
     {{"GlobalSettings/PostProcessSettings.xml", "blur_radus=",
       "DOF blur_radus: no such attribute of <DOF>; did you mean blur_radius? (it takes focus_depth, blur_radius, "
       "enabled, additive)"}}},
    {"ANumberWithADecimalComma",
     {{"PlaneConfig/GER_Bf110.xml", "thrust=\"1.4\"", "thrust=\"1,4\""}},
     1,
     {{"PlaneConfig/GER_Bf110.xml", "thrust=\"1,4\"", "Engine thrust: \"1,4\" is not a number; using 50"}}},
    {"ASecondElementWhereTheGameReadsTheFirst",
     {{"PlaneConfig/ENG_Spitfire.xml", "<Boost ", "<Engine thrust=\"2\"/><Boost "}},
     0,
     {{"PlaneConfig/ENG_Spitfire.xml", "<Engine thrust=\"2\"/>",
       "Engine: not read: the game reads only the first <Engine> in <Player> (warning)"}}},
    {"AValueTheLoaderHoldsInItsRange",
     {{"Objects/LST.xml", "shipSize=\"2\"", "shipSize=\"7\""}},
     0,
     {{"Objects/LST.xml", "shipSize=", "WaterParticles shipSize: 7 is outside 0 .. 3; using 2 (warning)"}}},
    {"ASpeedOrTurnRateThatIsNotAboveZero",
     {{"PlaneConfig/ENG_Hurricane.xml", "<Engine maxSpeed=\"150\"", "<Engine maxSpeed=\"0\""},
      {"PlaneConfig/ENG_Hurricane.xml", "<AngularVelocityPointer yaw=\"1.0\"", "<AngularVelocityPointer yaw=\"-2\""}},
     1,
     {{"PlaneConfig/ENG_Hurricane.xml", nullptr, "Player Engine maxSpeed is 0, not above 0; using 150"},
      {"PlaneConfig/ENG_Hurricane.xml", nullptr, "AngularVelocityPointer yaw is -2, not above 0; using 0.7"}}},
    {"ARecordListedTwice",
     {{"GameDataSources.xml", "<Turret ", "<Plane name=\"GER_Me109\"/><Turret "}},
     0,
     {{"GameDataSources.xml", "<Plane name=\"GER_Me109\"/><Turret ",
       "Plane name: \"GER_Me109\" is listed at line 23 too; this later entry is the one built (warning)"}}},
    {"TwoBuildingsOfOneType",
     {{"GameDataSources.xml", "type=\"Bunker\"", "type=\"Hangar\""}},
     1,
     {{"GameDataSources.xml", "Bunker.xml",
       "Building type: \"Hangar\" is the type of the Building at line 9 too; the scenes could not tell the two "
       "apart"}}},
    // Types alike in the characters a record keeps: each is too long to keep, so neither is cut
    // into the other.
    {"TwoCarriageTypesAlikeInTheirKeptCharacters",
     {{"GameDataSources.xml", "type=\"EZ_CARRIEGE2\"", "type=\"EZ_CARRIEGEFFFFFFA\""},
      {"GameDataSources.xml", "type=\"EZ_CARRIEGE3\"", "type=\"EZ_CARRIEGEFFFFFFB\""}},
     1,
     {{"GameDataSources.xml", "EZ_CARRIEGEFFFFFFA",
       "TrainCarriage type: \"EZ_CARRIEGEFFFFFFA\" is 18 characters long, more than the 16 a type name keeps; the "
       "record is left out"},
      {"GameDataSources.xml", "EZ_CARRIEGEFFFFFFB",
       "TrainCarriage type: \"EZ_CARRIEGEFFFFFFB\" is 18 characters long, more than the 16 a type name keeps; the "
       "record is left out"}}},
    {"AMisspeltListEntry",
     {{"GameDataSources.xml", "<Building file=\"XML/Objects/Bunker.xml\"", "<Buildng file=\"XML/Objects/Bunker.xml\""}},
     1,
     {{"GameDataSources.xml", "<Buildng ",
       "Buildng: no such element in <GameDataSources>; did you mean <Building>? (the game reads Building, Ship, "
       "Vehicle, AirVehicle, TrainCarriage, Plane, Turret, AISkill, Terrain, Scene, NamedSkill there)"}}},
    // Two entries share a file: it is read twice, and its fault said once.
    {"AFaultInAFileTwoEntriesRead",
     {{"GameDataSources.xml", "XML/Objects/Bunker.xml", "XML/Objects/Hangar.xml"},
      {"Objects/Hangar.xml", "InitialHitPoints=\"", "InitialHitPoints=\"lots"}},
     1,
     {{"Objects/Hangar.xml", "lots", "SIObjectDesc InitialHitPoints: \"lots400\" is not a number; using 0"},
      {"Objects/Bunker.xml", nullptr, UNREAD_FILE}}},
    {"AnUnknownNameAmongFew",
     {{"GameDataSources.xml", "<AISkill name=\"Ace\"/>", "<AISkill name=\"Expert\"/>"}},
     1,
     {{"GameDataSources.xml", "Expert",
       "AISkill name: \"Expert\" is no AI skill level of the game (the names are Very_Easy, Easy, Normal, Hard, Ace)"},
      {"AISkillConfig/Ace.xml", nullptr, UNREAD_FILE}}},
    {"AnUnknownNameAmongMany",
     {{"GameDataSources.xml", "name=\"ENG_Spitfire\"", "name=\"ENG_Spitfyre\""}},
     1,
     {{"GameDataSources.xml", "ENG_Spitfyre",
       "Plane name: \"ENG_Spitfyre\" is no aircraft of the game; did you mean ENG_Spitfire, ENG_SpitfireDES, "
       "ENG_SpitfireNIG? (all 130 names are in Game/GlobalData/GameDataTables.cpp)"},
      {"PlaneConfig/ENG_Spitfire.xml", nullptr, UNREAD_FILE}}},
    {"AnUnknownTrainPartType",
     {{"TerrainConfig/Britain_MS_01.xml", "erst_wagen_typ=\"EZ_ENGINE\"", "erst_wagen_typ=\"EZ_ENGIN\""}},
     1,
     {{"TerrainConfig/Britain_MS_01.xml", "EZ_ENGIN\"",
       "Zug erst_wagen_typ: \"EZ_ENGIN\" is no train part type (EZ_ENGINE, EZ_CARRIEGE1, EZ_CARRIEGE2, "
       "EZ_CARRIEGE3, EZ_CARRIEGE_FLAK); this Zug is left out"}}},
    // Values the game cannot use: each fails the build at its file and line.
    {"AVehicleWithNegativeHitPoints",
     {{"Objects/Truck.xml", "InitialHitPoints=\"120\"", "InitialHitPoints=\"-120\""}},
     1,
     {{"Objects/Truck.xml", "-120", "SIObjectDesc InitialHitPoints: -120 is negative; using 50, the default of a "
                                    "description"}}},
    {"AVehicleWithoutItsModel",
     {{"Objects/Truck.xml", "<Model file=\"Models\\Vehicles\\GER_Truck.model\"/>", ""}},
     1,
     {{"Objects/Truck.xml", "<VehicleConfig>",
       "VehicleConfig: no <Model> names a file: the vehicle has no body in the game"}}},
    {"ASurvivalWaveOfNoAircraft",
     {{"QuickPlaySurvivalWaves.xml", "plane_type=\"8\"", "plane_type=\"999\""}},
     1,
     {{"QuickPlaySurvivalWaves.xml", "999",
       "Wave plane_type: 999 is no aircraft of the game (0 to 129); the wave will place no plane"}}},
    {"ASurvivalWaveOfANegativeCount",
     {{"QuickPlaySurvivalWaves.xml", "plane_count=\"4\"", "plane_count=\"-4\""}},
     1,
     {{"QuickPlaySurvivalWaves.xml", "-4", "Wave plane_count: -4 is negative; the wave will place no plane"}}},
    {"ASurvivalMissionShortOfWaves",
     {{"QuickPlaySurvivalWaves.xml", "<Wave index=\"2\" plane_type=\"3\" plane_count=\"6\"/>", ""}},
     1,
     {{"QuickPlaySurvivalWaves.xml", "QP_Dover", "Mission: wave 2 of the 3 is missing; it will place no plane"}}},
    {"ACloudLayerOfTwoBillionClouds",
     {{"TerrainConfig/Britain_MS_01.xml", "Count=\"120\"", "Count=\"2000000000\""}},
     1,
     {{"TerrainConfig/Britain_MS_01.xml", "2000000000",
       "Cloud Count: 2000000000 is above the largest layer of 20000 clouds; the game leaves this cloud layer "
       "empty"}}},
    {"AnUnknownCloudType",
     {{"TerrainConfig/Britain_MS_01.xml", "Type=\"cumulus\"", "Type=\"cirrus\""}},
     1,
     {{"TerrainConfig/Britain_MS_01.xml", "cirrus",
       "Cloud Type: \"cirrus\" is no cloud type (cumulus, fog or fog_over_terrain); the game leaves this cloud "
       "layer empty"}}},
    {"ACumulusLayerWhoseAdditionalCloudsHaveNoGroup",
     {{"TerrainConfig/Britain_MS_01.xml", "CloudsInGroupMin=\"3\"", "CloudsInGroupMin=\"8\""}},
     1,
     {{"TerrainConfig/Britain_MS_01.xml", "Type=\"cumulus\"",
       "Cloud: AdditionalCloud an additional cloud places a group, and there are none (CloudsInGroupMax 7 is below "
       "CloudsInGroupMin 8); the game leaves this cloud layer empty"}}},
    {"ASourceFileNoListNames",
     {{"Objects/Tank.xml", nullptr, "<?xml version=\"1.0\"?>\n<VehicleConfig/>\n"}},
     1,
     {{"Objects/Tank.xml", nullptr, UNREAD_FILE}}},
    {"AListedFileThatIsNotThere",
     {{"Objects/Truck.xml", "<", nullptr}},
     1,
     {{"GameDataSources.xml", "Truck.xml",
       "Vehicle file: XML/Objects/Truck.xml is not in the data; the record is left out"}}},
    {"TheTuningDeleted",
     {{"PhysicData.xml", "<", nullptr}},
     1,
     {{"PhysicData.xml", nullptr, "missing: the game data needs it for the physics and gameplay tuning"}}},
    {"AFileThatIsNotWellFormed",
     {{"Objects/LST.xml", "<Draft value=\"2.5\"/>", "<Draft value=\"2.5\">"}},
     1,
     {{"Objects/LST.xml", "</VehicleConfig>",
       "not well-formed: Error reading end tag. (column 1); the document is refused"}}},
    {"NoListOfSources",
     {{"GameDataSources.xml", "<", nullptr}},
     1,
     {{"GameDataSources.xml", nullptr,
       "missing: this file lists the records of the game data, and nothing is built without it (is the folder "
       "given the data folder, Data/?)"}}},
};

// GoogleTest makes a new fixture for each case, so each one breaks a folder of its own and no
// change reaches the next case.
class BrokenSourcesTest : public ::testing::TestWithParam<SBrokenSourcesCase>
{
protected:
    // The copy of the sample sources as <root>/Data/XML.
    fs::path XmlFolder() const { return m_Root.Path() / "Data" / "XML"; }

    // A failed ASSERT here leaves only this method; the case is then marked as failed, but its
    // body goes on.
    void Apply(const SBreak& change)
    {
        const fs::path path = XmlFolder() / change.m_szFile;
        // Tested before m_szFind, since a deletion carries a filler there.
        if (!change.m_szReplace)
        {
            // remove returns false for a file that is not there, which catches a case naming a
            // sample that was renamed or dropped.
            ASSERT_TRUE(fs::remove(path)) << path;
            return;
        }
        if (!change.m_szFind)
        {
            // Also creates the file when the samples have none of that name, which is how a case
            // adds a source no list names.
            TestSupport::WriteText(path, change.m_szReplace);
            return;
        }
        std::string sText = ReadText(path);
        const size_t uAt = sText.find(change.m_szFind);
        // Without a match the case would test unchanged sources, and replace would throw for a
        // position past the end.
        ASSERT_NE(uAt, std::string::npos) << change.m_szFind << " in " << path;
        // The lengths may differ: the 8 characters of "<Engine " give way to the 7 of "<Engin ",
        // and the rest of the text moves up.
        sText.replace(uAt, std::strlen(change.m_szFind), change.m_szReplace);
        TestSupport::WriteText(path, sText);
    }

    // Reads the bytes unconverted, so line ends survive the rewrite. A file that cannot be read
    // gives an empty text, in which no search succeeds.
    static std::string ReadText(const fs::path& path)
    {
        const std::vector<uint8_t> vBytes = TestSupport::ReadBytes(path);
        return std::string(vBytes.begin(), vBytes.end());
    }

    // The line the finding names: "Data/XML/<file>[:<line>]: <text>".
    std::string LineOf(const SFinding& finding) const
    {
        // "Data" is the folder argument given to the builder, which starts its messages with it.
        std::string sLine = std::string("Data/XML/") + finding.m_szFile;
        // Without a text to look for, the line number is left out, as for a missing file:
        // "Data/XML/PhysicData.xml: missing: ...".
        if (finding.m_szLineOf)
        {
            const std::string sText = ReadText(XmlFolder() / finding.m_szFile);
            const size_t uAt = sText.find(finding.m_szLineOf);
            EXPECT_NE(uAt, std::string::npos) << finding.m_szLineOf;
            sLine += ":" + std::to_string(1 + std::count(sText.begin(), sText.begin() + static_cast<long>(uAt), '\n'));
        }
        return sLine + ": " + finding.m_sText;
    }

    // Serves as the builder's working folder too, so the file it writes is removed along with the
    // copy.
    TestSupport::CTemporaryFolder m_Root{"broken-sources"};
};

TEST_P(BrokenSourcesTest, EachMistakeIsOneLineWithItsFileAndLine)
{
    const SBrokenSourcesCase& c = GetParam();
    // Needed before the copy, which would create only the last folder of the target path, not Data
    // above it.
    fs::create_directories(XmlFolder());
    fs::copy(fs::path(SKARROW_SOURCE_DIR) / "Data" / "XML", XmlFolder(), fs::copy_options::recursive);
    for (const SBreak& change : c.m_vBreaks)
        Apply(change);
    // Both arguments are relative and resolve in m_Root, which gives the messages their short
    // paths and keeps the output out of the source tree.
    const TestSupport::SProgramRun run = TestSupport::RunProgram(BUILDER, {"Data", "GlobalData_WIN32.bin"}, m_Root.String());
    // Stops the case here, because the checks below depend on the code. A builder that did not
    // start gives -1, which no case expects.
    ASSERT_EQ(run.m_iExitCode, c.m_iExitCode) << run.m_sErrors;
    EXPECT_EQ(run.m_sOutput, "");

    std::vector<std::string> vLines = TestSupport::LinesOf(run.m_sErrors);
    const bool bWritten = fs::exists(m_Root.Path() / "GlobalData_WIN32.bin");
    if (c.m_iExitCode == 0)
        EXPECT_TRUE(bWritten);
    else
    {
        EXPECT_FALSE(bWritten) << "a fault leaves the game-data file unwritten";
        // back() below needs at least one line.
        ASSERT_FALSE(vLines.empty());
        // Warnings are left out of the builder's count. For the unknown skill "Expert" there are
        // two findings without "(warning)", so the summary has to say 2 fault(s).
        const int iFaults = static_cast<int>(std::count_if(c.m_vFindings.begin(), c.m_vFindings.end(), [](const SFinding& f) {
            return f.m_sText.find("(warning)") == std::string::npos;
        }));
        // Checked before the sorting below, which would lose that the summary comes last.
        EXPECT_EQ(vLines.back(), "GameDataBuilder: " + std::to_string(iFaults) +
                                     " fault(s) in the sources; GlobalData_WIN32.bin is not written");
        // Taken off so that the remaining lines match the findings one to one.
        vLines.pop_back();
    }
    std::vector<std::string> vExpected;
    for (const SFinding& finding : c.m_vFindings)
        vExpected.push_back(LineOf(finding));
    // The order in which the builder prints its findings is not part of the test.
    std::sort(vExpected.begin(), vExpected.end());
    std::sort(vLines.begin(), vLines.end());
    // Comparing whole lists also catches a finding printed twice or one the case does not expect.
    EXPECT_EQ(vLines, vExpected);
}

// The names read like
// GameDataBuilder/BrokenSourcesTest.EachMistakeIsOneLineWithItsFileAndLine/AMisspeltElement, so a
// single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(GameDataBuilder, BrokenSourcesTest, ::testing::ValuesIn(BROKEN_SOURCES_CASES),
                         [](const ::testing::TestParamInfo<SBrokenSourcesCase>& info) { return info.param.m_szName; });

// Unlike the case with a deleted list, the folder given holds no XML folder at all. The message
// starts with "Empty/XML/", which shows that the path follows the argument.
TEST(GameDataBuilder, AFolderWithoutSourcesBuildsNothing)
{
    const TestSupport::CTemporaryFolder root("no-sources");
    fs::create_directories(root.Path() / "Empty");
    const TestSupport::SProgramRun run =
        TestSupport::RunProgram(BUILDER, {"Empty", "GlobalData_WIN32.bin"}, root.String());
    EXPECT_EQ(run.m_iExitCode, 1);
    // Not sorted here: the finding has to come first and the summary after it.
    EXPECT_EQ(TestSupport::LinesOf(run.m_sErrors),
              std::vector<std::string>({"Empty/XML/GameDataSources.xml: missing: this file lists the records of the "
                                        "game data, and nothing is built without it (is the folder given the data "
                                        "folder, Data/?)",
                                        "GameDataBuilder: 1 fault(s) in the sources; GlobalData_WIN32.bin is not "
                                        "written"}));
    EXPECT_FALSE(fs::exists(root.Path() / "GlobalData_WIN32.bin"));
}

// A fault leaves the file of the last good build as it was.
TEST(GameDataBuilder, AFaultKeepsTheFileOfTheLastGoodBuild)
{
    const TestSupport::CTemporaryFolder root("keeps-file");
    fs::create_directories(root.Path() / "Data" / "XML");
    fs::copy(fs::path(SKARROW_SOURCE_DIR) / "Data" / "XML", root.Path() / "Data" / "XML", fs::copy_options::recursive);
    // This first run has to succeed, or there would be no good file to keep.
    ASSERT_EQ(TestSupport::RunProgram(BUILDER, {"Data", "Out.bin"}, root.String()).m_iExitCode, 0);
    const std::vector<uint8_t> vGood = TestSupport::ReadBytes(root.Path() / "Out.bin");
    // ReadBytes returns nothing for an unreadable file, so without this check two missing files
    // would compare as equal at the end.
    ASSERT_FALSE(vGood.empty());
    // The fault for the second run, which is given the same output name as the first.
    fs::remove(root.Path() / "Data" / "XML" / "MedalData.xml");
    EXPECT_EQ(TestSupport::RunProgram(BUILDER, {"Data", "Out.bin"}, root.String()).m_iExitCode, 1);
    // Compares the content, so a file that was deleted, cut short or partly rewritten fails too.
    EXPECT_EQ(TestSupport::ReadBytes(root.Path() / "Out.bin"), vGood);
}
} // namespace
