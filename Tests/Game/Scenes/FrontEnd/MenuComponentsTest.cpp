// The menu movies' communication components, called from a test movie (Movies/MenuCalls.swf)
// the way menu pages call them: each component's functions with right, missing and
// out-of-range arguments, what they answer and what they change in the profiles; the input
// component's queue and the simulated presses; the game-menu component's queries.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/FrontEnd/FakePress.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/FrontEnd/GameMenuFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/InputFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/OptionsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/Sound/VoiceSound.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Game/Scenes/StandInInput.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Holds one movie and up to four components per test. A component installs its functions in the
// movie when it is built, so Call only gets an answer from functions of components the test has
// already created. The pointers start out null and TearDown resets them whether or not the test
// used them.
class CMenuComponentsTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        // When the base fixture is not set up, m_pProfiles and m_pMovie stay null. Each test in
        // this fixture therefore repeats the IsSetUp check before it touches a profile or the
        // movie.
        if (!IsSetUp())
            return;
        OpenMenuScreen();
        // A fatal assertion inside a called function leaves only that function, so the failure has
        // to be asked for here. Without the check, setup would go on after a menu screen that did
        // not open.
        if (HasFatalFailure())
            return;
        m_pProfiles = CGlobalData::GetInstance()->GetProfileData();
        // Both profiles stop following the system language, so the language tests start from the
        // numbers stored in the profile. The one test that needs the flag sets it itself.
        for (int i = 0; i < 2; ++i)
            m_pProfiles->GetProfile(i)->m_bUseSystemLanguage = 0;
        m_pMovie.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
        ASSERT_NE(KitMovie(), nullptr);
    }
    void TearDown() override
    {
        // The order matters. The input component unbinds itself from the adapter's signals in its
        // destructor, so it goes before the adapter. All four components were given the raw movie
        // pointer, so the movie goes after them.
        m_pInput.reset();
        CInputAdapter::DestroyInstance();
        m_pGameMenu.reset();
        m_pOptions.reset();
        m_pStandard.reset();
        m_pMovie.reset();
        if (IsSetUp())
            CGlobalData::GetInstance()->DestroyProfileData();
        MissionTest::CSampleDataFixture::TearDown();
    }

    Scaleform::GFx::Movie* KitMovie() { return MenuMovieTest::KitMovie(m_pMovie.get()); }
    std::string Global(const char* szName) { return MenuMovieTest::Variable(m_pMovie.get(), szName); }
    // Calls the program's function from the movie with up to three arguments (texts decoded by
    // the movie) and answers the movie's description of the result.
    std::string Call(const char* szName, const std::vector<std::string>& vArgs = {})
    {
        return MenuMovieTest::Call(m_pMovie.get(), szName, vArgs, 3);
    }
    SProfile& Profile(int i) { return *m_pProfiles->GetProfile(i); }

    // Borrowed from the global data, which owns it. TearDown destroys the profile data there, and
    // the pointer must not be used after that.
    CProfileData* m_pProfiles = nullptr;
    std::unique_ptr<CVectorAnimation> m_pMovie;
    std::unique_ptr<CStandardFlashCommunicatonComponent> m_pStandard;
    std::unique_ptr<COptionsFlashCommunicatonComponent> m_pOptions;
    std::unique_ptr<CGameMenuFlashCommunicationComponent> m_pGameMenu;
    std::unique_ptr<CInputFlashCommunicationComponent> m_pInput;
};

std::string FormatG(float fValue)
{
    char szText[32];
    // Prints up to six significant digits, so 0.5 becomes "0.5". A volume is compared with the
    // movie's text in this form, not bit for bit.
    std::snprintf(szText, sizeof(szText), "%g", static_cast<double>(fValue));
    return szText;
}

// Arguments and answers are texts: "s:" marks a string, "[a|b]" an array argument, "[a,b]" an
// array answer, and a bare word such as 1.9 or nan a number. An empty argument list calls the
// function with nothing.
struct SCallCase
{
    const char* m_szFunction;
    std::vector<std::string> m_vArgs;
    const char* m_szExpected;
};

// --- the protocol

TEST(MovieValuesTest, NumbersBecomeWholeNumbersThroughOneCheckedConversion)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // Fractions are cut toward zero, so -0.5 gives 0 and -2.9 gives -2. NaN gives 0, and values
    // past the 32-bit range stop at its ends: 3.0e9 is above 2147483647 and gives INT32_MAX. A
    // plain cast of these would be undefined behaviour in C++.
    const struct
    {
        float m_fIn;
        int32_t m_iOut;
    } aCases[] = {{2.9f, 2},    {-0.5f, 0},       {-2.9f, -2}, {fNaN, 0}, {fInf, INT32_MAX},
                  {-fInf, INT32_MIN}, {3.0e9f, INT32_MAX}, {-3.0e9f, INT32_MIN}};
    for (const auto& c : aCases)
        EXPECT_EQ(MovieValues::ToInt(c.m_fIn), c.m_iOut) << c.m_fIn;
}

