// The tutorials' data: messages expanded over the situations they cover, the choice of the first
// fitting message with pointer steering falling back to the arcade one, and the file's faults
// (reported, reading going on, nothing out of the table's bounds).
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"
#include "Game/Controllers/ControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using CResolver = CTutorialDataResolver;

// Builds the four codes a message is matched against. As the cases below show, platform 0 is xbox
// and 2 is win32, controller 2 is xbox_pad and 5 is joystick, and steering is 0 simulation, 1
// arcade, 2 pointer. The last value is the reverse of the file's invert attribute: 1 means not
// inverted.
CResolver::SSituation Situation(int32_t iPlatform, int32_t iController, int32_t iSteer, int32_t iNotInverted)
{
    CResolver::SSituation situation;
    situation.m_iPlatform = iPlatform;
    situation.m_iController = iController;
    situation.m_iSteerMode = iSteer;
    situation.m_iNotInverted = iNotInverted;
    return situation;
}

// Feeds text from memory with its length. The file name opens nothing here; it is the name that
// reports carry, which the bad-file cases look for.
bool ReadInto(CResolver& resolver, const std::string& sText)
{
    return resolver.ReadText(sText.data(), sText.size(), "TutorialsData.xml");
}

// Pastes its arguments into the XML as they are, without escaping, so they must not hold markup
// characters. Empty attributes leave a space before the closing bracket, which XML allows.
std::string Message(const char* szAttributes, const char* szText, const char* szGraphics)
{
    return std::string("<TutorialMessage ") + szAttributes + "><TutorialText>" + szText +
           "</TutorialText><TutorialGraphics>" + szGraphics + "</TutorialGraphics></TutorialMessage>";
}

// A message is stored once for each combination of platform, controller, steering and inversion it
// covers. The full set is 3 * 6 * 3 * 2 = 108, and an attribute with a known value reduces its own
// factor to 1.
TEST(TutorialDataResolverTest, MessagesAreStoredForEveryCombinationTheyCover)
{
    struct SCase
    {
        const char* m_szAttributes;
        size_t m_uStored;
    };
    // The win32 row drops the 3 and leaves 36, the pointer row with inversion leaves 3 * 6 = 18,
    // and a row naming all four leaves 1. An unknown value such as invert "2" restricts nothing
    // and keeps 108.
    const SCase aCases[] = {
        {"", 3 * 6 * 3 * 2},
        {"platform=\"WIN32\"", 3 * 6 * 3 * 2}, // names are case-sensitive: upper case covers all
        {"platform=\"win32\"", 6 * 3 * 2},
        {"platform=\"ps3\" controllerType=\"ps3_move\"", 3 * 2},
        {"steerMode=\"pointer\" invert=\"1\"", 3 * 6},
        {"platform=\"xbox\" controllerType=\"xbox_pad\" steerMode=\"simulation\" invert=\"0\"", 1},
        {"invert=\"2\"", 3 * 6 * 3 * 2},
    };
    for (const SCase& testCase : aCases)
    {
        // A new resolver for each row, because messages for an id that was read before are
        // appended to its entry and the counts would add up.
        CResolver resolver;
        ASSERT_TRUE(ReadInto(resolver, "<TutorialsData><TutorialData id=\"7\" title=\"T\">" +
                                           Message(testCase.m_szAttributes, "x", "x.dds") + "</TutorialData></TutorialsData>"));
        const CResolver::SEntry* pEntry = resolver.GetEntry(7);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->m_Messages.size(), testCase.m_uStored) << testCase.m_szAttributes;
    }
}

