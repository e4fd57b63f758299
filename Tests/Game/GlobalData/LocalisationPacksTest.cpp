#include "Game/GlobalData/LocalisationPacks.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
// The key texts of a small table; a key without one gives null.
const char16_t* KeyText(const char* szKey)
{
    static const std::map<std::string, std::u16string> s_Texts = {
        {"VGLK_SPACE", u"Space"}, {"VGLK_A", u"A"}, {"VGLK_EQUAL", u"="}, {"VGLK_F1", u"F1"}, {"VGLK_TAB", u"%%"}};
    const auto it = s_Texts.find(szKey);
    return it == s_Texts.end() ? nullptr : it->second.c_str();
}

std::u16string Replace(std::u16string sText, uint8_t uBoost = 32, uint8_t uRollLeft = 65)
{
    uint8_t aBindings[LocalisationPacks::ACTIONS_COUNT] = {};
    aBindings[CConfigData::KEY_ROLL_LEFT] = uRollLeft;
    aBindings[CConfigData::KEY_BOOST] = uBoost;
    aBindings[CConfigData::KEY_TOGGLE_CAMERA] = 130;
    aBindings[CConfigData::KEY_ACE_MODE] = 9; // the tab key, whose text holds the marker
    aBindings[CConfigData::KEY_LANDING_GEAR] = 1; // a code without a key name
    LocalisationPacks::ReplaceKeyNamesInText(sText, aBindings, KeyText);
    return sText;
}
} // namespace

TEST(CLocalisationPacksTest, AnActionBetweenMarkersShowsItsBoundKey)
{
    EXPECT_EQ(Replace(u"Press %%KeyBoost%% to boost"), u"Press [Space] to boost");
    EXPECT_EQ(Replace(u"%%KeyToggleCamera%%"), u"[=]") << "a key code of 130 or more";
}

TEST(CLocalisationPacksTest, SeveralMarkersAreReplacedFromTheLeftAndRepeatsAlike)
{
    EXPECT_EQ(Replace(u"%%KeyBoost%% then %%KeyRollLeft%%, %%KeyBoost%% again"), u"[Space] then [A], [Space] again");
}

TEST(CLocalisationPacksTest, AnUnknownActionShowsTheRollLeftKey)
{
    EXPECT_EQ(Replace(u"%%KeyNothing%%!", 32, 110), u"[F1]!");
}

TEST(CLocalisationPacksTest, KeysWithoutNameOrTextGiveEmptyBrackets)
{
    EXPECT_EQ(Replace(u"%%KeyLandingGear%%"), u"[]");
    EXPECT_EQ(Replace(u"%%KeyBoost%%", 48), u"[]") << "VGLK_0 has no text in the table";
}

TEST(CLocalisationPacksTest, AnUnclosedMarkerStaysWithWhatFollows)
{
    EXPECT_EQ(Replace(u"%%KeyBoost%% and %%KeyBoost"), u"[Space] and %%KeyBoost");
    EXPECT_EQ(Replace(u"no markers"), u"no markers");
}

TEST(CLocalisationPacksTest, AKeyTextHoldingTheMarkerIsShownAsItIsAndEnds)
{
    EXPECT_EQ(Replace(u"%%KeyAceMode%%%%KeyBoost%%"), u"[%%][Space]");
}