TEST(MovieValuesTest, AnIndexOutsideItsRangeOrNotFiniteIsRefusedAndReported)
{
    CReportCapture reports;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // The allowed range in the call below is 0 to 3 with both ends included: 2.9 is cut to 2 and
    // 3.0 is taken, while 4.0 and -1.0 are refused. The string "2" is refused too, although it
    // reads as a number.
    struct SIndexCase
    {
        int m_iType; // 4 number, 1 string, 0 missing
        float m_fValue;
        bool m_bTaken;
        int32_t m_iIndex;
    } aCases[] = {{4, 2.9f, true, 2}, {4, 0.0f, true, 0},  {4, 3.0f, true, 3},  {4, 4.0f, false, -7},
                  {4, -1.0f, false, -7}, {4, fNaN, false, -7}, {4, INFINITY, false, -7}, {1, 0.0f, false, -7},
                  {0, 0.0f, false, -7}};
    for (const SIndexCase& c : aCases)
    {
        CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
        CVectorAnimationRegisterParameter value;
        if (c.m_iType == 4)
            value.SetNumber(c.m_fValue);
        else if (c.m_iType == 1)
            value.SetString("2");
        // For type 0 nothing is pushed, so the list is empty and position 0 is past its end.
        if (c.m_iType != 0)
            args.PushBack(value);
        // -7 lies outside the range and marks the output as untouched: a refusal must leave the
        // caller's variable as it was.
        int32_t iIndex = -7;
        reports.Clear();
        EXPECT_EQ(MovieValues::GetIndex(&args, 0, 0, 3, iIndex, "Test"), c.m_bTaken) << c.m_fValue;
        EXPECT_EQ(iIndex, c.m_iIndex);
        // Checked in both directions, so a value that is taken must not produce a report either.
        EXPECT_EQ(reports.Count() > 0, !c.m_bTaken) << "a refusal is reported";
    }
}

TEST_F(CMenuComponentsTest, AHandlerThatAppendsNothingGivesUndefinedAndArraysKeepTheirOrder)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    m_pOptions.reset(new COptionsFlashCommunicatonComponent(m_pMovie.get()));
    m_pGameMenu.reset(new CGameMenuFlashCommunicationComponent(m_pMovie.get()));
    EXPECT_EQ(m_pOptions->GetInstalledCount(), COptionsFlashCommunicatonComponent::FUNCTIONS);
    EXPECT_EQ(m_pGameMenu->GetInstalledCount(), CGameMenuFlashCommunicationComponent::FUNCTIONS);
    // The menu screen is open and no mission runs, so the handler has no objectives to append, and
    // the movie sees undefined instead of an empty array.
    EXPECT_EQ(Call("GetObjectivesIds", {"0.7"}), "undefined");
    // Language 6 is not in the list, so a position is not a language number: position 6 holds
    // language 7.
    EXPECT_EQ(Call("GetAvailableSubtitlesLanguages"), "[0,1,2,3,4,5,7]");
    EXPECT_EQ(Call("GetAvailableSpeechLanguages"), "[0]");
    // Fewer arguments than the signature: defaults, nothing changed, no crash.
    Profile(0).SetVibration(true);
    // Vibration was switched on just before, so a missing argument taken as false would show in
    // the profile.
    EXPECT_EQ(Call("SetVibrations"), "undefined");
    EXPECT_TRUE(Profile(0).GetVibration());
    EXPECT_EQ(Call("GetVibrations"), "undefined") << "a getter without its player answers nothing";
    EXPECT_GT(reports.Count(), 0u);
}

// --- the standard component