// The three messages overlap on purpose, so both the file order and the point at which the
// fallback is tried can be seen in the answers.
TEST(TutorialDataResolverTest, TheFirstFittingMessageIsChosenAndPointerFallsBackToArcade)
{
    CResolver resolver;
    ASSERT_TRUE(ReadInto(resolver,
                         "<TutorialsData><TutorialData id=\"3\" title=\"STR_T3\">" +
                             Message("steerMode=\"arcade\" invert=\"0\"", "arcade", "a.dds") +
                             Message("steerMode=\"arcade\"", "arcade both", "b.dds") +
                             Message("invert=\"1\" controllerType=\"joystick\"", "inverted stick", "c.dds") +
                             "</TutorialData></TutorialsData>"));
    struct SCase
    {
        CResolver::SSituation m_Situation;
        const char* m_szText; // empty: none fits
    };
    // In the fourth row the joystick message covers every steering mode, pointer included, and
    // wins although "arcade both" stands before it in the file. So the arcade messages are tried
    // only after the whole search for pointer has found nothing.
    const SCase aCases[] = {
        {Situation(2, 1, 1, 1), "arcade"},       // the earlier of two fitting messages
        {Situation(2, 1, 1, 0), "arcade both"},  // inverted: only the second covers it
        {Situation(0, 3, 2, 1), "arcade"},       // pointer: no message of its own, the arcade one
        {Situation(1, 5, 2, 0), "inverted stick"},
        {Situation(1, 5, 0, 0), "inverted stick"},
        {Situation(1, 4, 0, 1), ""},             // simulation never falls back
    };
    for (const SCase& testCase : aCases)
    {
        resolver.SetSituation(testCase.m_Situation);
        // A fresh capture for each row, so a report from an earlier situation cannot satisfy this
        // one.
        CReportCapture reports;
        EXPECT_EQ(resolver.GetText(3), testCase.m_szText)
            << testCase.m_Situation.m_iController << " " << testCase.m_Situation.m_iSteerMode;
        // The title belongs to the tutorial and not to a message, so it is answered even when no
        // message fits.
        EXPECT_EQ(resolver.GetTitle(3), "STR_T3");
        if (std::string(testCase.m_szText).empty())
        {
            EXPECT_TRUE(reports.Contains("tutorial message that meets current criteria not found, tutorial ID : 3"));
        }
    }
    CReportCapture reports;
    // Id 4 is a possible id that the file did not fill: the answer is an empty string and a
    // report, not a failure.
    EXPECT_EQ(resolver.GetGraphics(4), "");
    EXPECT_TRUE(reports.Contains("graphics ID for given tutorial ID : 4 does not exist"));
    // Ids on either side of the table answer null before anything is indexed.
    EXPECT_EQ(resolver.FindTutorialMessage(-1), nullptr);
    EXPECT_EQ(resolver.FindTutorialMessage(100), nullptr);
}

// Three elements are read: two that end up as id 5 and one without an id. Messages of a repeated
// id are appended, the later title replaces the earlier one, and a part missing from a message is
// carried over from the message before it in the same element.
TEST(TutorialDataResolverTest, RepeatedIdsShareAnEntryAndMissingPartsKeepThePreviousOnes)
{
    CResolver resolver;
    CReportCapture reports;
    // The id "5.9" loses its fraction and becomes 5, so the second element extends the first one's
    // entry.
    ASSERT_TRUE(ReadInto(resolver, "<TutorialsData>"
                                   "<TutorialData id=\"5\" title=\"first\">" +
                                       Message("platform=\"xbox\"", "xbox text", "xbox.dds") +
                                       "</TutorialData>"
                                       "<TutorialData id=\"5.9\" title=\"second\">"
                                       "<TutorialMessage platform=\"win32\" steerMode=\"simulation\">"
                                       "<TutorialGraphics>pc.dds</TutorialGraphics></TutorialMessage>"
                                       "<TutorialMessage platform=\"win32\"><TutorialText>pc text</TutorialText>"
                                       "</TutorialMessage>"
                                       "</TutorialData>"
                                       "<TutorialData title=\"no id\">" +
                                       Message("", "zero", "zero.dds") + "</TutorialData></TutorialsData>"));
    EXPECT_EQ(resolver.GetTitle(5), "second");
    // 36 for xbox, 6 * 2 = 12 for win32 with simulation, and 36 for win32 with any steering.
    EXPECT_EQ(resolver.GetEntry(5)->m_Messages.size(), 36u + 12u + 36u);
    // Under simulation the first win32 message fits. The xbox text from the earlier element is not
    // carried into it, as carrying over starts anew with each element.
    resolver.SetSituation(Situation(2, 0, 0, 1));
    // Its own text is missing: the text of the message before it in the same element (none).
    EXPECT_EQ(resolver.GetText(5), "");
    EXPECT_EQ(resolver.GetGraphics(5), "pc.dds");
    // Arcade rules out the simulation message, so the second win32 message answers.
    resolver.SetSituation(Situation(2, 0, 1, 1));
    EXPECT_EQ(resolver.GetText(5), "pc text");
    EXPECT_EQ(resolver.GetGraphics(5), "pc.dds"); // carried over from the message before
    // Platform 0 shows that the first element's message is still there after the second element
    // was read.
    resolver.SetSituation(Situation(0, 0, 1, 1));
    EXPECT_EQ(resolver.GetText(5), "xbox text");
    // Message numbers count from 0 within their own element: this is the first message of the
    // second element, not of the whole entry.
    EXPECT_TRUE(reports.Contains("<TutorialText> tag not found. TutorialMessage nr: 0, TutorialData id: 5"));
    EXPECT_TRUE(reports.Contains("<TutorialGraphics> tag not found. TutorialMessage nr: 1, TutorialData id: 5"));
    EXPECT_TRUE(reports.Contains("id attribute not found in <TutorialData> element with index 2"));
    // An element without an id is reported but still read, and lands in tutorial 0.
    EXPECT_EQ(resolver.GetGraphics(0), "zero.dds");
}