// The result is written over the text while it is shorter than what was read; a key text
// longer than its markers ("%%%%" shows "[Space]") takes the result elsewhere, at the first
// pair or after pairs already replaced in place, and the rest of the text follows it.
TEST(CLocalisationPacksTest, ReplacementsLongerThanTheirMarkersKeepTheTextWhole)
{
    const struct
    {
        const char16_t* m_szText;
        const char16_t* m_szExpected;
    } aCases[] = {
        {u"a%%%%b", u"a[Space]b"},
        {u"%%%%, %%KeyBoost%% and more", u"[Space], [Space] and more"},
        {u"%%KeyBoost%%%%%%%%%% then %%KeyBoost%%.", u"[Space][Space][Space] then [Space]."},
        {u"%%KeyBoost%% and %%%%%%Key", u"[Space] and [Space]%%Key"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(Replace(c.m_szText, 32, 32), c.m_szExpected);
}

// Found by KeyNamesTextFuzz: each pair was replaced in place, moving the rest of the text, so a
// text of a megabyte of markers took a minute (Bench/KeyNamesBench.cpp holds the cost per
// marker). In one pass, every pair of a long text of markers, empty ones among them, is still
// replaced from the left, and the unclosed one at its end stays.
TEST(CLocalisationPacksTest, EveryMarkerOfALongTextIsReplacedInOnePass)
{
    std::u16string sText;
    std::u16string sExpected;
    for (int i = 0; i < 64 * 1024; ++i)
    {
        sText += i % 2 ? u"%%KeyBoost%%" : u"%%%%";
        sExpected += i % 2 ? u"[Space]" : u"[A]";
    }
    EXPECT_TRUE(Replace(sText + u"%%Key") == sExpected + u"%%Key");
}

TEST(CLocalisationPacksTest, ThePackOfEachLanguage)
{
    EXPECT_EQ(LocalisationPacks::GetLanguagePackName(0), "Lockit/VN_Lockit_ENG.bin");
    EXPECT_EQ(LocalisationPacks::GetLanguagePackName(2), "Lockit/VN_Lockit_KVR_DE.bin");
    EXPECT_EQ(LocalisationPacks::GetLanguagePackName(7), "Lockit/VN_Lockit_KVR_RUS.bin");
    EXPECT_EQ(LocalisationPacks::GetLanguagePackName(9), "Lockit/VN_Lockit_ENG.bin");
    EXPECT_EQ(LocalisationPacks::GetLanguagePackName(-1), "Lockit/VN_Lockit_ENG.bin");
}

TEST(CLocalisationPacksTest, KeyNamesAndActionsByTheirNumbers)
{
    EXPECT_STREQ(LocalisationPacks::GetKeyName(0), "VGLK_UNKNOWN");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(1), "");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(32), "VGLK_SPACE");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(57), "VGLK_9");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(90), "VGLK_Z");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(106), "VGLK_KP_9");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(121), "VGLK_F12");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(136), "VGLK_SLASH");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(157), "VGLK_FR_DOLL");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(158), "");
    EXPECT_STREQ(LocalisationPacks::GetKeyName(256), "");
    EXPECT_EQ(LocalisationPacks::GetActionIndex("KeyBoost"), 8);
    EXPECT_EQ(LocalisationPacks::GetActionIndex("KeyToggleCamera"), 20);
    EXPECT_EQ(LocalisationPacks::GetActionIndex("keyboost"), -1);
}

namespace
{
// A test engine with its text manager, table files of two languages and the hints in a data
// root, and the process's configuration with different keys for the two players (given back
// as the tests' plain one at the end).
class CLocalisationEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using ManagerTestSupport::CTableBytes;
        m_Data.Write("Lockit/VN_Lockit_KVR_FR.bin", CTableBytes(3)
                                                        .Pair(u"VGLK_SPACE", u"Espace")
                                                        .Pair(u"VGLK_A", u"A")
                                                        .Pair(u"STR_HELLO", u"Bonjour")
                                                        .Bytes());
        m_Data.Write("Lockit/VN_Lockit_KVR_DE.bin", CTableBytes(1).Pair(u"STR_HELLO", u"Hallo").Bytes());
        m_Data.Write("Lockit/VN_Lockit_Hints.bin", CTableBytes(1).Pair(u"STR_HINT", u"hint").Bytes());
        m_Data.Write("Lockit/Extra.bin", CTableBytes(1).Pair(u"STR_EXTRA", u"extra").Bytes());
        std::string sXml = TestSupport::SConfigXml().ToXml();
        const std::string sFirst = TestSupport::SConfigXml::Bindings(TestSupport::SConfigXml::FIRST_KEY_1);
        sXml.replace(sXml.find(sFirst), sFirst.size(), "<Bindings Boost=\"32\" RollLeft=\"65\" />");
        const std::string sSecond = TestSupport::SConfigXml::Bindings(TestSupport::SConfigXml::FIRST_KEY_2);
        sXml.replace(sXml.find(sSecond), sSecond.size(), "<Bindings Boost=\"65\" RollLeft=\"32\" />");
        TestSupport::WriteText(m_Config / "Config.xml", sXml);
        ASSERT_FALSE(GetConfigData()->LoadXml((m_Config / "Config.xml").c_str()));
    }
    void TearDown() override
    {
        GetConfigData()->LoadXml(TestSupport::WriteConfigXml(m_Config).c_str());
        CGlobalData::GetInstance()->DestroyProfileData();
    }

    // Player 0's profile says the language, and the packs are loaded for it.
    static int32_t LoadForProfileLanguage(int32_t iLanguage)
    {
        CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetSubtitlesLanguage(iLanguage);
        return LocalisationPacks::LoadLockitFiles();
    }

    CTextManager* Texts() { return m_Engine.GetTextManager(); }
    std::u16string Text(const char* szKey)
    {
        const char16_t* szText = Texts()->GetText(szKey);
        return szText ? szText : u"<none>";
    }

    ManagerTestSupport::CTestEngine m_Engine;
    ManagerTestSupport::CDataRoot m_Data;
    TestSupport::CTemporaryFolder m_Config{"localisation-config"};
};
} // namespace