TEST_F(CMenuComponentsTest, TheStandardFunctionsAnswerTextsPlatformAndPlayers)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // With -1 no platform is configured and the component answers its own value, 2. The end of the
    // test passes 1 and gets 1 back.
    m_pStandard.reset(new CStandardFlashCommunicatonComponent(m_pMovie.get(), -1));
    EXPECT_EQ(m_pStandard->GetInstalledCount(), CStandardFlashCommunicatonComponent::FUNCTIONS);
    Profile(1).SetPilotName("Second");
    // An unknown or missing text key still gets an answer that names the key, while an empty
    // array, or a string where an array is expected, gives undefined. A player number is cut to a
    // whole number first, so 1.9 is player 1; 2 and nan are no player.
    const SCallCase aCases[] = {
        {"GetPlatformId", {}, "2"},
        {"GetLockitText", {"s:STR_MENU_OPTIONS"}, "s:Options"},
        {"GetLockitText", {"s:STR_NO_SUCH_KEY"}, "s:MISSING LOCKIT ID: STR_NO_SUCH_KEY"},
        {"GetLockitText", {}, "s:MISSING LOCKIT ID: "},
        {"GetLockitArrayText", {"[STR_MENU_TITLE|STR_NOPE|STR_MENU_CREDITS]"},
         "[s:Skarrow,s:MISSING LOCKIT ID: STR_NOPE,s:Credits]"},
        {"GetLockitArrayText", {"[STR_MENU_TITLE]"}, "[s:Skarrow]"},
        {"GetLockitArrayText", {"[]"}, "undefined"},
        {"GetLockitArrayText", {"s:STR_MENU_TITLE"}, "undefined"},
        {"GetDifficultyLevel", {}, "1"},
        {"GetPlayerNameAndChannel", {"1"}, "[s:Second,-1]"},
        {"GetPlayerNameAndChannel", {"1.9"}, "[s:Second,-1]"},
        {"GetPlayerNameAndChannel", {"2"}, "undefined"},
        {"GetPlayerNameAndChannel", {"nan"}, "undefined"},
        {"GetPlayerNameAndChannel", {}, "undefined"},
    };
    for (const SCallCase& c : aCases)
        EXPECT_EQ(Call(c.m_szFunction, c.m_vArgs), c.m_szExpected) << c.m_szFunction;

    const std::string sHint = Call("GetLockitText", {"s:STR_MENU_HINT_ROLL"});
    // rfind with position 0 can match only at the very start, so this is a test for the prefix.
    // The key named after the bracket is left open, and the next check only makes sure that no
    // placeholder remains.
    EXPECT_EQ(sHint.rfind("s:Roll left with [", 0), 0u) << sHint;
    EXPECT_EQ(sHint.find("%%"), std::string::npos) << "the action's key is named";

    // A found text goes back wide, a missing one narrow.
    for (const char* szKey : {"STR_MENU_OPTIONS", "STR_NO_SUCH_KEY"})
    {
        // The handler is called directly because the movie describes both kinds of string with the
        // same "s:" and would hide the difference.
        CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
        CVectorAnimationRegisterParameter key;
        key.SetString(szKey);
        args.PushBack(key);
        m_pStandard->OnGetLockitText(&args);
        // The answer is appended behind the arguments: one key goes in, the count becomes 2 and
        // the answer sits at position 1. The assertion has to be fatal because args[1] is read
        // next.
        ASSERT_EQ(args.GetCount(), 2);
        EXPECT_EQ(args[1].GetType(), std::string(szKey) == "STR_MENU_OPTIONS" ? CVectorAnimationRegisterParameter::TYPE_WSTRING
                                                                                  : CVectorAnimationRegisterParameter::TYPE_STRING);
    }
    // The new component is built before reset deletes the old one, so for a moment both are on the
    // movie. The answer 1 also shows that the new functions survive the old component's
    // destruction.
    m_pStandard.reset(new CStandardFlashCommunicatonComponent(m_pMovie.get(), 1));
    EXPECT_EQ(Call("GetPlatformId"), "1") << "the configuration's platform";
}

// --- the options component

