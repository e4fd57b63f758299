/*
 * Checks how CConfigData turns Config.xml into settings, what it reports on the way and what
 * happens when the file cannot be read. Tables pair a file text with the settings and reports it
 * must give; a test writes the text into a temporary folder, constructs the configuration on that
 * folder and compares. A well-formed file, however incomplete, leaves defaults in the gaps, while
 * an unreadable one starts the launcher and asks for the process to end. Interceptors record both
 * requests in the fixture. Reports are captured from before the construction where the reading
 * itself is checked, because the constructor reads the file.
 */
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"

#include "Platform/Steam/SteamApi.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/ProcessTestAccess.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using KB = CConfigData::EKeyBinding;

// What a configuration should hold after reading; starts as the defaults.
struct SExpected
{
    // These initial values are compared with the getters when a file leaves settings out, so they
    // have to change together with the defaults of CConfigData.
    int32_t m_iWidth = 800;
    int32_t m_iHeight = 600;
    int32_t m_iAdapterIndex = 0;
    bool m_bVSync = false;
    bool m_bWindowed = false;
    int32_t m_iQualityLevel = 1;
    int32_t m_iSpeakerMode = 0;
    std::string m_sLanguage;
    int32_t m_aControllerTypes[2] = {0, 0};
    // First index is the player (0 for Player1 in the XML), second the EKeyBinding value, not the
    // position of the attribute in the file. 0 means not bound.
    uint8_t m_aBindings[2][CConfigData::KEY_BINDINGS_COUNT] = {};
};

// One well-formed file with its outcome. Such a file must leave the configuration initialized,
// even if most of its elements are missing.
struct SConfigCase
{
    const char* m_szName;
    const char* m_szXml;
    SExpected m_Expected;
    // Texts that must appear in the reports (missing elements, bad numbers).
    std::vector<std::string> m_vReports;
    // How many reports there are, one a setting; -1: not counted.
    int m_iReportCount;
};

// Apart from windowed, the values here differ from the defaults, so a setting that is not read
// shows up. Bindings count up in attribute order, 1 to 21 for Player1 and 101 to 121 for Player2,
// so that two swapped actions or swapped players are noticed as well.
const char* const COMPLETE_XML = R"(<?xml version="1.0"?>
<Config>
  <Display>
    <Resolution x="1920" y="1080" deviceIndex="1" vsync="true" windowed="false" />
    <Quality lod="2" />
  </Display>
  <Audio><Speakers mode="5" /></Audio>
  <Language lang="German" />
  <Controls>
    <Player1>
      <Device controllerType="1" />
      <Bindings PitchUp="1" PitchDown="2" RollLeft="3" RollRight="4" SteerLeft="5" SteerRight="6"
                ThrottleUp="7" ThrottleDown="8" PrimaryFire="9" SecondaryFire="10" Boost="11"
                LandingGear="12" ChangeWeapon="13" AceMode="14" SwitchTarget="15" TargetCamera="16"
                OrderAttackMyTarget="17" OrderAttackAnyTarget="18" OrderFollowMe="19" OrderProtectMe="20"
                ToggleCamera="21" />
    </Player1>
    <Player2>
      <Device controllerType="2" />
      <Bindings PitchUp="101" PitchDown="102" RollLeft="103" RollRight="104" SteerLeft="105" SteerRight="106"
                ThrottleUp="107" ThrottleDown="108" PrimaryFire="109" SecondaryFire="110" Boost="111"
                LandingGear="112" ChangeWeapon="113" AceMode="114" SwitchTarget="115" TargetCamera="116"
                OrderAttackMyTarget="117" OrderAttackAnyTarget="118" OrderFollowMe="119" OrderProtectMe="120"
                ToggleCamera="121" />
    </Player2>
  </Controls>
</Config>
)";