// A language's pack loads with the hints; asking for the pack that is loaded changes nothing
// (a file added since stays), another language replaces them all.
TEST_F(CLocalisationEngineTest, ALanguagePackLoadsOnceAndAnotherReplacesIt)
{
    struct SStep
    {
        int32_t m_iLanguage;
        int32_t m_iFiles;
        const char16_t* m_szHello;
        const char16_t* m_szExtra;
    };
    const SStep aSteps[] = {{1, 3, u"Bonjour", u"extra"}, {1, 3, u"Bonjour", u"extra"}, {2, 2, u"Hallo", u"<none>"}};
    EXPECT_EQ(LoadForProfileLanguage(1), 1);
    EXPECT_TRUE(Texts()->IsFileLoaded("Lockit/VN_Lockit_KVR_FR.bin"));
    EXPECT_TRUE(Texts()->IsFileLoaded(LocalisationPacks::HINTS_PACK));
    Texts()->AddFile("Lockit/Extra.bin");
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(step.m_iLanguage);
        LoadForProfileLanguage(step.m_iLanguage);
        EXPECT_EQ(Texts()->GetFileCount(), step.m_iFiles);
        EXPECT_EQ(Text("STR_HELLO"), step.m_szHello);
        EXPECT_EQ(Text("STR_EXTRA"), step.m_szExtra);
        EXPECT_EQ(Text("STR_HINT"), u"hint");
    }
}

// The texts show the keys of player 1, named in the loaded language.
TEST_F(CLocalisationEngineTest, TextsShowPlayerOnesKeysInTheLoadedLanguage)
{
    LoadForProfileLanguage(1);
    ASSERT_EQ(GetConfigData()->GetKeyBinding(1, CConfigData::KEY_BOOST), 65) << "player 2 has other keys";
    const std::pair<std::u16string, std::u16string> aCases[] = {
        {u"%%KeyBoost%%", u"[Espace]"}, {u"%%KeyRollLeft%%", u"[A]"}, {u"%%KeyNothing%%", u"[A]"}};
    for (const auto& c : aCases)
    {
        std::u16string sText = c.first;
        LocalisationPacks::ReplaceKeyNamesInText(sText);
        EXPECT_EQ(sText, c.second);
    }
}

// The pack is player 0's language: its profile's, not player 1's, and the operating system's
// while the profile says so.
TEST_F(CLocalisationEngineTest, ThePackIsPlayerZerosProfileLanguage)
{
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    ASSERT_NE(pProfiles, nullptr);
    pProfiles->GetProfile(1)->SetSubtitlesLanguage(2);
    pProfiles->GetProfile(0)->SetSubtitlesLanguage(1);
    EXPECT_EQ(LocalisationPacks::LoadLockitFiles(), 1);
    EXPECT_TRUE(Texts()->IsFileLoaded("Lockit/VN_Lockit_KVR_FR.bin"));
    EXPECT_FALSE(Texts()->IsFileLoaded("Lockit/VN_Lockit_KVR_DE.bin"));

    SProfile* pFirst = pProfiles->GetProfile(0);
    pFirst->m_bUseSystemLanguage = 1; // the stored French is not used
    const int32_t iSystem = m_Engine.GetOSManager()->GetLanguage();
    ASSERT_NE(iSystem, 1);
    EXPECT_EQ(LocalisationPacks::LoadLockitFiles(), iSystem);
    EXPECT_TRUE(Texts()->IsFileLoaded(LocalisationPacks::GetLanguagePackName(iSystem).c_str()));
    EXPECT_FALSE(Texts()->IsFileLoaded("Lockit/VN_Lockit_KVR_FR.bin"));
}