TEST_F(CMenuComponentsTest, OptionsGoIntoTheProfilesAndComeBack)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    m_pOptions.reset(new COptionsFlashCommunicatonComponent(m_pMovie.get()));
    CSoundManager* pSounds = GetOrvexEngine()->GetSoundManager();
    ASSERT_NE(pSounds, nullptr);

    // Volumes are stored as whole percents with the rest cut off: 0.999 becomes 99.9 and then 99,
    // not 100.
    Call("SetMusicVolume", {"0.999"});
    EXPECT_EQ(Profile(0).m_iMusicVolume, 99);
    EXPECT_EQ(Call("GetMusicVolume"), FormatG(pSounds->GetCategoryVolume("music"))) << "read from the sound manager";
    Call("SetMusicVolume", {"1.5"});
    Call("SetMusicVolume", {"nan"});
    EXPECT_EQ(Profile(0).m_iMusicVolume, 99) << "not a volume: nothing changes";
    Call("SetSoundVolume", {"0.5"});
    EXPECT_EQ(Profile(0).m_iSoundEffectsVolume, 50);
    Call("SetSpeechVolume", {"0.25"});
    EXPECT_EQ(Profile(0).m_iVoicesVolume, 25);
    EXPECT_EQ(Call("GetSpeechVolume"), FormatG(pSounds->GetCategoryVolume("voices")));

    // (call, arguments, then the getter's call and arguments, and its answer)
    const struct
    {
        const char* m_szSet;
        std::vector<std::string> m_vSet;
        const char* m_szGet;
        std::vector<std::string> m_vGet;
        const char* m_szAnswer;
    } aRoundTrips[] = {
        {"SetController", {"2", "0"}, "GetController", {"0"}, "5"},
        {"SetController", {"1", "1"}, "GetController", {"1"}, "1"},
        {"SetController", {"3", "0"}, "GetController", {"0"}, "5"},   // no controller for type 2
        {"SetController", {"9", "0"}, "GetController", {"0"}, "5"},   // outside the menu values
        {"SetController", {"0", "0"}, "GetKeyboardSteeringScheme", {"0"}, "0"},
        {"SetKeyboardSteeringScheme", {"1", "0"}, "GetController", {"0"}, "4"}, // type 3 + 1
        {"SetKeyboardSteeringScheme", {"1", "0"}, "GetController", {"0"}, "4"}, // 4 + 1 refused
        {"SetPadSteeringScheme", {"1", "1"}, "GetPadSteeringScheme", {"1"}, "1"},
        {"SetPadSteeringScheme", {"5", "1"}, "GetPadSteeringScheme", {"1"}, "1"},
        {"SetInvertYAxis", {"true", "1"}, "GetInvertYAxis", {"1"}, "true"},
        {"SetInvertYAxis", {"false", "2"}, "GetInvertYAxis", {"1"}, "true"},
        {"SetVibrations", {"false", "0"}, "GetVibrations", {"0"}, "false"},
        {"SetMouseSensivity", {"0", "0.5"}, "GetMouseSensivity", {"0"}, "0.5"},
        {"SetMouseSensivity", {"0", "inf"}, "GetMouseSensivity", {"0"}, "0.5"},
        {"SetKillCamFrequency", {"3"}, "GetKillCamFrequency", {}, "3"},
        {"SetKillCamFrequency", {"4"}, "GetKillCamFrequency", {}, "3"},
        {"SetHardcoreMode", {"true"}, "GetHardcoreMode", {}, "true"},
        {"SetShowSubtitles", {"false"}, "GetShowSubtitles", {}, "false"},
        {"SetSpeechLanguage", {"0"}, "GetSpeechLanguage", {}, "0"},
        {"SetSpeechLanguage", {"8"}, "GetSpeechLanguage", {}, "0"},
        {"GetController", {"7"}, "GetController", {"-1"}, "undefined"},
    };
    for (const auto& c : aRoundTrips)
    {
        Call(c.m_szSet, c.m_vSet);
        EXPECT_EQ(Call(c.m_szGet, c.m_vGet), c.m_szAnswer) << c.m_szSet << " then " << c.m_szGet;
    }
    // The 0.5 set above is stored as about 3.1623, the square root of 10, and comes back as 0.5.
    // The profile value is on another scale than the menu's slider.
    EXPECT_NEAR(Profile(0).m_fMouseSensitivity, 3.1623f, 0.001f);
    // The kill camera and hardcore calls take no player, so player 1's profile has to carry the
    // same values as player 0's.
    EXPECT_EQ(Profile(1).m_iKillCameraFrequency, 3) << "both profiles";
    EXPECT_EQ(Profile(1).m_bHardcoreMode, 1);

    Profile(0).SetControllerType(CControllerManager::EMCT_NONE);
    EXPECT_EQ(Call("GetController", {"0"}), "0") << "a stored type outside 0..4";
}

TEST_F(CMenuComponentsTest, TheControlsEventFiresForEveryControllerCallAndTheVisibleMovieHearsOfChangesOnce)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    m_pOptions.reset(new COptionsFlashCommunicatonComponent(m_pMovie.get()));
    // Keeps the player of each firing in order, so both the number of events and whom they concern
    // can be checked.
    struct CListener
    {
        std::vector<int> m_vPlayers;
        void On(int iPlayer) { m_vPlayers.push_back(iPlayer); }
    } listener;
    m_pOptions->GetControlsChangedEvent().Add(&listener, &CListener::On);
    Call("SetController", {"3", "1"});     // refused, the event still fires
    Call("SetController", {"4", "0"});
    Call("SetKeyboardSteeringScheme", {"1", "0"}); // past type 4: refused
    Call("SetController", {"1", "nan"});   // no player: nothing
    // The refused 3 gives player 1, the accepted 4 gives player 0, and the refused keyboard step
    // gives player 0 again. The call with nan adds nothing, because there is no player to report.
    EXPECT_EQ(listener.m_vPlayers, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Profile(0).GetControllerType(), CControllerManager::EMCT_KEYBOARD_MOUSE);

    m_pMovie->SetVisible(true);
    Call("SetController", {"1", "0"});
    // The movie is told from Update, not from the call itself. No Update has run before in this
    // test, so anything the earlier calls left waiting is covered by the same single notice.
    m_pOptions->Update(0.016f);
    EXPECT_EQ(Global("calls"), "OnControllerChange;") << "player 0's change";
    Call("SetController", {"1", "1"});
    Call("SetController", {"2", "1"});
    m_pOptions->Update(0.016f);
    // A second Update without a new change must add nothing. "calls" grows through the whole test,
    // so a repeated notice would show as a third entry.
    m_pOptions->Update(0.016f);
    EXPECT_EQ(Global("calls"), "OnControllerChange;OnControllerChange;") << "once for the changes of a frame";
    m_pMovie->SetVisible(false);
    Call("SetController", {"4", "0"});
    m_pOptions->Update(0.016f);
    EXPECT_EQ(Global("calls"), "OnControllerChange;OnControllerChange;") << "a hidden movie is not told";
    // The listener is a local, while the component lives on until TearDown. It has to leave the
    // event before it goes out of scope.
    m_pOptions->GetControlsChangedEvent().Remove(&listener, &CListener::On);
}