TEST(TutorialDataResolverTest, BadFilesAreReportedAndKeepWithinTheTable)
{
    struct SCase
    {
        const char* m_szName;
        std::string m_sText;
        // What ReadText should answer. It is false just where the text as a whole cannot be used,
        // by size or syntax; a fault inside a readable file is reported and the answer stays true.
        bool m_bRead;
        const char* m_szReport;
    };
    // Longer than both limits in the table, 64 for titles and texts and 32 for attribute values.
    const std::string sLong(200, 'k');
    // The id "1e300" is a valid number far outside the integer range, and converting such a value
    // to an integer is undefined in C++, so it has to be refused first. The last row is
    // well-formed XML whose padding alone reaches the size limit; the root tags take it 31
    // characters past, so the refusal comes from the size.
    const SCase aCases[] = {
        {"not XML", "<TutorialsData><TutorialData", false, "TutorialsData.xml"},
        {"other root", "<Tutorials/>", true, "root element <TutorialsData> not found"},
        {"id too large", "<TutorialsData><TutorialData id=\"100\" title=\"t\"/></TutorialsData>", true, "not a tutorial id"},
        {"negative id", "<TutorialsData><TutorialData id=\"-1\" title=\"t\"/></TutorialsData>", true, "not a tutorial id"},
        {"id not a number", "<TutorialsData><TutorialData id=\"1e300\" title=\"t\"/></TutorialsData>", true, "not a tutorial id"},
        {"long title", "<TutorialsData><TutorialData id=\"1\" title=\"" + sLong + "\"/></TutorialsData>", true,
         "longer than 64"},
        {"long text", "<TutorialsData><TutorialData id=\"1\" title=\"t\">" + Message("", sLong.c_str(), "p.dds") +
                          "</TutorialData></TutorialsData>",
         true, "longer than 64"},
        {"long platform", "<TutorialsData><TutorialData id=\"1\" title=\"t\">" +
                              Message(("platform=\"" + sLong + "\"").c_str(), "t", "p.dds") + "</TutorialData></TutorialsData>",
         true, "longer than 32"},
        {"no title", "<TutorialsData><TutorialData id=\"1\"/></TutorialsData>", true, "no title for tutorial 1"},
        {"too large", "<TutorialsData>" + std::string(CResolver::MAX_FILE_SIZE, ' ') + "</TutorialsData>", false,
         "TutorialsData.xml"},
    };
    for (const SCase& testCase : aCases)
    {
        CResolver resolver;
        CReportCapture reports;
        EXPECT_EQ(ReadInto(resolver, testCase.m_sText), testCase.m_bRead) << testCase.m_szName;
        EXPECT_TRUE(reports.Contains(testCase.m_szReport)) << testCase.m_szName;
        // Walks the whole table and not just the id in the file, so an entry written to the wrong
        // place would be seen too.
        for (int32_t iId = 0; iId < CResolver::MAX_TUTORIALS; ++iId)
        {
            const CResolver::SEntry* pEntry = resolver.GetEntry(iId);
            // Most ids have no entry; null is the normal answer for them.
            if (!pEntry)
                continue;
            // Whatever becomes of an overlong string, what is kept must fit the limit.
            EXPECT_LE(pEntry->m_sTitle.size(), CResolver::MAX_TEXT) << testCase.m_szName;
            for (const CResolver::SMessage& message : pEntry->m_Messages)
            {
                EXPECT_LE(message.m_sText.size(), CResolver::MAX_TEXT) << testCase.m_szName;
            }
        }
    }
}