// Windowed is left alone because the file says false, which is the default too.
SExpected CompleteExpected()
{
    SExpected e;
    e.m_iWidth = 1920;
    e.m_iHeight = 1080;
    e.m_iAdapterIndex = 1;
    e.m_bVSync = true;
    e.m_iQualityLevel = 2;
    e.m_iSpeakerMode = 5;
    e.m_sLanguage = "German";
    e.m_aControllerTypes[0] = 1;
    e.m_aControllerTypes[1] = 2;
    // Values were given in read order 1..21; this is where each one is stored.
    const KB aReadOrder[CConfigData::KEY_BINDINGS_COUNT] = {
        KB::KEY_PITCH_UP,       KB::KEY_PITCH_DOWN,        KB::KEY_ROLL_LEFT,
        KB::KEY_ROLL_RIGHT,     KB::KEY_STEER_LEFT,        KB::KEY_STEER_RIGHT,
        KB::KEY_THROTTLE_UP,    KB::KEY_THROTTLE_DOWN,     KB::KEY_PRIMARY_FIRE,
        KB::KEY_SECONDARY_FIRE, KB::KEY_BOOST,             KB::KEY_LANDING_GEAR,
        KB::KEY_CHANGE_WEAPON,  KB::KEY_ACE_MODE,          KB::KEY_SWITCH_TARGET,
        KB::KEY_TARGET_CAMERA,  KB::KEY_ORDER_ATTACK_MY_TARGET, KB::KEY_ORDER_ATTACK_ANY_TARGET,
        KB::KEY_ORDER_FOLLOW_ME, KB::KEY_ORDER_PROTECT_ME, KB::KEY_TOGGLE_CAMERA};
    // Example: i = 10 is KEY_BOOST, the eleventh attribute, which gives 11 for the first player
    // and 111 for the second.
    for (int i = 0; i < CConfigData::KEY_BINDINGS_COUNT; ++i)
    {
        e.m_aBindings[0][aReadOrder[i]] = static_cast<uint8_t>(i + 1);
        e.m_aBindings[1][aReadOrder[i]] = static_cast<uint8_t>(101 + i);
    }
    return e;
}

// The file for this one spells out the default size, adapter, quality and speaker mode, so just
// the two settings below differ from a fresh SExpected.
SExpected Windowed800x600()
{
    SExpected e;
    e.m_bWindowed = true;
    e.m_sLanguage = "English";
    return e;
}

SExpected ValueRulesExpected()
{
    SExpected e;
    e.m_iWidth = 12;        // "12abc": the digits before the first other character
    e.m_iHeight = 7;        // " +7": white space and sign accepted
    e.m_iAdapterIndex = 0;  // "abc": not a number, default
    e.m_bVSync = false;     // "TRUE": only a lower-case t counts
    e.m_bWindowed = true;   // "t"
    e.m_iQualityLevel = 1;  // "99999999999": out of range, default
    // The number is kept as written. The report says the sound card's own mode is used, but the
    // getter still returns -3.
    e.m_iSpeakerMode = -3;
    e.m_sLanguage = "polski";
    e.m_aBindings[0][KB::KEY_PITCH_UP] = 72;     // 328 keeps its low 8 bits
    e.m_aBindings[0][KB::KEY_ROLL_LEFT] = 255;   // -1
    e.m_aBindings[0][KB::KEY_TOGGLE_CAMERA] = 0; // 256
    // Player2 has this attribute and no bindings; Player1's Device has no attribute and stays at
    // 0.
    e.m_aControllerTypes[1] = 2;
    return e;
}

// The adapter index " 0 " and lod "1" equal the defaults, and vsync "yes" and windowed "True" both
// read as false, so none of these four is set here.
SExpected ReadOtherwiseExpected()
{
    SExpected e;
    // From "1024x768": reading stops at the x, and the 768 does not reach the height, which comes
    // from "7,68" as 7.
    e.m_iWidth = 1024;
    e.m_iHeight = 7;
    e.m_iSpeakerMode = 9;
    e.m_sLanguage = "English";
    // Written in storage order with plain indices, so this table also pins the numeric values of
    // EKeyBinding; CompleteExpected goes by name and would not notice a renumbering. Example:
    // RollLeft="65" is at index 0, and PitchUp="300" is at index 2 as 300 - 256 = 44.
    const uint8_t aFirst[CConfigData::KEY_BINDINGS_COUNT] = {65, 68, 44, 83, 81, 69, 82, 70, 66, 90, 74,
                                                             75, 76, 84, 89, 71, 49, 50, 51, 52, 67};
    for (int i = 0; i < CConfigData::KEY_BINDINGS_COUNT; ++i)
        e.m_aBindings[0][i] = aFirst[i];
    // Player2's file values are the attribute positions 1 to 20, so an entry tells which attribute
    // lands there: LandingGear="12" is at index 15. The last entry is 0 because ToggleCamera is
    // left out.
    const uint8_t aSecond[CConfigData::KEY_BINDINGS_COUNT] = {3, 4, 1, 2, 5, 6, 7, 8, 11, 14, 9,
                                                              10, 13, 15, 16, 12, 17, 18, 19, 20, 0};
    for (int i = 0; i < CConfigData::KEY_BINDINGS_COUNT; ++i)
        e.m_aBindings[1][i] = aSecond[i];
    return e;
}