TEST_F(CMenuComponentsTest, ALanguageChangeReloadsTextsAndRestartsTheMenuOnce)
{
    if (!IsSetUp())
        return;
    CReportCapture reports; // the sample has only the English pack
    m_pOptions.reset(new COptionsFlashCommunicatonComponent(m_pMovie.get()));
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    // Sets a known starting language, so that asking for 0 is no change and asking for 2 is one.
    Profile(0).m_iSubtitlesLanguage = 0;
    Call("SetSubtitlesLanguage", {"0"});
    EXPECT_EQ(pScenes->GetNextScene(), nullptr) << "the same language restarts nothing";
    Call("SetSubtitlesLanguage", {"9"});
    EXPECT_EQ(pScenes->GetNextScene(), nullptr) << "no such language";
    EXPECT_EQ(Profile(0).m_iSubtitlesLanguage, 0);

    Call("SetSubtitlesLanguage", {"2"});
    // The cast gives null for any other kind of scene, so the assertion covers both that a restart
    // was requested and that it leads to the main menu.
    auto* pMenu = dynamic_cast<CMainMenuFlashScene*>(pScenes->GetNextScene());
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->GetStartPoint(), COptionsFlashCommunicatonComponent::LANGUAGE_RESTART_START_POINT);
    EXPECT_EQ(Profile(0).GetSubtitlesLanguage(), 2);
    Call("SetSubtitlesLanguage", {"2"});
    // Comparing the pointer with the scene already waiting shows that the second call did not put
    // another scene in its place.
    EXPECT_EQ(pScenes->GetNextScene(), pMenu) << "the second call changes nothing";

    // With the system language followed, the flag is cleared and speech goes back to 0.
    Profile(0).m_bUseSystemLanguage = 1;
    Profile(0).m_iSpeechLanguage = 3;
    // The stored 3 is not answered while the system language is followed. The language call below
    // then clears the flag and also overwrites the stored 3 with 0.
    EXPECT_EQ(Call("GetSpeechLanguage"), "0");
    Call("SetSubtitlesLanguage", {"1"});
    EXPECT_EQ(Profile(0).m_bUseSystemLanguage, 0);
    EXPECT_EQ(Profile(0).m_iSpeechLanguage, 0);
}

TEST_F(CMenuComponentsTest, TheSpeechPreviewPlaysOneLineAtATimeInTheFrontEndOnly)
{
    if (!IsSetUp())
        return;
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    // The voice event comes from the sound project, which may already be loaded, so it is loaded
    // only when absent.
    if (!pSound->GetProject())
        pSound->LoadProject(CMissionSoundManager_XPW::PROJECT_FILE);
    m_pOptions.reset(new COptionsFlashCommunicatonComponent(m_pMovie.get()));
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    Call("SetSpeechVolume", {"0.5"});
    CVoiceSound* pVoice = m_pOptions->GetVoiceSound();
    ASSERT_TRUE(pVoice->HasEvent()) << "the project's voice event";
    // Having the event and being idle are checked separately: the voice was able to play, and it
    // was the game type that kept it silent.
    EXPECT_TRUE(pVoice->IsIdle()) << "no sample during a mission";
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_FRONT_END;
    FmodTestAccess::UseTestClock();
    // Setting the speech volume is what starts the sample line. The call with 0.7 comes while that
    // line is still in its opening noise and must not start it over.
    Call("SetSpeechVolume", {"0.6"});
    EXPECT_TRUE(pVoice->IsBusy());
    Call("SetSpeechVolume", {"0.7"});
    EXPECT_EQ(pVoice->GetState(), CVoiceSound::STATE_START_NOISE) << "the second finds the channel busy";
    // The click, the line and the closing click play out on the sound clock.
    for (int i = 0; i < 300 && !pVoice->IsIdle(); ++i)
    {
        // Each pass moves the sound clock, then the sound manager, then the component by the same
        // 0.1 s, so the component sees what the sounds have just done. The limit of 300 passes, 30
        // s of sound, turns a voice that never ends into a failed assertion instead of a hang.
        FmodTestAccess::AdvanceClock(0.1);
        pSound->Update(0.1f);
        m_pOptions->Update(0.1f);
    }
    // Only the call with 0.6 was spoken. The one with 0.7 was dropped, not kept for later, or the
    // count would be 2.
    EXPECT_EQ(pVoice->GetStartedCount(), 1) << "one line spoken";
    ASSERT_TRUE(pVoice->IsIdle());
    Call("SetSpeechVolume", {"0.8"});
    EXPECT_TRUE(pVoice->IsBusy());
}

// --- simulated presses and the input component

struct SHoldCase
{
    int32_t m_iSignal;
    int32_t m_iPlayer;
    float m_fHeld; // s at 60 frames a second
    int m_iRepeats;
};