// The limit counts messages as written in the file, not stored combinations. Each message here
// covers all 108, so the 20 that are accepted give 108 * 20 = 2160, and numbering from 0 makes 20
// the first one skipped.
TEST(TutorialDataResolverTest, ATutorialOfManyMessagesStopsAtItsLimit)
{
    std::string sText = "<TutorialsData><TutorialData id=\"9\" title=\"t\">";
    for (int i = 0; i < 40; ++i)
        sText += Message("", "t", "p.dds");
    sText += "</TutorialData></TutorialsData>";
    CResolver resolver;
    CReportCapture reports;
    ASSERT_TRUE(ReadInto(resolver, sText));
    EXPECT_EQ(resolver.GetEntry(9)->m_Messages.size(), 108u * 20u);
    EXPECT_TRUE(reports.Contains("message 20 skipped"));
}

// Until a situation is set, every choice reads player 0's profile as it is then.
TEST(TutorialDataResolverTest, WithoutASetSituationTheChoiceFollowsPlayerZerosProfile)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Asked before GetProfileData is used, so the end of the test knows whether there was profile
    // data to leave in place.
    const bool bHadProfiles = pGlobalData->HasProfileData();
    SProfile& profile = *pGlobalData->GetProfileData()->GetProfile(0);
    // The profile is shared by the whole process, so the three fields this test changes are saved
    // and put back at the end.
    const CControllerManager::EManualControllerType eSavedType = profile.m_eControllerType;
    const CControllerManager::EManualControllerMode eSavedMode = profile.m_ePadSteeringScheme;
    const bool bSavedInvert = profile.m_bInvertYAxis;

    CResolver resolver;
    // The pad message comes first and names no steering mode, so it wins for a pad even where the
    // second message fits as well.
    ASSERT_TRUE(ReadInto(resolver, "<TutorialsData><TutorialData id=\"1\" title=\"T\">" +
                                       Message("controllerType=\"xbox_pad\"", "pad", "pad.dds") +
                                       Message("steerMode=\"simulation\" invert=\"1\"", "inverted", "inv.dds") +
                                       Message("steerMode=\"arcade\"", "arcade", "arc.dds") +
                                       "</TutorialData></TutorialsData>"));
    struct SCase
    {
        CControllerManager::EManualControllerType m_eType;
        CControllerManager::EManualControllerMode m_eMode;
        bool m_bInvert;
        CResolver::SSituation m_Situation;
        const char* m_szText;
    };
    using CM = CControllerManager;
    // The expected situations show the conversion at work: an inverted axis gives 0 in the last
    // place. The third row fits nothing, being simulation without inversion and no pad; the fourth
    // is pointer steering and falls back to the arcade message.
    const SCase aCases[] = {
        {CM::EMCT_PAD, CM::EMCM_SIMULATION, true, Situation(2, 2, 0, 0), "pad"},
        {CM::EMCT_KEYBOARD_MOUSE, CM::EMCM_SIMULATION, true, Situation(2, 1, 0, 0), "inverted"},
        {CM::EMCT_KEYBOARD_MOUSE, CM::EMCM_SIMULATION, false, Situation(2, 1, 0, 1), ""},
        {CM::EMCT_JOYSTICK, CM::EMCM_POINTER, false, Situation(2, 5, 2, 1), "arcade"},
        {CM::EMCT_OTHER, CM::EMCM_ARCADE, true, Situation(2, 4, 1, 0), "arcade"},
        {CM::EMCT_KEYBOARD, CM::EMCM_ARCADE, false, Situation(2, 0, 1, 1), "arcade"},
    };
    for (const SCase& testCase : aCases)
    {
        // The resolver was made before these writes and stays the same for all rows, so a profile
        // read once and kept would fail from the second row on.
        profile.m_eControllerType = testCase.m_eType;
        profile.m_ePadSteeringScheme = testCase.m_eMode;
        profile.m_bInvertYAxis = testCase.m_bInvert;
        const CResolver::SSituation situation = resolver.GetSituation();
        // The fields are written out by hand so that a failure shows which of the four differs.
        EXPECT_TRUE(situation == testCase.m_Situation)
            << testCase.m_eType << " " << testCase.m_eMode << ": " << situation.m_iPlatform << " "
            << situation.m_iController << " " << situation.m_iSteerMode << " " << situation.m_iNotInverted;
        CReportCapture reports;
        EXPECT_EQ(resolver.GetText(1), testCase.m_szText) << testCase.m_eType << " " << testCase.m_eMode;
    }
    // A set situation stays whatever the profile says.
    resolver.SetSituation(Situation(2, 2, 1, 1));
    profile.m_eControllerType = CM::EMCT_KEYBOARD;
    // The keyboard profile would give "arcade" here. "pad" can only come from the situation that
    // was set.
    EXPECT_EQ(resolver.GetText(1), "pad");
    EXPECT_EQ(resolver.GetCurrentControllerType(), CResolver::CONTROLLER_XBOX_PAD);

    // Restored before the profile data may be destroyed below, because profile is a reference into
    // that data.
    profile.m_eControllerType = eSavedType;
    profile.m_ePadSteeringScheme = eSavedMode;
    profile.m_bInvertYAxis = bSavedInvert;
    if (!bHadProfiles)
        pGlobalData->DestroyProfileData();
}

