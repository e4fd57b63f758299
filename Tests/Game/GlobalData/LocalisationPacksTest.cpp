#include "Game/GlobalData/LocalisationPacks.h"

#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"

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