// Quality, Audio, Language and Player2 are absent from the file and keep their defaults, as do the
// three Resolution attributes it does not give.
SExpected MissingElementsExpected()
{
    SExpected e;
    e.m_iWidth = 640;
    e.m_iHeight = 480;
    e.m_aControllerTypes[0] = 1;
    e.m_aBindings[0][KB::KEY_BOOST] = 66;
    return e;
}

// A missing binding attribute is reported, but other missing attributes silently take their
// default: AllElementsNoAttributes expects 2 * 21 = 42 reports, all of them for bindings. In
// ReadOtherwiseThanWritten the seven texts are the complete set, so " 0 " with its spaces must
// pass without a report. With a different root element nothing below it is read: the width stays
// 800, not 640, and one report covers it.
const SConfigCase CONFIG_CASES[] = {
    {"Complete", COMPLETE_XML, CompleteExpected(), {}, 0},
    {"Windowed800x600",
     R"(<Config><Display><Resolution x="800" y="600" deviceIndex="0" vsync="false" windowed="true"/>
        <Quality lod="1"/></Display><Audio><Speakers mode="0"/></Audio><Language lang="English"/>
        <Controls><Player1><Device controllerType="0"/><Bindings/></Player1>
        <Player2><Device controllerType="0"/><Bindings/></Player2></Controls></Config>)",
     Windowed800x600(),
     // Each binding that is missing is not bound, and said so.
     {"Config/Controls/Player1/Bindings PitchUp is missing; the action is not bound to a key (0)",
      "Config/Controls/Player2/Bindings ToggleCamera is missing"},
     2 * CConfigData::KEY_BINDINGS_COUNT},
    {"AllElementsNoAttributes",
     R"(<Config><Display><Resolution/><Quality/></Display><Audio><Speakers/></Audio><Language/>
        <Controls><Player1><Device/><Bindings/></Player1><Player2><Device/><Bindings/></Player2></Controls>
        </Config>)",
     SExpected(),
     {"Config/Controls/Player1/Bindings RollLeft is missing"},
     2 * CConfigData::KEY_BINDINGS_COUNT},
    {"ValueRules",
     R"(<Config><Display><Resolution x="12abc" y=" +7" deviceIndex="abc" vsync="TRUE" windowed="t"/>
        <Quality lod="99999999999"/></Display><Audio><Speakers mode="-3"/></Audio><Language lang="polski"/>
        <Controls><Player1><Device/><Bindings PitchUp="328" RollLeft="-1" ToggleCamera="256"/></Player1>
        <Player2><Device controllerType="2"/><Bindings/></Player2></Controls></Config>)",
     ValueRulesExpected(),
     {"deviceIndex=\"abc\" is not a number", "lod=\"99999999999\" is out of range",
      "Resolution x=\"12abc\": the text after the number is not read; using 12",
      "Resolution vsync=\"TRUE\" is neither \"true\" nor \"false\"; read as false",
      "Resolution windowed=\"t\" is neither \"true\" nor \"false\"; read as true",
      "Speakers mode=\"-3\" is none of 0 (the sound card's own) to 8; the sound card's own speaker mode is used",
      "Config/Controls/Player1/Bindings PitchUp=\"328\" is no key code (0 to 255); its low 8 bits are used: 72",
      "Config/Controls/Player1/Bindings RollLeft=\"-1\" is no key code (0 to 255); its low 8 bits are used: 255",
      "Config/Controls/Player1/Bindings ToggleCamera=\"256\" is no key code (0 to 255); its low 8 bits are used: 0"},
     -1},
    // The launcher's reader takes the digits before anything else and a t for true; each value
    // read otherwise than it is written is said once.
    {"ReadOtherwiseThanWritten",
     R"(<Config><Display><Resolution x="1024x768" y="7,68" deviceIndex=" 0 " vsync="yes" windowed="True"/>
        <Quality lod="1"/></Display><Audio><Speakers mode="9"/></Audio><Language lang="English"/>
        <Controls><Player1><Device/><Bindings PitchUp="300" PitchDown="83" RollLeft="65" RollRight="68"
        SteerLeft="81" SteerRight="69" ThrottleUp="82" ThrottleDown="70" PrimaryFire="74" SecondaryFire="75"
        Boost="66" LandingGear="71" ChangeWeapon="76" AceMode="90" SwitchTarget="84" TargetCamera="89"
        OrderAttackMyTarget="49" OrderAttackAnyTarget="50" OrderFollowMe="51" OrderProtectMe="52"
        ToggleCamera="67"/></Player1>
        <Player2><Device/><Bindings PitchUp="1" PitchDown="2" RollLeft="3" RollRight="4" SteerLeft="5"
        SteerRight="6" ThrottleUp="7" ThrottleDown="8" PrimaryFire="9" SecondaryFire="10" Boost="11"
        LandingGear="12" ChangeWeapon="13" AceMode="14" SwitchTarget="15" TargetCamera="16" OrderAttackMyTarget="17"
        OrderAttackAnyTarget="18" OrderFollowMe="19" OrderProtectMe="20"/></Player2></Controls></Config>)",
     ReadOtherwiseExpected(),
     {"Resolution x=\"1024x768\": the text after the number is not read; using 1024",
      "Resolution y=\"7,68\": the text after the number is not read; using 7",
      "Resolution vsync=\"yes\" is neither \"true\" nor \"false\"; read as false",
      "Resolution windowed=\"True\" is neither \"true\" nor \"false\"; read as false",
      "Speakers mode=\"9\" is none of 0 (the sound card's own) to 8",
      "Config/Controls/Player1/Bindings PitchUp=\"300\" is no key code (0 to 255); its low 8 bits are used: 44",
      "Config/Controls/Player2/Bindings ToggleCamera is missing; the action is not bound to a key (0)"},
     7},
    {"MissingElements",
     R"(<Config><Display><Resolution x="640" y="480"/></Display>
        <Controls><Player1><Device controllerType="1"/><Bindings Boost="66"/></Player1></Controls></Config>)",
     MissingElementsExpected(),
     {"Config/Display/Quality", "Config/Audio", "Config/Language", "Config/Controls/Player2"},
     -1},
    {"OtherRootElement", R"(<Settings><Display><Resolution x="640"/></Display></Settings>)", SExpected(),
     {"element Config is missing"}, 1},
};