TEST(FakePressTest, HeldDirectionsRepeatAfterTheFirstIntervalThenFaster)
{
    // Signals 3, 4 and 6 repeat for either player, 0 and 7 do not, however long they are held.
    // With the first repeat at 0.6 s, two repeats by 0.9 s and three by 1.2 s fit a steady second
    // interval above 0.2 s and up to 0.3 s.
    const SHoldCase aCases[] = {{3, 0, 0.5f, 0}, {3, 0, 0.7f, 1}, {6, 1, 0.9f, 2},
                                {0, 0, 2.0f, 0}, {4, 1, 1.2f, 3}, {7, 0, 1.0f, 0}};
    for (const SHoldCase& c : aCases)
    {
        CFakePress press;
        struct CCounter
        {
            std::vector<CInputAdapter::SSignalEvent> m_vPresses;
            void On(const CInputAdapter::SSignalEvent& e) { m_vPresses.push_back(e); }
        } counter;
        press.GetPressEvent().Add(&counter, &CCounter::On);
        // The fields are signal, state and player, and state 0 is a press. The press itself raises
        // no event here, so the counter sees only the repeats that come out of Update.
        press.OnSignal({c.m_iSignal, 0, c.m_iPlayer});
        // Rounded to the nearest frame, so that 0.7 s is 42 frames even if the product falls
        // slightly below 42.
        const int iFrames = static_cast<int>(std::lround(c.m_fHeld * 60.0f));
        for (int i = 0; i < iFrames; ++i)
            press.Update(1.0f / 60.0f);
        EXPECT_EQ(static_cast<int>(counter.m_vPresses.size()), c.m_iRepeats) << c.m_iSignal << " " << c.m_fHeld;
        for (const CInputAdapter::SSignalEvent& e : counter.m_vPresses)
        {
            EXPECT_EQ(e.m_iId, c.m_iSignal);
            EXPECT_EQ(e.m_iState, 0);
            EXPECT_EQ(e.m_iPlayerIndex, c.m_iPlayer);
        }
        press.GetPressEvent().Remove(&counter, &CCounter::On);
    }
}

TEST(FakePressTest, AReleaseOrAResetStopsTheRepeatsAndBadSignalsAreIgnored)
{
    CFakePress press;
    int iPresses = 0;
    struct CCounter
    {
        int* m_pCount;
        void On(const CInputAdapter::SSignalEvent&) { ++*m_pCount; }
    } counter{&iPresses};
    press.GetPressEvent().Add(&counter, &CCounter::On);
    press.OnSignal({5, 0, 0});
    press.Update(0.5f);
    // State 1 is the release. The signal was held for 0.5 s, so the further 1.0 s must not count
    // toward the first repeat.
    press.OnSignal({5, 1, 0});
    press.Update(1.0f);
    EXPECT_EQ(iPresses, 0) << "released within 0.6 s";
    press.OnSignal({5, 0, 0});
    press.Update(0.61f);
    EXPECT_EQ(iPresses, 1);
    press.Reset();
    press.Update(5.0f);
    EXPECT_EQ(iPresses, 1);
    EXPECT_FALSE(press.IsRunning(0, 5));
    // A signal past the end, a player past the end and both negative must be dropped without a
    // trace. Signal 38, next to the refused 39, is then checked as not running.
    press.OnSignal({39, 0, 0});
    press.OnSignal({3, 0, 2});
    press.OnSignal({-1, 0, -1});
    EXPECT_FALSE(press.IsRunning(0, 38));
    press.Update(5.0f);
    EXPECT_EQ(iPresses, 1);
    press.GetPressEvent().Remove(&counter, &CCounter::On);
}

TEST_F(CMenuComponentsTest, AOnePressQueueKeepsItsFirstPressAndTheRestReachOnlyTheFakePressAndTheEvent)
{
    if (!IsSetUp())
        return;
    // The second argument is the queue's size. With room for one press, the later signals of the
    // frame cannot be queued, but they are still passed on to the event and the fake press.
    m_pInput.reset(new CInputFlashCommunicationComponent(m_pMovie.get(), 1));
    struct CListener
    {
        CInputFlashCommunicationComponent* m_pInput = nullptr;
        int m_iHeard = 0;
        // Leaves at its first signal, from inside the firing.
        void On(const CInputAdapter::SSignalEvent&)
        {
            ++m_iHeard;
            // The event must bear losing a listener while it is going through its list. The second
            // listener comes after this one and still has to hear the same signal.
            m_pInput->GetForwardedSignalEvent().Remove(this, &CListener::On);
        }
        void Stay(const CInputAdapter::SSignalEvent&) { ++m_iHeard; }
    } leaving, staying;
    leaving.m_pInput = m_pInput.get();
    m_pInput->GetForwardedSignalEvent().Add(&leaving, &CListener::On);
    m_pInput->GetForwardedSignalEvent().Add(&staying, &CListener::Stay);

    m_pInput->OnSignal({3, 0, 0});
    m_pInput->OnSignal({4, 0, 0});
    m_pInput->OnSignal({3, 1, 0}); // the release of the first, in the same frame
    EXPECT_EQ(m_pInput->GetQueuedCount(), 1u);
    EXPECT_EQ(leaving.m_iHeard, 1) << "removed itself while it fired";
    EXPECT_EQ(staying.m_iHeard, 3);
    EXPECT_FALSE(m_pInput->GetFakePress()->IsRunning(0, 3)) << "the release reached the fake press";
    EXPECT_TRUE(m_pInput->GetFakePress()->IsRunning(0, 4));
    // Update hands the queued press to the movie and empties the queue. The movie hears of 3
    // although its release has already come.
    m_pInput->Update(1.0f / 60.0f);
    EXPECT_EQ(Global("calls"), "OnInputEvent 3 0;");
    EXPECT_EQ(m_pInput->GetQueuedCount(), 0u);
    // With the update above this makes 43 frames, about 0.72 s since 4 was pressed: past the first
    // repeat at 0.6 s, and too early for a second one.
    for (int i = 0; i < 42; ++i)
        m_pInput->Update(1.0f / 60.0f);
    EXPECT_EQ(Global("calls"), "OnInputEvent 3 0;OnInputEvent 4 0;") << "the held 4 repeats after 0.6 s";
    m_pInput->GetForwardedSignalEvent().Remove(&staying, &CListener::Stay);
}