// The game's own numbers are not the codes used by the messages, and three converters translate
// them. A value outside the known ones is reported and becomes platform 2, controller 0 or
// steering 0.
TEST(TutorialDataResolverTest, ValuesWithoutAMessageCodeAreReportedAndTakeTheirDefaults)
{
    struct SCase
    {
        // A plain function pointer, so that the three static converters, which share one
        // signature, fit in one table.
        int32_t (*m_pConvert)(int32_t);
        int32_t m_iIn;
        int32_t m_iOut;
        const char* m_szReport; // null: none
    };
    // Controller and steering values are reordered, not passed through: game controllers 0 to 4
    // become 2, 5, 4, 0 and 1, and steering 0 and 1 change places. Both columns matter when a row
    // is added.
    const SCase aCases[] = {
        {&CResolver::PlatformOf, 0, 0, nullptr},
        {&CResolver::PlatformOf, 1, 1, nullptr},
        {&CResolver::PlatformOf, 2, 2, nullptr},
        {&CResolver::PlatformOf, 3, 2, "unresolved platform type 3"},
        {&CResolver::PlatformOf, -1, 2, "unresolved platform type -1"},
        {&CResolver::ControllerOf, 0, 2, nullptr},
        {&CResolver::ControllerOf, 1, 5, nullptr},
        {&CResolver::ControllerOf, 2, 4, nullptr},
        {&CResolver::ControllerOf, 3, 0, nullptr},
        {&CResolver::ControllerOf, 4, 1, nullptr},
        {&CResolver::ControllerOf, 5, 0, "unresolved controller type 5"},
        {&CResolver::SteerModeOf, 0, 1, nullptr},
        {&CResolver::SteerModeOf, 1, 0, nullptr},
        {&CResolver::SteerModeOf, 2, 2, nullptr},
        {&CResolver::SteerModeOf, 3, 0, "unresolved steer mode 3"},
    };
    for (const SCase& testCase : aCases)
    {
        CReportCapture reports;
        EXPECT_EQ(testCase.m_pConvert(testCase.m_iIn), testCase.m_iOut) << testCase.m_iIn;
        if (testCase.m_szReport)
        {
            EXPECT_TRUE(reports.Contains(testCase.m_szReport)) << testCase.m_szReport;
        }
        else
        {
            // The three reports share the word "unresolved", so its absence covers each of them
            // for a known value.
            EXPECT_FALSE(reports.Contains("unresolved")) << testCase.m_iIn;
        }
    }
}
} // namespace