// A fresh working folder per test; the end of the process and the start of the launcher
// are intercepted and recorded.
class CConfigDataTest : public ::testing::Test
{
protected:
    // Without this hook an unreadable file would end the test program itself. With it the
    // constructor returns, and the test can look at the object and at the recorded end.
    void SetUp() override
    {
        SetProcessEndInterceptor([this](UINT uExitCode, const std::string& sMessage) {
            m_vEnds.push_back({uExitCode, sMessage});
        });
    }
    // The hooks capture the fixture, which is destroyed after this, so they must not outlive the
    // test. The start hook is cleared here too, though a test installs it by itself when it needs
    // one.
    void TearDown() override
    {
        SetProcessEndInterceptor(nullptr);
        SetProcessStartInterceptor(nullptr);
    }

    // Creates the parent folders first, so a launcher can be written without making its folder.
    // Binary mode keeps the bytes as given, which matters for the size limit. The stream is a
    // temporary and closes at the end of the statement, so the text is on disk before a
    // configuration reads it.
    void WriteFile(const fs::path& path, const std::string& sText)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << sText;
    }
    void WriteConfig(const std::string& sXml) { WriteFile(m_Folder / "Config.xml", sXml); }
    fs::path LauncherFolder() const { return m_Folder / "Launcher"; }
    // Where CConfigData is expected to look for the launcher, relative to the folder it was given.
    fs::path LauncherPath() const { return LauncherFolder() / "Skarrow_Launcher.exe"; }
    // Records launcher starts instead of running anything.
    void InterceptStarts()
    {
        // Returning true makes the start count as successful, so the recorded end carries exit
        // code 0. This is not part of SetUp because some tests need a real start or one that
        // really fails.
        SetProcessStartInterceptor([this](const SProcessStart& start, std::string*) {
            m_vStarts.push_back(start);
            return true;
        });
    }

    struct SEnd
    {
        UINT m_uExitCode;
        std::string m_sMessage;
    };

    TestSupport::CTemporaryFolder m_Folder{"config"};
    // One entry for each request to end the process, in order; empty means the configuration was
    // accepted.
    std::vector<SEnd> m_vEnds;
    // Stays empty unless the test calls InterceptStarts.
    std::vector<SProcessStart> m_vStarts;
};