TEST_F(CMenuComponentsTest, TheComponentListensToThePlayersMenuSignalsAndTheCountDownCutsTheSecondPlayerOff)
{
    if (!IsSetUp())
        return;
    CInputAdapter* pAdapter = CInputAdapter::GetInstance();
    ASSERT_NE(pAdapter, nullptr);
    m_pInput.reset(new CInputFlashCommunicationComponent(m_pMovie.get(), 1));
    for (int32_t iPlayer = 0; iPlayer < 2; ++iPlayer)
    {
        m_pInput->StartForwardingMenuSignals(iPlayer);
        m_pInput->StartForwardingRotateSignal(iPlayer);
    }
    CInputAdapter::CPlayerInputAdapter& second = pAdapter->GetPlayer(1);
    for (int32_t iSignal : CInputFlashCommunicationComponent::MENU_SIGNALS)
        EXPECT_EQ(pAdapter->GetPlayer(0).m_aMenuSignals[iSignal].GetBoundObject(), m_pInput.get()) << iSignal;
    EXPECT_EQ(second.m_aMenuRotateSignals[1].GetBoundObject(), m_pInput.get());
    EXPECT_EQ(pAdapter->GetPlayer(0).m_aMenuRotateSignals[1].GetBoundObject(), m_pInput.get());
    Call("CoopCountDownStarted");
    // The order of MENU_SIGNALS carries meaning: the first COOP_SIGNAL_COUNT entries are taken
    // from the second player during the count-down, and the rest stay bound. Moving an entry in
    // the table changes what that player can still do.
    for (int i = 0; i < CInputFlashCommunicationComponent::MENU_SIGNAL_COUNT; ++i)
    {
        const int32_t iSignal = CInputFlashCommunicationComponent::MENU_SIGNALS[i];
        EXPECT_EQ(second.m_aMenuSignals[iSignal].GetBoundObject(),
                  i < CInputFlashCommunicationComponent::COOP_SIGNAL_COUNT ? nullptr : m_pInput.get())
            << iSignal;
    }
    Call("CoopCountDownBroken");
    EXPECT_EQ(second.m_aMenuSignals[0].GetBoundObject(), m_pInput.get());

    // The second player's pad: the right stick's vertical axis reaches the movie at the update.
    pAdapter->SetPlayersCount(2);
    StandInInput::PlugPad(0);
    // The pad plugged in as number 0 must go to the second player, or the stick movements below
    // would be reported for the wrong one.
    ASSERT_EQ(pAdapter->DescribePlayerDevices(1), "GamePadWin32");
    // "calls" only grows, so the text so far is kept and the new entries are compared behind it.
    const std::string sBefore = Global("calls");
    StandInInput::MoveStick(0, 1, 0.0f, -1.0f);
    EXPECT_EQ(Global("calls"), sBefore) << "queued, not handed to the movie at once";
    m_pInput->Update(0.0f);
    StandInInput::MoveStick(0, 1, 0.0f, 0.0f);
    // No time has to pass for queued input to be delivered. The stick's return to the middle is an
    // event of its own, so the movie hears 0 after -1.
    m_pInput->Update(0.0f);
    EXPECT_EQ(Global("calls"), sBefore + "OnAnalogInputEvent 1 -1 1;OnAnalogInputEvent 1 0 1;");
    m_pInput.reset();
    EXPECT_EQ(second.m_aMenuSignals[0].GetBoundObject(), nullptr) << "the destructor leaves nothing bound";
    EXPECT_EQ(second.m_aMenuRotateSignals[1].GetBoundObject(), nullptr);
    // Comes last because second refers to an object inside the adapter and must not be used once
    // the adapter is gone.
    CInputAdapter::DestroyInstance();
}