// Uses EXPECT throughout, so one wrong setting does not hide the others; the trace adds the case
// name to each failure.
void ExpectSettings(const CConfigData& config, const SExpected& e, const char* szCase)
{
    SCOPED_TRACE(szCase);
    EXPECT_TRUE(config.IsInitialized());
    EXPECT_EQ(config.GetWidth(), e.m_iWidth);
    EXPECT_EQ(config.GetHeight(), e.m_iHeight);
    EXPECT_EQ(config.GetAdapterIndex(), e.m_iAdapterIndex);
    EXPECT_EQ(config.GetVSync(), e.m_bVSync);
    EXPECT_EQ(config.IsWindowed(), e.m_bWindowed);
    EXPECT_EQ(config.GetQualityLevel(), e.m_iQualityLevel);
    EXPECT_EQ(config.GetSpeakerMode(), e.m_iSpeakerMode);
    EXPECT_EQ(config.GetLanguage().GetStdString(), e.m_sLanguage);
    // SExpected holds two players, so its arrays have to grow if PLAYERS_COUNT does.
    for (int iPlayer = 0; iPlayer < CConfigData::PLAYERS_COUNT; ++iPlayer)
    {
        EXPECT_EQ(config.GetControllerType(iPlayer), e.m_aControllerTypes[iPlayer]) << "player " << iPlayer;
        for (int i = 0; i < CConfigData::KEY_BINDINGS_COUNT; ++i)
            EXPECT_EQ(config.GetKeyBinding(iPlayer, i), e.m_aBindings[iPlayer][i])
                << "player " << iPlayer << " binding " << i;
    }
}
} // namespace

TEST_F(CConfigDataTest, ReadsEachWellFormedFileWithItsDefaults)
{
    // The cases share one folder, and each overwrites the Config.xml of the one before. A new
    // CConfigData per case makes sure no setting is carried over.
    for (const SConfigCase& c : CONFIG_CASES)
    {
        WriteConfig(c.m_szXml);
        // Must exist before the configuration, or the reports of the constructor would be missed.
        CReportCapture reports;
        CConfigData config(m_Folder.String());
        ExpectSettings(config, c.m_Expected, c.m_szName);
        for (const std::string& sReport : c.m_vReports)
            EXPECT_TRUE(reports.Contains(sReport)) << c.m_szName << ": no report of " << sReport;
        // The count is taken after the getters have run, so it also fails if reading a valid
        // setting makes a report. The first message is printed to show what was unexpected.
        if (c.m_iReportCount >= 0)
        {
            EXPECT_EQ(reports.Count(), static_cast<size_t>(c.m_iReportCount))
                << c.m_szName << ": " << (reports.Count() ? reports.Reports()[0].m_sMessage : "");
        }
    }
    // Gaps and odd values are no reason to go to the launcher.
    EXPECT_TRUE(m_vEnds.empty());
}

TEST_F(CConfigDataTest, MissingElementIsReportedOnceWithItsChildren)
{
    // Without Controls neither player nor their Device and Bindings are looked for again.
    WriteConfig(R"(<Config><Display><Resolution/><Quality/></Display><Audio><Speakers/></Audio><Language/></Config>)");
    CReportCapture reports;
    CConfigData config(m_Folder.String());
    EXPECT_TRUE(config.IsInitialized());
    // One report stands for the whole Controls branch; the 42 missing bindings beneath it are not
    // listed.
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_TRUE(reports.Contains("Config/Controls is missing"));
    EXPECT_EQ(config.GetControllerType(1), 0);
}

TEST_F(CConfigDataTest, SampleConfigurationIsCompleteAndWindowed)
{
    // Reads the configuration in the source tree, not one from the temporary folder, so editing
    // that file can break this test. No reports means that no binding is missing and no value is
    // read otherwise than written.
    CReportCapture reports;
    CConfigData config(SKARROW_SOURCE_DIR "/Data");
    EXPECT_TRUE(config.IsInitialized());
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_TRUE(config.IsWindowed());
    EXPECT_EQ(config.GetWidth(), 1024);
    EXPECT_EQ(config.GetHeight(), 768);
    // Every action of the first player needs a key. The second player's bindings may be 0, as long
    // as they are written in the file.
    for (int i = 0; i < CConfigData::KEY_BINDINGS_COUNT; ++i)
        EXPECT_NE(config.GetKeyBinding(0, i), 0) << "binding " << i;
}

namespace
{
// One way in which Config.xml cannot be read, with the text its report must contain.
struct SUnreadableCase
{
    const char* m_szName;
    bool m_bWrite; // false: no file
    // A std::string, unlike in SConfigCase, because two of the texts are put together at run time.
    std::string m_sXml;
    const char* m_szReport;
};

// GoogleTest finds this function through the parameter's namespace when it prints a case. Without
// it the parameter would be shown as raw bytes.
void PrintTo(const SUnreadableCase& c, std::ostream* pStream) { *pStream << c.m_szName; }

std::vector<SUnreadableCase> UnreadableCases()
{
    // Well-formed and small, but nested far deeper than any configuration.
    std::string sDeep = "<?xml version=\"1.0\"?>\n<Config>";
    // 5000 levels take 5000 * (3 + 4) = 35000 bytes of tags, below the limit of 65536, so it is
    // the depth that gets the file refused and not its size.
    for (int i = 0; i < 5000; ++i)
        sDeep += "<a>";
    for (int i = 0; i < 5000; ++i)
        sDeep += "</a>";
    sDeep += "</Config>";
    return {
        {"MissingFile", false, "", "cannot be opened"},
        {"BrokenXml", true, "<Config><Display><Resolution x=\"800\"></Display></Config>", "not well-formed"},
        {"EmptyFile", true, "", "not well-formed"},
        {"NotXml", true, "Display=1024x768", "not well-formed"},
        // Cut before its root element: TinyXML alone takes it for an empty configuration.
        {"CutBeforeTheRoot", true, "<?xml version=\"1.0\"?>\n<!-- written by the launcher -->\n", "no root element"},
        {"NestedTooDeep", true, sDeep, "elements nest deeper than"},
        // Well-formed, but far larger than any configuration: refused unread.
        {"LargerThanTheLimit", true, COMPLETE_XML + std::string(CConfigData::MAX_FILE_SIZE, ' '),
         "bytes are more than the 65536 this file may hold"},
    };
}

// Adds the case parameter to the fixture, so each case runs as a test with its own folder and
// empty records.
class CUnreadableConfigTest : public CConfigDataTest, public testing::WithParamInterface<SUnreadableCase>
{
};
} // namespace

// Whatever the reason, the outcome is the same: one launcher start without arguments, then one end
// with code 0. Only the report tells the cases apart.
TEST_P(CUnreadableConfigTest, StartsTheLauncherInItsFolderAndEnds)
{
    const SUnreadableCase& c = GetParam();
    WriteFile(LauncherPath(), "launcher");
    InterceptStarts();
    // MissingFile skips this, and the new folder then has no Config.xml.
    if (c.m_bWrite)
        WriteConfig(c.m_sXml);
    CReportCapture reports;
    CConfigData config(m_Folder.String());

    EXPECT_FALSE(config.IsInitialized());
    // ASSERT, because the lines below index the first entry.
    ASSERT_EQ(m_vStarts.size(), 1u);
    EXPECT_EQ(fs::path(m_vStarts[0].m_sPath), LauncherPath());
    EXPECT_EQ(fs::path(m_vStarts[0].m_sWorkingFolder), LauncherFolder());
    EXPECT_TRUE(m_vStarts[0].m_vArguments.empty());
    ASSERT_EQ(m_vEnds.size(), 1u);
    EXPECT_EQ(m_vEnds[0].m_uExitCode, 0u);
    EXPECT_NE(m_vEnds[0].m_sMessage.find("Config.xml could not be read"), std::string::npos);
    EXPECT_TRUE(reports.Contains("CConfigData::LoadXml"));
    EXPECT_TRUE(reports.Contains(c.m_szReport)) << "no report of " << c.m_szReport;
    // Asking for a setting now is reported, not answered silently.
    reports.Clear();
    // Nothing was ever read, so this is the default width.
    EXPECT_EQ(config.GetWidth(), 800);
    EXPECT_TRUE(reports.Contains("CConfigData: Requesting data before XML parsing"));
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Files, CUnreadableConfigTest, testing::ValuesIn(UnreadableCases()),
                         [](const testing::TestParamInfo<SUnreadableCase>& info) { return std::string(info.param.m_szName); });