// The menu is released behind the curtain, sometimes after the mission has bound its keys: the
// menu's component, stopping or going, leaves the keys another listener has taken since.
TEST_F(CMenuComponentsTest, StoppingOrGoingLeavesTheSignalsAnotherListenerTookSince)
{
    if (!IsSetUp())
        return;
    CInputAdapter* pAdapter = CInputAdapter::GetInstance();
    ASSERT_NE(pAdapter, nullptr);
    struct CScene
    {
        int m_iHeard = 0;
        void On(const CInputAdapter::SSignalEvent&) { ++m_iHeard; }
    } scene;
    CInputAdapter::CPlayerInputAdapter& first = pAdapter->GetPlayer(0);
    const int32_t iTaken = CInputFlashCommunicationComponent::MENU_SIGNALS[1];
    const int32_t iLeft = CInputFlashCommunicationComponent::MENU_SIGNALS[0];
    // The first pass stops the forwarding and the second destroys the component. Both have to
    // release the component's own bindings and leave the foreign one alone.
    for (const bool bDestroy : {false, true})
    {
        m_pInput.reset(new CInputFlashCommunicationComponent(m_pMovie.get(), 1));
        m_pInput->StartForwardingMenuSignals(0);
        // A signal holds one binding, so this replaces the component's. The component may later
        // clear the signal only if it is still the bound object.
        first.m_aMenuSignals[iTaken].Bind(&scene, &CScene::On);
        if (bDestroy)
            m_pInput.reset();
        else
            m_pInput->StopForwardingMenuSignals(0);
        EXPECT_EQ(first.m_aMenuSignals[iTaken].GetBoundObject(), &scene) << bDestroy;
        EXPECT_EQ(first.m_aMenuSignals[iLeft].GetBoundObject(), nullptr) << bDestroy << ": its own go";
        const int iHeard = scene.m_iHeard;
        // Calling the signal shows that the scene is really still reached, not merely that the
        // stored pointer looks right.
        first.m_aMenuSignals[iTaken].Call(CInputAdapter::SSignalEvent{iTaken, CInputAdapter::SIGNAL_PRESSED, 0});
        EXPECT_EQ(scene.m_iHeard, iHeard + 1) << bDestroy;
        first.m_aMenuSignals[iTaken].UnbindIfBoundTo(&scene);
    }
    m_pInput.reset();
    CInputAdapter::DestroyInstance();
}

TEST_F(CMenuComponentsTest, TheCoopCountDownCopiesTheDifficultyOnceAndEndsWithTheSecondPlayer)
{
    if (!IsSetUp())
        return;
    m_pInput.reset(new CInputFlashCommunicationComponent(m_pMovie.get(), 1));
    Profile(0).SetDifficulty(2);
    Call("CoopCountDownStarted");
    EXPECT_TRUE(m_pInput->IsCoopCountDownRunning());
    EXPECT_EQ(Profile(1).GetDifficulty(), 2);
    // Setting a different value makes a second copy visible: it would bring the 2 back.
    Profile(1).SetDifficulty(0);
    Call("CoopCountDownStarted");
    EXPECT_EQ(Profile(1).GetDifficulty(), 0) << "copied once";
    // The count-down needs the second player, so ending that player's forwarding ends it as well.
    // A break that arrives afterwards finds nothing running and changes nothing.
    m_pInput->StopForwardingMenuSignals(1);
    EXPECT_FALSE(m_pInput->IsCoopCountDownRunning());
    Call("CoopCountDownBroken");
    EXPECT_FALSE(m_pInput->IsCoopCountDownRunning());
}

// --- the game-menu component

TEST_F(CMenuComponentsTest, TheGameMenuAnswersCampaignGameTypeAndCheckpoint)
{
    if (!IsSetUp())
        return;
    m_pGameMenu.reset(new CGameMenuFlashCommunicationComponent(m_pMovie.get()));
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    // -1 means no campaign. Scenes 14 and 15 are neighbours in different campaigns, and 29 and 30
    // lie on either side of an end. Scene 39 belongs to campaign 0 again, so the number does not
    // simply rise with the scene. -1 and 46 belong to no campaign.
    const struct
    {
        int32_t m_iScene;
        const char* m_szCampaign;
    } aScenes[] = {{14, "1"}, {39, "0"}, {30, "-1"}, {0, "0"}, {15, "2"}, {29, "3"}, {-1, "-1"}, {46, "-1"}};
    for (const auto& c : aScenes)
    {
        session.m_currentScene = c.m_iScene;
        EXPECT_EQ(Call("GetCampaignId"), c.m_szCampaign) << c.m_iScene;
    }
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_SURVIVAL;
    // The game type is a set of flags, and the movie gets the combined number: the two flags give
    // 9, which is 8 + 1.
    EXPECT_EQ(Call("GetGameType"), "9");
    EXPECT_EQ(Call("GetCheckpointAvailable"), "false");
    EXPECT_EQ(Call("GetObjectivesIds", {"1"}), "undefined") << "outside a mission";
    EXPECT_EQ(Call("GetObjectivesStates", {"0"}), "undefined");
}
} // namespace