// No Config.xml is written, so the constructor goes straight to the launcher.
TEST_F(CConfigDataTest, SteamIsShutDownBeforeTheLauncherStarts)
{
    SteamSettings::Set(SteamSettings());
    ASSERT_TRUE(SteamAPI_Init());
    WriteFile(LauncherPath(), "launcher");
    std::vector<bool> vSteamUpAtStart;
    // Notes the state of Steam at the moment of the start; checking after the constructor alone
    // could not tell which of the two came first.
    SetProcessStartInterceptor([&](const SProcessStart&, std::string*) {
        vSteamUpAtStart.push_back(SteamAPI_IsInitialized());
        return true;
    });
    CConfigData config(m_Folder.String());
    // Compares the whole vector, so it demands exactly one start as well as Steam being down by
    // then.
    EXPECT_EQ(vSteamUpAtStart, std::vector<bool>{false});
    EXPECT_FALSE(SteamAPI_IsInitialized());
    EXPECT_EQ(m_vEnds.size(), 1u);
}

TEST_F(CConfigDataTest, RelativeWorkingFolderGivesTheLauncherItsAbsolutePath)
{
    WriteFile(LauncherPath(), "launcher");
    InterceptStarts();
    // The current folder belongs to the whole process. It is put back before the first ASSERT,
    // since a failing ASSERT leaves the test and would let later tests run in the wrong folder.
    const fs::path previous = fs::current_path();
    fs::current_path(m_Folder.Path().parent_path());
    {
        // Just the folder's name, which resolves only from its parent. The launcher paths must
        // still come out absolute, as the comparisons below show.
        CConfigData config(m_Folder.Path().filename().string());
        EXPECT_FALSE(config.IsInitialized());
    }
    fs::current_path(previous);
    ASSERT_EQ(m_vStarts.size(), 1u);
    EXPECT_EQ(fs::path(m_vStarts[0].m_sPath), LauncherPath());
    EXPECT_EQ(fs::path(m_vStarts[0].m_sWorkingFolder), LauncherFolder());
    ASSERT_EQ(m_vEnds.size(), 1u);
    EXPECT_EQ(m_vEnds[0].m_uExitCode, 0u);
}

// No start hook is installed, so the starts are really attempted and fail.
TEST_F(CConfigDataTest, LauncherThatCannotStartEndsWithAnErrorCode)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bWriteLauncher;
        const char* m_szReason;
    };
    // The order matters: the second case writes the launcher file, and with both in one folder it
    // would no longer be missing for the first.
    const SCase aCases[] = {
        {"Missing", false, "is missing"},
        {"NotExecutable", true, "Permission denied"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        if (c.m_bWriteLauncher)
        {
            WriteFile(LauncherPath(), "not a program");
            // Leaves out the execute permission, so the system refuses to run the file.
            fs::permissions(LauncherPath(), fs::perms::owner_read | fs::perms::owner_write);
        }
        // Both cases use one fixture; without this the second would also see the end recorded by
        // the first.
        m_vEnds.clear();
        CReportCapture reports;
        CConfigData config(m_Folder.String());
        EXPECT_FALSE(config.IsInitialized());
        ASSERT_EQ(m_vEnds.size(), 1u);
        EXPECT_NE(m_vEnds[0].m_uExitCode, 0u);
        EXPECT_NE(m_vEnds[0].m_sMessage.find(c.m_szReason), std::string::npos) << m_vEnds[0].m_sMessage;
        EXPECT_TRUE(reports.Contains("Could not start the launcher"));
    }
}

TEST_F(CConfigDataTest, LauncherRunsInItsOwnFolder)
{
    // A launcher that leaves a mark in the folder it runs in.
    WriteFile(LauncherPath(), "#!/bin/sh\necho started > mark\n");
    // A newly written file is not executable. The script names its mark without a folder, so the
    // mark lands wherever the launcher runs.
    fs::permissions(LauncherPath(), fs::perms::owner_all);
    CConfigData config(m_Folder.String());
    ASSERT_EQ(m_vEnds.size(), 1u);
    EXPECT_EQ(m_vEnds[0].m_uExitCode, 0u);
    // The launcher runs on its own; wait (bounded) for its mark.
    const fs::path mark = LauncherFolder() / "mark";
    // 2500 waits of 2 ms, at least 5 seconds in total, before the mark is given up; normally the
    // loop stops as soon as the file exists.
    for (int i = 0; i < 2500 && !fs::exists(mark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(fs::exists(mark));
    // The mark must not be in the folder that holds Config.xml, which would mean the launcher ran
    // one level too high.
    EXPECT_FALSE(fs::exists(m_Folder / "mark"));
}

TEST_F(CConfigDataTest, ReloadTellsWhetherTheFileWasRead)
{
    WriteConfig(COMPLETE_XML);
    CConfigData config(m_Folder.String());
    ASSERT_TRUE(config.IsInitialized());

    fs::remove(m_Folder / "Config.xml");
    // Reload returns true when the read failed and false when it succeeded. Unlike the
    // constructor, a failed Reload does not ask for the process to end, as the last check shows.
    EXPECT_TRUE(config.Reload());
    EXPECT_FALSE(config.IsInitialized());
    // The settings read before are not thrown away by a failed read.
    {
        // The configuration counts as not initialized here, so a getter may report. This capture
        // ends with the block, before the one for the second Reload begins.
        CReportCapture reports;
        EXPECT_EQ(config.GetWidth(), 1920);
    }

    WriteConfig(R"(<Config><Display><Resolution x="1280"/></Display></Config>)");
    CReportCapture reports;
    EXPECT_FALSE(config.Reload());
    EXPECT_TRUE(config.IsInitialized());
    // A successful read replaces the old settings as a whole: what the new file leaves out goes
    // back to its default.
    EXPECT_EQ(config.GetWidth(), 1280);
    EXPECT_EQ(config.GetQualityLevel(), 1); // missing again: default, not the old 2
    EXPECT_TRUE(m_vEnds.empty());
}

TEST_F(CConfigDataTest, OutOfRangeIndicesAreReported)
{
    WriteConfig(COMPLETE_XML);
    CConfigData config(m_Folder.String());
    // Starts after the reading, so the count below covers the three getter calls alone.
    CReportCapture reports;
    // A wrong player index falls back to player 0. The values tell the players apart: type 1
    // against 2 here, and PitchUp 1 against 101 further down.
    EXPECT_EQ(config.GetControllerType(2), 1); // player 0's
    EXPECT_EQ(config.GetKeyBinding(0, CConfigData::KEY_BINDINGS_COUNT), 0);
    EXPECT_EQ(config.GetKeyBinding(-1, KB::KEY_PITCH_UP), 1);
    // One report for each of the calls above.
    EXPECT_EQ(reports.Count(), 3u);
}

// The process-wide instance is made once per process, so this runs in a child process of its
// own: other tests of this program may read the configuration of their own folders.
using CConfigDataDeathTest = CConfigDataTest;

// The DeathTest ending makes GoogleTest run this suite ahead of the ordinary ones; the alias gives
// the same fixture a second suite name.
TEST_F(CConfigDataDeathTest, GetConfigDataReadsTheWorkingFolderOnce)
{
    WriteConfig(COMPLETE_XML);
    // The statement runs in a child process, so the changed current folder and the instance do not
    // reach this one. The file is removed between the two calls, so a second read would fail and
    // leave the instance uninitialized. The child's result comes back as its exit code and its
    // text on stderr, and both must match. _Exit ends the child without running static destructors
    // or exit handlers.
    EXPECT_EXIT(
        {
            fs::current_path(m_Folder);
            CConfigData* pFirst = GetConfigData();
            fs::remove(m_Folder / "Config.xml");
            CConfigData* pSecond = GetConfigData();
            const bool bReadOnce = pFirst && pFirst == pSecond && pFirst->IsInitialized() &&
                                   pFirst->GetWidth() == 1920 && pFirst->GetLanguage() == "German" &&
                                   m_vEnds.empty();
            std::fprintf(stderr, "%s\n", bReadOnce ? "read once" : "not read as expected");
            std::_Exit(bReadOnce ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "read once");
}
