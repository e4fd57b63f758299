// The main menu's starts: each start handler's scene and what it writes into the game session,
// the quick-play locations, the dog fight's truncated settings, keys the data does not know and
// scene names that leave the data, "GetStartPointParameters" and "SetDifficultyLevel", the
// background preload behind the curtain (a second choice, the deadline, the cancel that waits,
// the start that ends the preload first) and the co-op join while a curtain covers the menu.
#include "Game/FileSystem/ContentManager.h"
#include "Game/FileSystem/PreCachedResources.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MainMenuStart.h"
#include "Game/Scenes/FrontEnd/StandardFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/ThreadedPreloadTask.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"
#include "Game/Scenes/QuickPlay/SurvivalFightSingle.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/TrophyManager/Trophy.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VThreadManager.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace
{
// A curtain that covers and uncovers at once.
class CInstantCurtain : public COverlayCurtain
{
public:
    // Init, DeInit and Update are empty, so time and engine calls never move this curtain. Its
    // state changes only through the fade, show and hide calls and SetState below, and a test can
    // read the result right after the call that caused it.
    void Init() override {}
    void DeInit() override {}
    void Update(float) override {}
    void FadeIn() override { m_iState = CURTAIN_COVERING; }
    void FadeOut() override { m_iState = CURTAIN_HIDDEN; }
    void HideImmediately() override { m_iState = CURTAIN_HIDDEN; }
    void ShowImmediately() override { m_iState = CURTAIN_COVERING; }
    // Changes the state without any request behind it. The join test covers the menu this way
    // while the scene manager's m_bCurtainRequested stays untouched, so it looks at the covered
    // state by itself.
    void SetState(int32_t iState) { m_iState = iState; }
};

// A preload that runs until the test lets it go or it is cancelled.
struct SHeldWork
{
    // The test sets this one and the preload's thread reads it; the two below go the other way.
    // They are atomics because the test body carries on while the work is running.
    std::atomic<bool> m_bRelease{false};
    std::atomic<bool> m_bSawCancel{false};
    std::atomic<bool> m_bEnded{false};

    // The returned function captures this, so the SHeldWork must outlive the task that runs it. A
    // test has to see the task end, through WaitUntilEnded, WaitForTask or a menu call that
    // cancels and waits, before its local SHeldWork goes out of scope.
    MenuPreload::TWork Work()
    {
        return [this](const char*, const CPlanePreCacher& worker) {
            // Looks at both flags about once a millisecond and leaves on whichever is set first.
            // When m_bRelease is already true as the task begins, the body never runs and the
            // preload ends by itself at once, which is how some tests get a preload that is over
            // before the next menu frame.
            while (!m_bRelease.load() && !worker.IsCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Written before m_bEnded, so a test that has seen m_bEnded true reads the final
            // answer about the cancel. A preload that was released and not cancelled leaves it
            // false, and the tests use that to tell the two ways of ending apart.
            m_bSawCancel = worker.IsCancelled();
            m_bEnded = true;
            // No check in these tests depends on this number: where the run log of this work is
            // searched, the text looked for stops at the word "done", before any count.
            return 7;
        };
    }
};

// Arguments of a movie call: texts, then numbers and bools as given.
struct SArg
{
    // The kind decides which setter Args uses, so a value arrives at the handler with exactly the
    // type the test gave it.
    enum EKind
    {
        TEXT,
        NUMBER,
        BOOL
    } m_eKind;
    std::string m_sText;
    // Carries NUMBER and BOOL alike. A bool is stored as 1.0f or 0.0f, and Args turns it back by
    // comparing with zero; for TEXT the field is 0 and not read.
    float m_fNumber;
};
// T, N and B keep the tables short enough to read like the movie's own call: {T("STR_M1"), N(10),
// B(true)} is a text, the number 10.0 and a bool, in the order the handler takes them.
SArg T(const std::string& s) { return {SArg::TEXT, s, 0.0f}; }
SArg N(float f) { return {SArg::NUMBER, "", f}; }
SArg B(bool b) { return {SArg::BOOL, "", b ? 1.0f : 0.0f}; }

// Gives each test a menu at start point 1 holding the missions of MakeData, with a curtain that
// needs no time. The fixture object is new for each test, but the scene manager, the preload's
// hook and the singletons are not part of it, so TearDown has to put those back itself.
class CMainMenuStartTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        // When the base fixture is not set up, the members below stay null. Each test body
        // therefore begins with the same check and returns, and TearDown skips its own part; a new
        // test that leaves the check out would work on null pointers.
        if (!IsSetUp())
            return;
        m_pScenes = GetOrvexEngine()->GetSceneManager();
        m_pCurtain = new CInstantCurtain;
        // Hidden before it is handed over, so each test begins with an open menu. The input tests
        // rest on this, because the menu connects its input only while no curtain covers it.
        m_pCurtain->HideImmediately();
        m_pScenes->SetCurtain(m_pCurtain);
        // Called for its side effect: it makes the singleton whose pre-cached resources and scene
        // lookup the menu and the tests use later. TearDown destroys it again, so one test's
        // resources do not reach the next.
        CVNFileSystemManager::GetInstance();
        m_pMenu.reset(new CMainMenuFlashScene(1));
        m_pMenu->SetDataHandler(MakeData());
    }
    void TearDown() override
    {
        if (IsSetUp())
        {
            // The preload has to end first. A task still running calls into the test's work and
            // may write to the pre-cached resources, so it is cancelled and waited for before the
            // hook, the menu and the file system manager go.
            MenuPreload::CancelAndWait();
            // The hook belongs to MenuPreload and not to this object. Null brings back the game's
            // own preload; otherwise the next test would run this test's function, whose captured
            // objects no longer exist.
            MenuPreload::SetWorkForTests(nullptr);
            m_pMenu.reset();
            CInputAdapter::DestroyInstance();
            // IsCreated is asked first because GetInstance would make a new manager only to empty
            // it. The resources are released while the manager that holds them still exists, hence
            // before DestroyInstance.
            if (CVNFileSystemManager::IsCreated())
                CVNFileSystemManager::GetInstance()->GetPreCachedResources().ReleaseAll();
            CVNFileSystemManager::DestroyInstance();
            CGlobalData::GetInstance()->DestroyProfileData();
            // A test that stopped with the curtain still asked for, by a failed ASSERT for
            // example, leaves no request behind for the next one.
            m_pScenes->m_bCurtainRequested = false;
        }
        MissionTest::CSampleDataFixture::TearDown();
    }

    // Two missions (the second's scene leaves the data) and planes 3 (default) and 5 offered.
    static CMainMenuDataHandler* MakeData()
    {
        CReportCapture reports; // the handler's own file is not there
        // The name leads to no file, so the handler starts without missions and everything it
        // knows comes from the text read below.
        auto* pData = new CMainMenuDataHandler("MenuScaleform/NoSuchMissionData.xml");
        // Objectives of type 0 go to the primary list and type 1 to the secondary. STR_M1 has
        // three of type 0 (P1, P2, P3) and one of type 1 (S1), so the start test sees a list with
        // more keys than the session takes, where P3 is left out, and a list with one entry still
        // empty.
        const std::string sFile =
            std::string("<MissionObjectivesMapping>"
                        "<Mission lockitId=\"STR_M1\" scene=\"Britain_MS_00.vscene\">"
                        "<Objective type=\"0\" lockitId=\"P1\"/><Objective type=\"1\" lockitId=\"S1\"/>"
                        "<Objective type=\"0\" lockitId=\"P2\"/><Objective type=\"0\" lockitId=\"P3\"/>"
                        "<Plane xml=\"") + GetPlaneXMLConfigFileName(3) + "\" default=\"true\"/>"
                        "<Plane xml=\"" + GetPlaneXMLConfigFileName(5) + "\"/>"
                        "</Mission>"
                        "<Mission lockitId=\"STR_OUT\" scene=\"../../Config.vscene\"/>"
                        "</MissionObjectivesMapping>";
        std::string sError;
        // EXPECT and not ASSERT: gtest's fatal checks return without a value, which does not
        // compile in a function that returns a pointer. On a failure the parser's own message is
        // printed.
        EXPECT_TRUE(pData->ReadText(sFile.data(), sFile.size(), sError)) << sError;
        return pData;
    }
    static CVectorAnimationArgs Args(const std::vector<SArg>& vArgs)
    {
        // The block has the full capacity however few arguments are given; its count is what tells
        // a handler how many there are. Args({}) therefore stands for a movie call with no
        // arguments, and the refusal and difficulty tables both use one.
        CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
        for (const SArg& arg : vArgs)
        {
            CVectorAnimationRegisterParameter value;
            // Nothing is converted between kinds. T("2") arrives as a string and not as the number
            // 2, and the difficulty test uses that to show that a text sets no level.
            if (arg.m_eKind == SArg::TEXT)
                value.SetString(arg.m_sText.c_str());
            else if (arg.m_eKind == SArg::NUMBER)
                value.SetNumber(arg.m_fNumber);
            else
                value.SetBool(arg.m_fNumber != 0.0f);
            args.PushBack(value);
        }
        return args;
    }
    template <class F>
    CVectorAnimationArgs Call(F pMember, const std::vector<SArg>& vArgs)
    {
        // A handler answers by writing into the same block it was given, so the block is returned
        // to the test. For a handler such as OnGetDLC the answer is then read from the first entry
        // of the returned block.
        CVectorAnimationArgs args = Args(vArgs);
        ((*m_pMenu).*pMember)(&args);
        return args;
    }
    // The movie names a plane by two texts, its model and its camouflage, while the session stores
    // a plane number. Building both texts from the number lets a test put plane 5 in and expect 5
    // back.
    static std::string Model(int32_t iPlane) { return GetPlaneModelId(iPlane); }
    static std::string Camo(int32_t iPlane) { return GetPlaneCamoId(iPlane); }
    SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }
    CPreCachedResources& Resources() { return CVNFileSystemManager::GetInstance()->GetPreCachedResources(); }
    // The menu screen opened on a menu configuration whose main menu is the given test movie,
    // found before the sample's (written into the build's folder szFolder).
    void OpenMenuScreenWithMovie(const char* szFolder, const char* szMovie)
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(SKARROW_BINARY_DIR) / "Testing" / szFolder;
        m_MovieFolder = folder;
        fs::create_directories(folder / "MenuScaleform");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the menu screen is opened and reads it.
        std::ofstream(folder / "MenuScaleform" / "FlashMenuConfiguration.xml")
            << "<MenuConfig><MainMenu filename=\"" << szMovie
            << "\"/><MissionData arcade=\"MenuScaleform/MissionData.xml\"/></MenuConfig>";
        // The sample's folder is taken out here and added again after the menu screen is opened,
        // so the test's folder comes before it in the list. The test's menu configuration is then
        // the one found, while everything it does not contain still comes from the sample.
        ASSERT_TRUE(Vision::File.RemoveDataDirectory(SKARROW_BINARY_DIR "/run"));
        ASSERT_TRUE(Vision::File.AddDataDirectory(folder.string().c_str()));
        OpenMenuScreen();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
        CVNFileSystemManager::GetInstance()->SetDataRoot(SKARROW_BINARY_DIR "/run");
    }
    void RemoveMovieFolder()
    {
        // Unmounted before it is deleted, so no later lookup goes to a folder that is gone. The
        // tests that opened a movie call this as their last step. The error_code form of
        // remove_all reports a failed delete instead of throwing.
        Vision::File.RemoveDataDirectory(m_MovieFolder.string().c_str());
        std::error_code error;
        std::filesystem::remove_all(m_MovieFolder, error);
    }
    void WaitUntilEnded(const SHeldWork& work)
    {
        // Waits for the held state and not for m_bEnded, because the work sets that flag shortly
        // before its task has returned, and a menu frame in that gap would still find a running
        // preload. The wait is bounded at 5000 turns of a millisecond, so a task nobody released
        // or cancelled fails the test and does not hang it.
        for (int i = 0; i < 5000 && MenuPreload::GetHeldState() != MenuPreload::HELD_FINISHED; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(work.m_bEnded.load());
    }

    COrvexSceneManager* m_pScenes = nullptr;
    CInstantCurtain* m_pCurtain = nullptr; // the scene manager's
    // Owned here and reset in TearDown before the singletons go. One test resets it earlier
    // itself; the second reset then finds null and does nothing.
    std::unique_ptr<CMainMenuFlashScene> m_pMenu;
    std::filesystem::path m_MovieFolder; // of OpenMenuScreenWithMovie
};

using CMenuHandler = void (CMainMenuFlashScene::*)(CVectorAnimationArgs*);

// One row of the start table: the handler is called with the arguments, then the next scene, the
// two selected planes and the objective keys are compared with what the row expects.
struct SStartCase
{
    const char* m_szName;
    CMenuHandler m_pHandler;
    std::vector<SArg> m_vArgs;
    // Points at the type_info because such objects cannot be copied. Comparing it with typeid of
    // the next scene demands the exact type, where a dynamic_cast would also accept a class
    // derived from it.
    const std::type_info* m_pScene;
    // An expected 42 is the mark the loop writes before the start and means the start leaves that
    // entry alone, as the one-player survival does with player 1. The one-player mission does
    // write that entry, so its row expects 130 and not 42.
    int32_t m_aiPlanes[2];
    bool m_bObjectives; // a campaign start records the mission's objective keys
};

TEST_F(CMainMenuStartTest, EachStartHandsItsSceneToTheSceneManagerAndWritesTheSession)
{
    if (!IsSetUp())
        return;
    // These guard the table itself: with an empty model id, or with planes 3 and 5 sharing both
    // texts, a start that confused its planes could still pass.
    ASSERT_NE(Model(3), "");
    ASSERT_NE(Model(5), "");
    ASSERT_NE(Model(3) + Camo(3), Model(5) + Camo(5));
    using C = CMainMenuFlashScene;
    // The order of the planes changes between rows: StartSkyduel gives 3 then 5, StartMultiSkyduel
    // 5 then 3. A handler that swapped the two players or fell back to the default plane 3 would
    // fail in at least one of them.
    const std::vector<SStartCase> vCases = {
        {"StartMission", &C::OnStartMission, {T("STR_M1"), T(Model(5)), T(Camo(5))}, &typeid(CVorennaMission), {5, 130}, true},
        {"StartCoopMission", &C::OnStartCoopMission, {T("STR_M1"), T(Model(3)), T(Camo(3)), T(Model(5)), T(Camo(5))},
         &typeid(CVorennaSplitMission), {3, 5}, true},
        {"StartSkyduel", &C::OnStartSkyduel,
         {T("STR_MENU_QP_Location_1"), T(Model(3)), T(Camo(3)), T(Model(5)), T(Camo(5)), B(true), N(10), N(4), N(2)},
         &typeid(CSkyduelSingle), {3, 5}, false},
        {"StartMultiSkyduel", &C::OnStartMultiSkyduel,
         {T("STR_MENU_QP_Location_2"), T(Model(5)), T(Camo(5)), T(Model(3)), T(Camo(3)), B(false), N(5), N(1), N(0)},
         &typeid(CSkyduelMulti), {5, 3}, false},
        {"StartSurvival", &C::OnStartSurvival, {T("STR_MENU_QP_Location_8"), T(Model(5)), T(Camo(5)), B(true)},
         &typeid(CSurvivalFightSingle), {5, 42}, false},
        {"StartCoopSurvival", &C::OnStartCoopSurvival,
         {T("STR_MENU_QP_Location_9"), T(Model(3)), T(Camo(3)), T(Model(5)), T(Camo(5)), B(true)},
         &typeid(CSurvivalFightMulti), {3, 5}, false},
    };
    for (const SStartCase& start : vCases)
    {
        SCOPED_TRACE(start.m_szName);
        CReportCapture reports;
        // A fresh session for each row; otherwise the planes and objective keys written by the row
        // before could pass for this row's.
        Session() = SGameSession();
        // Set beforehand so that the check below proves the start wrote a game type of its own.
        Session().m_gameType = GAME_TYPE_FRONT_END;
        Session().m_selectedPlane[0] = Session().m_selectedPlane[1] = 42; // what a start does not write stays
        Call(start.m_pHandler, start.m_vArgs);
        // The loop does not clear the next scene between rows. The six rows expect six different
        // types, so a start that set no scene, leaving the one of the row before, is caught by the
        // type comparison.
        COrvexScene* pNext = m_pScenes->GetNextScene();
        ASSERT_NE(pNext, nullptr);
        EXPECT_EQ(typeid(*pNext), *start.m_pScene);
        EXPECT_EQ(Session().m_selectedPlane[0], start.m_aiPlanes[0]);
        EXPECT_EQ(Session().m_selectedPlane[1], start.m_aiPlanes[1]);
        EXPECT_NE(Session().m_gameType, GAME_TYPE_FRONT_END) << "the play's own game type";
        if (start.m_bObjectives)
        {
            EXPECT_STREQ(Session().m_primaryObjectives[0].AsChar(), "P1");
            EXPECT_STREQ(Session().m_primaryObjectives[1].AsChar(), "P2") << "two keys a list";
            EXPECT_STREQ(Session().m_secondaryObjectives[0].AsChar(), "S1");
            EXPECT_STREQ(Session().m_secondaryObjectives[1].AsChar(), "") << "a list with one key";
        }
        else
            EXPECT_STREQ(Session().m_primaryObjectives[0].AsChar(), "");
    }
}

TEST_F(CMainMenuStartTest, TheQuickPlayLocationsAreTheNineOfTheTableAndTheirScenes)
{
    if (!IsSetUp())
        return;
    // The last three rows are near misses: a tenth location, the first key in lower case and an
    // empty key. They show that the key is matched whole and with its case, and that no match
    // gives an empty file name.
    const struct
    {
        const char* m_szKey;
        const char* m_szScene;
    } aCases[] = {{"STR_MENU_QP_Location_1", "QP_Dover.vscene"},       {"STR_MENU_QP_Location_2", "QP_London.vscene"},
                  {"STR_MENU_QP_Location_3", "QP_France_Day.vscene"},  {"STR_MENU_QP_Location_4", "QP_Iwo_Jima.vscene"},
                  {"STR_MENU_QP_Location_5", "QP_Midway.vscene"},      {"STR_MENU_QP_Location_6", "QP_Kursk_Night.vscene"},
                  {"STR_MENU_QP_Location_7", "QP_Zaporizhia.vscene"},  {"STR_MENU_QP_Location_8", "QP_Tobruk.vscene"},
                  {"STR_MENU_QP_Location_9", "QP_El_Alamein.vscene"},  {"STR_MENU_QP_Location_10", ""},
                  {"str_menu_qp_location_1", ""},                      {"", ""}};
    for (const auto& location : aCases)
    {
        SCOPED_TRACE(location.m_szKey);
        EXPECT_EQ(MainMenuStart::GetQuickPlayLocationSceneFile(location.m_szKey), location.m_szScene);
    }
    // A null key is a permitted argument and gives -1.
    EXPECT_EQ(MainMenuStart::GetQuickPlayLocationScene(nullptr), -1);
}

// The menu movie starts a co-op mission through the function the menu installs in it at its
// start: the split-screen mission is next, with both players' planes and the mission's goals.
TEST_F(CMainMenuStartTest, TheMenuMoviesCoopStartReachesTheFunctionTheMenuInstalled)
{
    if (!IsSetUp())
        return;
    // An ASSERT inside the helper leaves only the helper. This wrapper stops the test as well,
    // before Init would run on a menu screen that was not opened.
    ASSERT_NO_FATAL_FAILURE(OpenMenuScreenWithMovie("MainMenuCoopStartData", "Movies/MenuCalls.swf"));
    CReportCapture reports;
    Session().m_selectedPlane[0] = Session().m_selectedPlane[1] = 42;
    m_pMenu->Init();
    CVectorAnimation* pMovie = m_pMenu->GetMovie();
    ASSERT_NE(pMovie, nullptr);
    // The movie gets nothing back from this function, hence "undefined". What the call did can
    // only be read from the scene manager and the session, which the checks below do.
    EXPECT_EQ(MenuMovieTest::Call(pMovie, "StartCoopMission",
                                  {"s:STR_M1", "s:" + Model(3), "s:" + Camo(3), "s:" + Model(5), "s:" + Camo(5)}, 5),
              "undefined");
    COrvexScene* pNext = m_pScenes->GetNextScene();
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(typeid(*pNext), typeid(CVorennaSplitMission));
    EXPECT_EQ(Session().m_selectedPlane[0], 3);
    EXPECT_EQ(Session().m_selectedPlane[1], 5);
    EXPECT_STREQ(Session().m_primaryObjectives[0].AsChar(), "P1");
    // The menu is closed before the folder its configuration came from is unmounted and deleted.
    m_pMenu->DeInit();
    RemoveMovieFolder();
}

TEST_F(CMainMenuStartTest, TheDogFightsNumbersAreTruncatedTowardZero)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    Call(&CMainMenuFlashScene::OnStartSkyduel, {T("STR_MENU_QP_Location_3"), T(Model(3)), T(Camo(3)), T(Model(5)),
                                                T(Camo(5)), B(false), N(10.9f), N(4.2f), N(2.0f)});
    auto* pFight = dynamic_cast<CSkyduelSingle*>(m_pScenes->GetNextScene());
    ASSERT_NE(pFight, nullptr);
    // Truncated and not rounded: 10.9 becomes 10 where rounding would give 11, 4.2 becomes 4, and
    // the exact 2.0 stays 2.
    EXPECT_EQ(pFight->GetSettings().m_iMaxScore, 10);
    EXPECT_EQ(pFight->GetSettings().m_iMaxEnemies, 4);
    EXPECT_EQ(pFight->GetSettings().m_iAISkillLevel, 2);
    EXPECT_EQ(pFight->GetSettings().m_bCrosshair, 0);
    EXPECT_EQ(pFight->GetSettings().m_aiPlaneTypes[0], 3);
    EXPECT_EQ(pFight->GetSettings().m_aiPlaneTypes[1], 5);

    // Called directly for numbers at the edges. -3.7 becomes -3, which tells truncation toward
    // zero from rounding down to -4. Converting a NaN or a float beyond the integer's range is
    // undefined in C++, so each needs an answer of its own: NaN gives 0, and 1e20 gives the
    // largest int32_t.
    const SSkyduelSettings negative = MainMenuStart::MakeSkyduelSettings(1, 2, -3.7f, std::nanf(""), 1e20f, true);
    EXPECT_EQ(negative.m_iMaxScore, -3);
    EXPECT_EQ(negative.m_iMaxEnemies, 0) << "not a number";
    EXPECT_EQ(negative.m_iAISkillLevel, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(negative.m_bCrosshair, 1);
}

TEST_F(CMainMenuStartTest, UnknownKeysAndScenesOutsideTheDataKeepTheMenu)
{
    if (!IsSetUp())
        return;
    using C = CMainMenuFlashScene;
    // The rows fail for different reasons: a key the data does not have, a mission whose scene
    // name leads out of the data, fewer arguments than the handler takes, and a scene file name
    // given where a location key belongs. All must end the same way, with no scene, no preload, no
    // curtain and an untouched session.
    const struct
    {
        CMenuHandler m_pHandler;
        std::vector<SArg> m_vArgs;
    } aCases[] = {
        {&C::OnStartMission, {T("STR_NO_SUCH_MISSION"), T(Model(3)), T(Camo(3))}},
        {&C::OnStartMission, {T("STR_OUT"), T(Model(3)), T(Camo(3))}},
        {&C::OnStartCoopMission, {T("STR_OUT"), T(Model(3)), T(Camo(3)), T(Model(3)), T(Camo(3))}},
        {&C::OnStartMission, {}},
        {&C::OnStartSkyduel, {T("STR_MENU_QP_Location_0"), T(Model(3)), T(Camo(3)), T(Model(5)), T(Camo(5)), B(true), N(1), N(1), N(1)}},
        {&C::OnStartMultiSkyduel, {T("../QP_Dover.vscene")}},
        {&C::OnStartSurvival, {T("QP_Dover.vscene"), T(Model(3)), T(Camo(3)), B(true)}},
        {&C::OnStartCoopSurvival, {T("")}},
        {&C::OnMissionChosen, {T("STR_OUT")}},
        {&C::OnMissionChosen, {T("STR_NO_SUCH_MISSION")}},
    };
    for (const auto& start : aCases)
    {
        CReportCapture reports;
        // Made new for each row, so that PLANE_NONE below is the value an untouched session has.
        Session() = SGameSession();
        Call(start.m_pHandler, start.m_vArgs);
        EXPECT_EQ(m_pScenes->GetNextScene(), nullptr);
        EXPECT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_NONE);
        EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
        EXPECT_EQ(Session().m_selectedPlane[0], PLANE_NONE) << "nothing is written";
        EXPECT_GT(reports.Count(), 0u) << "the menu says why it stays";
    }
    for (const char* szScene : {"Britain_MS_00.vscene", "QP_Dover.vscene"})
        EXPECT_TRUE(MainMenuStart::IsSceneNameWithinData(szScene)) << szScene;
    // A scene name has to be a bare file name. "Scenes/Britain_MS_00.vscene" would stay inside the
    // data and is still refused for its separator; either kind of slash, a drive's colon, a line
    // break, an empty name, a null one and one character more than MAX_SCENE_NAME are refused as
    // well.
    for (const char* szScene : {"", "../Britain_MS_00.vscene", "Scenes/Britain_MS_00.vscene", "..\\a.vscene",
                                "C:Britain_MS_00.vscene", "/etc/passwd", "a\nb.vscene"})
        EXPECT_FALSE(MainMenuStart::IsSceneNameWithinData(szScene)) << szScene;
    EXPECT_FALSE(MainMenuStart::IsSceneNameWithinData(std::string(MainMenuStart::MAX_SCENE_NAME + 1, 'a').c_str()));
    EXPECT_FALSE(MainMenuStart::IsSceneNameWithinData(nullptr));
}

// Missions the data cannot fly: a scene that is not in the data, a default plane of the game's
// table without a record in the game data, a default plane none of the game's; and one that
// can, offering such a plane as well.
CMainMenuDataHandler* MakeLackingData()
{
    CReportCapture reports;
    auto* pData = new CMainMenuDataHandler("MenuScaleform/LackingMissionData.xml");
    const std::string sPlane3 = std::string("<Plane xml=\"") + GetPlaneXMLConfigFileName(3) + "\" default=\"true\"/>";
    // Neither plane is marked as default, so STR_M1 flies plane 3 unless a start asks for one of
    // these by model and camouflage. Plane 2 has no record in the game data; plane 0 has one,
    // which the test below switches off and on again.
    const std::string sPlane2 = std::string("<Plane xml=\"") + GetPlaneXMLConfigFileName(2) + "\"/>" +
                                "<Plane xml=\"" + GetPlaneXMLConfigFileName(0) + "\"/>";
    const std::string sFile =
        "<MissionObjectivesMapping>"
        "<Mission lockitId=\"STR_NO_SCENE\" scene=\"Britain_MS_09.vscene\">" + sPlane3 + "</Mission>"
        "<Mission lockitId=\"STR_NO_RECORD\" scene=\"Britain_MS_00.vscene\"><Plane xml=\"" +
        GetPlaneXMLConfigFileName(2) + "\" default=\"true\"/></Mission>"
        "<Mission lockitId=\"STR_NO_PLANE\" scene=\"Britain_MS_00.vscene\">"
        "<Plane xml=\"XML\\PlaneConfig\\NoSuch.xml\" default=\"true\"/></Mission>"
        "<Mission lockitId=\"STR_M1\" scene=\"Britain_MS_00.vscene\"><Objective type=\"0\" lockitId=\"P1\"/>" + sPlane3 +
        sPlane2 + "</Mission>"
        "</MissionObjectivesMapping>";
    std::string sError;
    EXPECT_TRUE(pData->ReadText(sFile.data(), sFile.size(), sError)) << sError;
    return pData;
}

TEST_F(CMainMenuStartTest, AMissionWhoseSceneOrPlaneTheDataLacksIsNamedAndTheMenuStaysAsItWas)
{
    if (!IsSetUp())
        return;
    ASSERT_FALSE(CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(2)->m_bLoaded)
        << "plane 2 stands for a plane of the game the data has no record of";
    ASSERT_TRUE(CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(3)->m_bLoaded);
    m_pMenu->SetDataHandler(MakeLackingData());
    using C = CMainMenuFlashScene;
    // The report names a plane by its configuration file and not by its number, so the expected
    // text is built from the same table the game uses.
    const std::string sNoRecord = std::string("the plane \"") + GetPlaneXMLConfigFileName(2) + "\"";
    const struct
    {
        const char* m_szName;
        CMenuHandler m_pHandler;
        std::vector<SArg> m_vArgs;
        std::string m_sNamed; // what the report names
    } aCases[] = {
        {"chosen, no scene", &C::OnMissionChosen, {T("STR_NO_SCENE")},
         "the scene \"Britain_MS_09.vscene\" of mission \"STR_NO_SCENE\" is not in the data"},
        {"chosen, no record", &C::OnMissionChosen, {T("STR_NO_RECORD")}, sNoRecord + " of mission \"STR_NO_RECORD\""},
        {"chosen, no plane", &C::OnMissionChosen, {T("STR_NO_PLANE")},
         "the plane \"XML\\PlaneConfig\\NoSuch.xml\" of mission \"STR_NO_PLANE\" is not in the game data"},
        {"started, no scene", &C::OnStartMission, {T("STR_NO_SCENE"), T(Model(3)), T(Camo(3))},
         "the scene \"Britain_MS_09.vscene\""},
        {"started, no record", &C::OnStartMission, {T("STR_NO_RECORD"), T(Model(2)), T(Camo(2))}, sNoRecord},
        {"started, no plane", &C::OnStartMission, {T("STR_NO_PLANE"), T(Model(3)), T(Camo(3))},
         "the plane \"XML\\PlaneConfig\\NoSuch.xml\""},
        {"started in a plane without record", &C::OnStartMission, {T("STR_M1"), T(Model(2)), T(Camo(2))},
         sNoRecord + " of mission \"STR_M1\""},
        {"co-op, no scene", &C::OnStartCoopMission,
         {T("STR_NO_SCENE"), T(Model(3)), T(Camo(3)), T(Model(3)), T(Camo(3))}, "the scene \"Britain_MS_09.vscene\""},
        {"co-op, second player's plane without record", &C::OnStartCoopMission,
         {T("STR_M1"), T(Model(3)), T(Camo(3)), T(Model(2)), T(Camo(2))}, sNoRecord},
    };
    for (const auto& start : aCases)
    {
        SCOPED_TRACE(start.m_szName);
        // A preload of a mission the data holds is running behind the curtain.
        SHeldWork work;
        MenuPreload::SetWorkForTests(work.Work());
        Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
        m_pMenu->UpdatePreloadCurtain();
        // The held task serves as the witness. Had a refused choice or start cancelled it,
        // replaced it or let it go, the pointer and m_bSawCancel checked below would differ.
        VThreadedTask* pTask = GetHeldPreloadTask();
        ASSERT_NE(pTask, nullptr);
        // The session is reset and marked only after the good choice above, so whatever differs
        // from 42 afterwards was written by the start that had to be refused.
        Session() = SGameSession();
        Session().m_selectedPlane[0] = Session().m_selectedPlane[1] = 42;

        CReportCapture reports;
        Call(start.m_pHandler, start.m_vArgs);
        EXPECT_TRUE(reports.Contains(start.m_sNamed));
        EXPECT_TRUE(reports.Contains("MenuScaleform/LackingMissionData.xml")) << "the mission file is named";
        EXPECT_EQ(m_pScenes->GetNextScene(), nullptr) << "the menu stays";
        EXPECT_EQ(GetHeldPreloadTask(), pTask) << "the running preload goes on";
        EXPECT_FALSE(work.m_bSawCancel.load());
        EXPECT_EQ(Session().m_selectedPlane[0], 42) << "nothing is written";
        EXPECT_EQ(Session().m_selectedPlane[1], 42);
        EXPECT_STREQ(Session().m_primaryObjectives[0].AsChar(), "");

        // Once the preload ends the menu is uncovered and takes a good start.
        work.m_bRelease = true;
        WaitUntilEnded(work);
        // A finished task stays held until this call, which withdraws the curtain request and lets
        // the task go in one step; the state then reads HELD_NONE. The refused start before it
        // must not have upset that.
        m_pMenu->UpdatePreloadCurtain();
        EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
        EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_HIDDEN);
        EXPECT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_NONE);
        // The hook refers to this round's SHeldWork, which ends at the closing brace, so it is
        // taken out while the object still exists.
        MenuPreload::SetWorkForTests(nullptr);
    }

    // Chosen alone, such a mission puts up no curtain and preloads nothing.
    for (const char* szKey : {"STR_NO_SCENE", "STR_NO_RECORD", "STR_NO_PLANE"})
    {
        SCOPED_TRACE(szKey);
        CReportCapture reports;
        Call(&CMainMenuFlashScene::OnMissionChosen, {T(szKey)});
        EXPECT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_NONE);
        EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
        EXPECT_TRUE(reports.Contains(std::string("of mission \"") + szKey + "\""));
    }
    // Plane 0 is a plane like any other: without its record it is named by its file, with it
    // the mission flies.
    SBasePlaneConfig* pFirstPlane = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
    ASSERT_TRUE(pFirstPlane->m_bLoaded);
    // This is the shared game data, so the flag is put back after the block. Only EXPECT is used
    // in between, so a failed check cannot skip the restoring line, which the last start of this
    // test needs.
    pFirstPlane->m_bLoaded = false;
    {
        CReportCapture reports;
        Call(&CMainMenuFlashScene::OnStartMission, {T("STR_M1"), T(Model(0)), T(Camo(0))});
        EXPECT_TRUE(reports.Contains(std::string("the plane \"") + GetPlaneXMLConfigFileName(0) + "\""));
        EXPECT_EQ(m_pScenes->GetNextScene(), nullptr);
    }
    pFirstPlane->m_bLoaded = true;
    // The scene of no name is in no data.
    EXPECT_FALSE(CVNFileSystemManager::GetInstance()->IsSceneInData(""));
    EXPECT_FALSE(CVNFileSystemManager::GetInstance()->IsSceneInData(nullptr));
    EXPECT_TRUE(CVNFileSystemManager::GetInstance()->IsSceneInData("Britain_MS_00.vscene"));

    // The mission the data holds is flown in the plane it has.
    CReportCapture reports;
    Call(&CMainMenuFlashScene::OnStartMission, {T("STR_M1"), T(Model(0)), T(Camo(0))});
    EXPECT_NE(m_pScenes->GetNextScene(), nullptr);
    EXPECT_EQ(Session().m_selectedPlane[0], 0);
}

TEST_F(CMainMenuStartTest, AMissionThatOffersNoSuchPlaneFliesItsDefaultPlane)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // Neither text belongs to a plane the mission offers. This is not refused like an unknown
    // mission: the mission starts in plane 3, marked as default in MakeData, and the report says
    // so.
    Call(&CMainMenuFlashScene::OnStartMission, {T("STR_M1"), T("NO_SUCH_MODEL"), T("NO_SUCH_CAMO")});
    EXPECT_NE(m_pScenes->GetNextScene(), nullptr);
    EXPECT_EQ(Session().m_selectedPlane[0], 3);
    EXPECT_TRUE(reports.Contains("default plane"));
}

TEST_F(CMainMenuStartTest, TheStartPointParametersNameTheLastMissionAndGameType)
{
    if (!IsSetUp())
        return;
    const int32_t iBritain = GetSceneEnumFromSceneFileName("Britain_MS_00.vscene");
    // No mission of MakeData uses this scene, so the menu can answer for it only with an empty
    // key.
    const int32_t iUnused = GetSceneEnumFromSceneFileName("Britain_MS_01.vscene");
    ASSERT_NE(iBritain, SCENE_NONE);
    // Start points 1 and 2 answer and the others leave the arguments empty. With start point 1, a
    // last scene that belongs to no mission, or that is no scene at all such as -1 or 99, still
    // gets an answer with an empty key, so the lookup has to take any number.
    const struct
    {
        int32_t m_iStartPoint;
        int32_t m_iLastScene;
        bool m_bAnswer;
        const char* m_szKey;
    } aCases[] = {{0, iBritain, false, ""}, {3, iBritain, false, ""}, {4, iBritain, false, ""},
                  {5, iBritain, false, ""}, {6, iBritain, false, ""}, {1, iBritain, true, "STR_M1"},
                  {2, iBritain, true, "STR_M1"}, {1, iUnused, true, ""}, {1, -1, true, ""},
                  {1, SCENE_NONE, true, ""}, {1, 99, true, ""}};
    for (const auto& point : aCases)
    {
        SCOPED_TRACE(point.m_iStartPoint);
        SCOPED_TRACE(point.m_iLastScene);
        CMainMenuFlashScene menu(point.m_iStartPoint);
        menu.SetDataHandler(MakeData());
        Session().m_lastScene = point.m_iLastScene;
        // The value only has to be recognised again: it comes back as the second element of the
        // array, as the float 6.0.
        Session().m_lastGameType = 6;
        CVectorAnimationArgs args = Args({});
        menu.OnGetStartPointParameters(&args);
        CVectorAnimationArgs start = Args({});
        menu.OnGetMenuStartPoint(&start);
        // The start point itself is answered for every row, also for those where the parameters
        // are not.
        ASSERT_EQ(start.GetCount(), 1);
        EXPECT_EQ(start[0].GetNumber(), static_cast<float>(point.m_iStartPoint));
        if (!point.m_bAnswer)
        {
            EXPECT_EQ(args.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(args.GetCount(), 1);
        ASSERT_EQ(args[0].GetArraySize(), 2);
        EXPECT_STREQ(args[0].GetArrayElement(0)->GetString().AsChar(), point.m_szKey);
        EXPECT_EQ(args[0].GetArrayElement(1)->GetNumber(), 6.0f);
        // The answer's array is cleared by the one who reads it; the dog fight test below ends its
        // reading with the same call.
        args[0].ClearArray();
    }
}

TEST_F(CMainMenuStartTest, TheDifficultyGoesToPlayerOneOnlyWithASecondWholeArgumentAndOnlyInItsRange)
{
    if (!IsSetUp())
        return;
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    // The first argument is the level and the second only a switch for player 1, cut to a whole
    // number first. {2, 1} gives both players 2; {2.9, 0.5} gives player 0 level 2 and leaves
    // player 1, since 0.5 becomes 0; -1 counts as switched on. A level of 3, -1, NaN or a text
    // changes neither player.
    const struct
    {
        std::vector<SArg> m_vArgs;
        int32_t m_iPlayer0;
        int32_t m_iPlayer1;
    } aCases[] = {{{N(2)}, 2, 1},          {{N(2), N(1)}, 2, 2},          {{N(2.9f), N(0.5f)}, 2, 1},
                  {{N(0), N(-1)}, 0, 0},   {{N(3), N(1)}, 1, 1},          {{N(-1), N(1)}, 1, 1},
                  {{N(std::nanf("")), N(1)}, 1, 1}, {{T("2"), N(1)}, 1, 1}, {{}, 1, 1}};
    for (const auto& level : aCases)
    {
        CReportCapture reports;
        // Both players go back to 1 before each row, so an expected 1 means the call left that
        // player's level alone.
        pProfiles->GetProfile(0)->SetDifficulty(1);
        pProfiles->GetProfile(1)->SetDifficulty(1);
        Call(&CMainMenuFlashScene::OnSetDifficultyLevel, level.m_vArgs);
        EXPECT_EQ(pProfiles->GetProfile(0)->GetDifficulty(), level.m_iPlayer0);
        EXPECT_EQ(pProfiles->GetProfile(1)->GetDifficulty(), level.m_iPlayer1);
    }
}

TEST_F(CMainMenuStartTest, AChosenMissionIsPreloadedBehindTheCurtainAndASecondChoiceStartsNothing)
{
    if (!IsSetUp())
        return;
    // The held work keeps the preload running for as long as the test needs, so the menu can be
    // looked at in the middle of it without depending on how fast a real preload is.
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    VThreadedTask* pTask = GetHeldPreloadTask();
    ASSERT_NE(pTask, nullptr);
    EXPECT_TRUE(m_pScenes->m_bCurtainRequested) << "the curtain starts covering the menu at once";
    EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_COVERING);
    m_pMenu->UpdatePreloadCurtain(); // the next frame: the preload still runs
    EXPECT_TRUE(m_pScenes->m_bCurtainRequested);
    EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_COVERING);
    EXPECT_EQ(m_pMenu->GetPreloadScene(), "Britain_MS_00.vscene");
    // The clock runs on between the choice and this line, so the time left is checked as a range:
    // more than 50 seconds and no more than the full DEADLINE_SECONDS.
    const int64_t iLeft = MenuPreload::GetDeadlineMs() - MenuPreload::NowMs();
    EXPECT_GT(iLeft, 50 * 1000);
    EXPECT_LE(iLeft, MenuPreload::DEADLINE_SECONDS * 1000);

    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    EXPECT_EQ(GetHeldPreloadTask(), pTask) << "the task held goes on; no second one";
    m_pMenu->UpdatePreloadCurtain();
    EXPECT_TRUE(m_pScenes->m_bCurtainRequested) << "the curtain waits for the running task";

    work.m_bRelease = true;
    WaitUntilEnded(work);
    m_pMenu->UpdatePreloadCurtain();
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    // The task ended through the release, so the second choice did not cancel it on the way.
    EXPECT_FALSE(work.m_bSawCancel.load());
}

// A mission's world lets go, when it goes, of what the main menu pre-cached for the mission:
// back in the menu, the next mission chosen is preloaded afresh.
TEST_F(CMainMenuStartTest, AfterAMissionTheNextMissionChosenIsPreloadedAndTheFirstOnesResourcesAreGone)
{
    if (!IsSetUp())
        return;
    // The preload pre-caches one texture for the mission.
    MenuPreload::SetWorkForTests([this](const char*, const CPlanePreCacher&) {
        // Runs inside the preload's task and adds to the list the test reads. The counts are
        // therefore looked at only after WaitForTask has returned.
        Resources().Add(new CPreCachedTexture("Textures/HangarRoof.dds"));
        return 1;
    });
    // Says by its result whether a task was started and does not assert itself, so the second use
    // can run while the output is captured and be judged afterwards.
    const auto ChooseAndPreload = [this]() -> bool {
        Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
        VThreadedTask* pTask = GetHeldPreloadTask();
        if (!pTask)
            return false;
        VThreadManager::GetManager().WaitForTask(pTask);
        return true;
    };
    ASSERT_TRUE(ChooseAndPreload());
    ASSERT_EQ(Resources().GetGeneral().GetCount(), 1);

    // The mission is played; its world goes with it.
    StartSampleCampaignSession();
    {
        CVorennaMission mission("Britain_MS_00.vscene", 1);
        mission.Init();
        mission.DeInit();
    }
    EXPECT_EQ(GetHeldPreloadTask(), nullptr) << "the held preload ended with the world";
    EXPECT_EQ(Resources().GetGeneral().GetCount(), 0) << "the first mission's resources are gone";
    EXPECT_EQ(Resources().GetKeyed().GetCount(), 0);

    // Switched on only around the second choice, so the captured text holds that preload's lines
    // and not the first one's. Nothing between the capture and its end may leave the test, or the
    // output would stay redirected and the log switched on.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    const bool bPreloaded = ChooseAndPreload();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_TRUE(bPreloaded) << "the next choice is preloaded";
    EXPECT_NE(sLog.find("main menu: preload of Britain_MS_00.vscene done: 1 resources"), std::string::npos) << sLog;
    EXPECT_EQ(Resources().GetGeneral().GetCount(), 1);
}

// In one visit of the menu, on the sample's own mission data and the game's own preload: the
// first mission chosen is preloaded to its end, the menu's frame lets the task go, and the next
// mission chosen is preloaded in its turn (the preload leaves no entries in the pre-cached
// resources that would hold it back).
TEST_F(CMainMenuStartTest, EachMissionChosenInOneVisitIsPreloadedInItsTurn)
{
    if (!IsSetUp())
        return;
    CVNFileSystemManager::GetInstance()->SetDataRoot(SKARROW_BINARY_DIR "/run");
    // Replaces the handler made in SetUp, since this test chooses missions by the keys of the
    // sample's own file.
    m_pMenu->SetDataHandler(new CMainMenuDataHandler("MenuScaleform/MissionData.xml"));
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // Gives back the scene that was preloaded, or an empty text when the choice started no task.
    // Waiting alone is not enough: an ended task is still held until a frame of the menu lets it
    // go.
    const auto ChooseAndFinish = [this](const char* szKey) -> std::string {
        Call(&CMainMenuFlashScene::OnMissionChosen, {T(szKey)});
        VThreadedTask* pTask = GetHeldPreloadTask();
        if (!pTask)
            return "";
        VThreadManager::GetManager().WaitForTask(pTask);
        m_pMenu->OnNextFrame(0.02f); // the menu's frame lets the finished task go
        return m_pMenu->GetPreloadScene();
    };
    const std::string sFirst = ChooseAndFinish("STR_MISSION_BRITAIN_00");
    // Counted between the two choices, because the second preload would change the picture, and
    // checked only once the output is no longer captured.
    const int iResources = Resources().GetGeneral().GetCount() + Resources().GetKeyed().GetCount();
    const bool bHeldAfterFirst = GetHeldPreloadTask() != nullptr;
    const std::string sSecond = ChooseAndFinish("STR_MISSION_AFRICA_01");
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sFirst, "Britain_MS_00.vscene");
    EXPECT_EQ(iResources, 0) << "nothing is left pre-cached that nothing loads";
    EXPECT_FALSE(bHeldAfterFirst) << "the finished task went with the menu's frame";
    EXPECT_EQ(sSecond, "Africa_MS_01.vscene") << sLog;
    EXPECT_NE(sLog.find("main menu: preload of Britain_MS_00.vscene done: 0 resources"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("main menu: preload of Africa_MS_01.vscene done: 0 resources"), std::string::npos) << sLog;
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
}

// A preload that has ended, though no frame of the menu has let it go yet, does not hold back
// the next choice: it goes, and the new choice is preloaded.
TEST_F(CMainMenuStartTest, AChoiceAfterAPreloadEndedBeforeAnyFrameIsPreloaded)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    SHeldWork work;
    // Released before the task exists, so the preload ends without a cancel and is then held as
    // finished, the state this test needs before the second choice.
    work.m_bRelease = true;
    MenuPreload::SetWorkForTests(work.Work());
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    WaitUntilEnded(work);
    ASSERT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_FINISHED);
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    VThreadedTask* pSecond = GetHeldPreloadTask();
    if (pSecond)
        VThreadManager::GetManager().WaitForTask(pSecond);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    ASSERT_NE(pSecond, nullptr) << sLog;
    const std::string sDone = "main menu: preload of Britain_MS_00.vscene done";
    // Both preloads are of the same scene and log the same text, so the second is looked for one
    // character after the start of the first. Finding it twice proves that two preloads ran to
    // their end.
    const size_t uFirst = sLog.find(sDone);
    ASSERT_NE(uFirst, std::string::npos) << sLog;
    EXPECT_NE(sLog.find(sDone, uFirst + 1), std::string::npos) << "the second choice is preloaded: " << sLog;
}

TEST_F(CMainMenuStartTest, TheMenusStopAsksARunningPreloadToEndUncoversTheMenuAndKeepsTheTaskHeld)
{
    if (!IsSetUp())
        return;
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    VThreadedTask* pTask = GetHeldPreloadTask();
    ASSERT_NE(pTask, nullptr);
    m_pMenu->UpdatePreloadCurtain();
    ASSERT_TRUE(m_pScenes->m_bCurtainRequested);
    // StopPreload does not wait. It asks the task to stop and withdraws the curtain request, and
    // the task ends on its own a little later, which WaitUntilEnded below allows for.
    m_pMenu->StopPreload();
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    WaitUntilEnded(work);
    EXPECT_TRUE(work.m_bSawCancel.load()) << "the task is asked to stop";
    // With the request withdrawn there is no curtain for this call to lift, so it leaves the task
    // alone. The finished task stays held until something else takes it, here the CancelAndWait in
    // TearDown.
    m_pMenu->UpdatePreloadCurtain();
    EXPECT_EQ(GetHeldPreloadTask(), pTask) << "without a curtain request the finished task waits";
    EXPECT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_FINISHED);
}

TEST_F(CMainMenuStartTest, TheMenusFrameUncoversAFinishedPreloadAndThenTakesInput)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    m_pMenu->OnNextFrame(0.0f);
    ASSERT_TRUE(m_pScenes->m_bCurtainRequested);
    work.m_bRelease = true;
    WaitUntilEnded(work);
    // Within one frame the curtain has to be dealt with before the input. In the other order the
    // menu would still count as covered when its input is handled, and would connect one frame
    // later.
    m_pMenu->OnNextFrame(0.0f);
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    EXPECT_TRUE(m_pMenu->IsMenuInputConnected()) << "the curtain is open again in the same frame";
}

// A preload covers the menu as it starts, even one that is done before the next frame; that
// frame uncovers it again and lets the finished task go.
TEST_F(CMainMenuStartTest, APreloadCoversTheMenuAtOnceAndTheNextFrameUncoversItOnceDone)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    SHeldWork work;
    work.m_bRelease = true;
    MenuPreload::SetWorkForTests(work.Work());
    m_pMenu->OnNextFrame(0.0f);
    ASSERT_TRUE(m_pMenu->IsMenuInputConnected());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    EXPECT_TRUE(m_pScenes->m_bCurtainRequested);
    EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_COVERING);
    WaitUntilEnded(work);
    m_pMenu->OnNextFrame(0.0f);
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_EQ(GetHeldPreloadTask(), nullptr) << "the finished task goes";
    EXPECT_TRUE(m_pMenu->IsMenuInputConnected());
    // The name stays after the task has gone, so it shows that a preload was made and not that one
    // is still held.
    EXPECT_EQ(m_pMenu->GetPreloadScene(), "Britain_MS_00.vscene") << "the preload was made";
}

// A preload stopped in the frame it began uncovers the menu at once, though it still runs to
// its end.
TEST_F(CMainMenuStartTest, APreloadStoppedInItsFirstFrameUncoversTheMenu)
{
    if (!IsSetUp())
        return;
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    ASSERT_TRUE(m_pScenes->m_bCurtainRequested);
    m_pMenu->StopPreload();
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    EXPECT_EQ(m_pCurtain->GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    // The task may still be running at this point. The call must not ask for the curtain again
    // after the stop has uncovered the menu.
    m_pMenu->UpdatePreloadCurtain();
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    WaitUntilEnded(work);
    EXPECT_TRUE(work.m_bSawCancel.load());
}

// The profile's storage indicator takes the menu's frames, except while a preload holds the
// menu within its deadline.
TEST_F(CMainMenuStartTest, TheStorageIndicatorTakesEachFrameUnlessAPreloadHoldsTheMenu)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    const CStorageAccessIndicator* pIndicator = CGlobalData::GetInstance()->GetProfileData()->GetStorageIndicator();
    ASSERT_NE(pIndicator, nullptr);
    // The indicator counts all its updates, also earlier ones, so each step compares with a count
    // taken just before and not with a fixed number.
    const auto Frames = [&] { return pIndicator->GetFramesUpdated(); };
    int32_t iFrames = Frames();
    m_pMenu->OnNextFrame(0.02f);
    EXPECT_EQ(Frames(), iFrames + 1) << "no preload";
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    ASSERT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_RUNNING);
    iFrames = Frames();
    m_pMenu->OnNextFrame(0.02f);
    m_pMenu->OnNextFrame(0.02f);
    EXPECT_EQ(Frames(), iFrames) << "a running preload within its time";
    // Moves the deadline one millisecond into the past, so the test need not wait out the real
    // time. The task itself is not touched and still runs in the next frame.
    MenuPreload::SetDeadlineMs(MenuPreload::NowMs() - 1);
    m_pMenu->OnNextFrame(0.02f);
    EXPECT_EQ(Frames(), iFrames + 1) << "past its deadline";
    work.m_bRelease = true;
    WaitUntilEnded(work);
    // The deadline is put a minute ahead again, so only the end of the task, and not the passed
    // time, can explain the frame counted next.
    MenuPreload::SetDeadlineMs(MenuPreload::NowMs() + 60000);
    m_pMenu->OnNextFrame(0.02f);
    EXPECT_EQ(Frames(), iFrames + 2) << "a finished preload";
}

TEST_F(CMainMenuStartTest, AChoiceWhileResourcesArePreCachedStartsNoPreload)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // One keyed entry is enough to hold back a choice: while anything is pre-cached, no task
    // starts and the menu stays uncovered. The entry is let go by ReleaseAll in TearDown.
    Resources().AddKeyed(3, new CPreCachedPhysXFile("x"));
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
}

TEST_F(CMainMenuStartTest, APreloadPastItsDeadlineUncoversTheMenuAndLeavingTheLobbyWaitsForIt)
{
    if (!IsSetUp())
        return;
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    m_pMenu->OnEnterCoopLobby();
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    ASSERT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_RUNNING);
    m_pMenu->UpdatePreloadCurtain();
    ASSERT_TRUE(m_pScenes->m_bCurtainRequested);
    MenuPreload::SetDeadlineMs(MenuPreload::NowMs() - 1);
    // Passing the deadline lifts the curtain but neither cancels nor releases the task, so a
    // usable menu may still have a preload working behind it. That is why leaving the lobby has to
    // deal with it below.
    m_pMenu->UpdatePreloadCurtain();
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested) << "past the deadline the menu is usable";
    EXPECT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_RUNNING) << "the task goes on, held";

    // Added while the task is still running, so that its absence afterwards can be put down to
    // leaving the lobby.
    Resources().AddKeyed(5, new CPreCachedPhysXFile("x"));
    // The work is never released, so a call that only waited would not come back. The lobby has to
    // cancel first, then wait, and release the resources last, when the task can no longer add to
    // them.
    Call(&CMainMenuFlashScene::OnLeaveCoopLobby, {});
    EXPECT_TRUE(work.m_bEnded.load()) << "the lobby is left once the task has ended";
    EXPECT_TRUE(work.m_bSawCancel.load());
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
    EXPECT_FALSE(m_pMenu->IsInCoopLobby());
    EXPECT_EQ(Resources().GetKeyed().GetCount(), 0) << "the pre-cached resources go";
}

TEST_F(CMainMenuStartTest, AStartCancelsAndWaitsForTheHeldPreloadBeforeTheResourcesChange)
{
    if (!IsSetUp())
        return;
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    ASSERT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_RUNNING);
    CReportCapture reports;
    // No release is given here either: the start can only return because it cancels the task
    // before waiting for it. The checks follow without any wait of their own, which shows the task
    // had ended by the time the start came back.
    Call(&CMainMenuFlashScene::OnStartMission, {T("STR_M1"), T(Model(3)), T(Camo(3))});
    EXPECT_TRUE(work.m_bEnded.load());
    EXPECT_TRUE(work.m_bSawCancel.load());
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
    EXPECT_NE(dynamic_cast<CVorennaMission*>(m_pScenes->GetNextScene()), nullptr);
}

TEST_F(CMainMenuStartTest, ASecondDevicePressedWhileTheCurtainCoversDoesNotJoinUntilTheMenuIsOpenAgain)
{
    if (!IsSetUp())
        return;
    CReportCapture reports; // the test's button comes from no device
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    // Frees player 1's place; the same -1 in the last field of a button marks a device that no
    // player owns.
    pProfiles->SetPlayerChannel(1, -1);
    // The fields as the cases below use them: 0 for a press and 1 for a release, the button, and
    // last the player the device belongs to.
    const CInputAdapter::SBaseButtonInfo join{0, CMainMenuFlashScene::JOIN_BUTTON, {}, -1};
    m_pMenu->UpdateMenuInput();
    EXPECT_TRUE(m_pMenu->IsMenuInputConnected());
    m_pMenu->OnEnterCoopLobby();

    m_pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_pMenu->UpdateMenuInput();
    EXPECT_FALSE(m_pMenu->IsMenuInputConnected());
    // The button goes through the adapter's list of listeners, so whether the covered menu still
    // listens is exactly what this call tries out.
    pInput->GetButtonInfoFunctors().Fire(join);
    EXPECT_FALSE(m_pMenu->IsSecondPlayerJoinPending()) << "covered: the press is not a join";

    m_pCurtain->SetState(COverlayCurtain::CURTAIN_HIDDEN);
    m_pMenu->UpdateMenuInput();
    // Each of the three differs from the joining press in one field: another button, a device
    // player 0 already has, a release. None of them may start a join.
    const CInputAdapter::SBaseButtonInfo other{0, CMainMenuFlashScene::JOIN_BUTTON + 1, {}, -1};
    const CInputAdapter::SBaseButtonInfo owned{0, CMainMenuFlashScene::JOIN_BUTTON, {}, 0};
    const CInputAdapter::SBaseButtonInfo released{1, CMainMenuFlashScene::JOIN_BUTTON, {}, -1};
    for (const auto& info : {other, owned, released})
        pInput->GetButtonInfoFunctors().Fire(info);
    EXPECT_FALSE(m_pMenu->IsSecondPlayerJoinPending()) << "only a press of the join button from a free device";
    pInput->GetButtonInfoFunctors().Fire(join);
    EXPECT_TRUE(m_pMenu->IsSecondPlayerJoinPending());
    // The player count goes up with the press itself, while the profile is marked as joined only
    // when CompletePendingJoin runs.
    EXPECT_EQ(pInput->GetPlayersCount(), 2);

    m_pMenu->CompletePendingJoin();
    EXPECT_FALSE(m_pMenu->IsSecondPlayerJoinPending());
    EXPECT_TRUE(pProfiles->IsSecondPlayerJoined()) << "the join completes in the next frame";
}

// "EnableCoopJoin" lets a second device join (true) or not (false) until the second player has
// joined; after that it changes nothing.
TEST_F(CMainMenuStartTest, EnableCoopJoinOpensAndClosesTheJoinUntilTheSecondPlayerHasJoined)
{
    if (!IsSetUp())
        return;
    CReportCapture reports; // the test's button comes from no device
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    pProfiles->SetPlayerChannel(1, -1);
    const CInputAdapter::SBaseButtonInfo join{0, CMainMenuFlashScene::JOIN_BUTTON, {}, -1};
    // The number of listeners before anything is opened. Opening may add one to it, and closing or
    // a completed join must bring it back to this number.
    const int iListeners = pInput->GetButtonInfoFunctors().GetCount();
    Call(&CMainMenuFlashScene::OnEnableCoopJoin, {B(true)});
    Call(&CMainMenuFlashScene::OnEnableCoopJoin, {B(false)});
    EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners);
    pInput->GetButtonInfoFunctors().Fire(join);
    EXPECT_FALSE(m_pMenu->IsSecondPlayerJoinPending()) << "closed";
    Call(&CMainMenuFlashScene::OnEnableCoopJoin, {B(true)});
    Call(&CMainMenuFlashScene::OnEnableCoopJoin, {B(true)});
    EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners + 1) << "open once however often asked";
    pInput->GetButtonInfoFunctors().Fire(join);
    EXPECT_TRUE(m_pMenu->IsSecondPlayerJoinPending());
    m_pMenu->CompletePendingJoin();
    ASSERT_TRUE(pProfiles->IsSecondPlayerJoined());

    // The listener went with the completed join, and opening again adds none, so the count is back
    // where it began and a further press is not heard.
    Call(&CMainMenuFlashScene::OnEnableCoopJoin, {B(true)});
    EXPECT_EQ(pInput->GetButtonInfoFunctors().GetCount(), iListeners) << "joined: nothing opens";
    pInput->GetButtonInfoFunctors().Fire(join);
    EXPECT_FALSE(m_pMenu->IsSecondPlayerJoinPending());
}

// The second player leaving the lobby ("OnCoopPlayerLeft") or the co-op menu being left
// ("OnLeaveCoopMenu") both take player 1 out: its profile back to the defaults, no channel, no
// presence, not joined. Only the first opens the join again.
TEST_F(CMainMenuStartTest, ASecondPlayerLeavingTakesItOutAndOnlyTheLobbyOpensTheJoinAgain)
{
    if (!IsSetUp())
        return;
    CReportCapture reports; // the test's button comes from no device
    CInputAdapter* pInput = CInputAdapter::GetInstance();
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    const CInputAdapter::SBaseButtonInfo join{0, CMainMenuFlashScene::JOIN_BUTTON, {}, -1};
    const struct
    {
        const char* m_szName;
        CMenuHandler m_pHandler;
        bool m_bJoinOpen;
    } aCases[] = {{"OnCoopPlayerLeft", &CMainMenuFlashScene::OnCoopPlayerLeft, true},
                  {"OnLeaveCoopMenu", &CMainMenuFlashScene::OnLeaveCoopMenu, false}};
    for (const auto& c : aCases)
    {
        // Built up again for each row, because the handler before took player 1 out. Player 1 gets
        // one setting for each thing that leaving has to undo; player 0's difficulty is the
        // control that must survive.
        pProfiles->SetPlayerChannel(1, 3);
        pProfiles->SetSecondPlayerJoined();
        pProfiles->SetPresence(CMainMenuFlashScene::PRESENCE_IN_MENU, 1);
        pProfiles->GetProfile(1)->SetDifficulty(2);
        pProfiles->GetProfile(0)->SetDifficulty(2);
        Call(c.m_pHandler, {});
        EXPECT_FALSE(pProfiles->IsSecondPlayerJoined()) << c.m_szName;
        EXPECT_EQ(pProfiles->GetPlayerChannel(1), -1) << c.m_szName;
        EXPECT_EQ(pProfiles->GetPresence(1), CMainMenuFlashScene::PRESENCE_NONE) << c.m_szName;
        EXPECT_EQ(pProfiles->GetProfile(1)->GetDifficulty(), pProfiles->GetDefaultProfile().GetDifficulty())
            << c.m_szName;
        EXPECT_EQ(pProfiles->GetProfile(0)->GetDifficulty(), 2) << c.m_szName << ": player 0 stays";
        pInput->GetButtonInfoFunctors().Fire(join);
        EXPECT_EQ(m_pMenu->IsSecondPlayerJoinPending(), c.m_bJoinOpen) << c.m_szName;
        // Takes out whatever listener this row left, so the next row's press cannot be heard
        // through it and mistaken for a join. Completing the join then clears the pending flag,
        // which would otherwise still read true.
        pInput->GetButtonInfoFunctors().Remove(m_pMenu.get(), &CMainMenuFlashScene::OnSecondPlayerButton);
        m_pMenu->CompletePendingJoin();
    }
}

// "CreditsWatchedAchievementUnlocked" unlocks the credits' achievement on player 0's manager,
// and does nothing without one.
TEST_F(CMainMenuStartTest, TheWatchedCreditsUnlockTheirAchievementOnPlayerZerosManager)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    Call(&CMainMenuFlashScene::OnCreditsWatchedAchievementUnlocked, {}); // no manager: nothing
    // Every achievement has its platform name, so the managers make them all.
    for (int32_t i = 0; i < CTrophy::TROPHY_COUNT; ++i)
        CTrophyManager::AddAdditionalAchievement(CTrophy::GetTrophyName(i), nullptr);
    // Stands for the result of a successful profile load. Both players get one so that both have a
    // manager, and the check on player 1 then means something.
    CProfileData::SStorageOperationStatus loaded;
    loaded.m_iOperation = 2;
    loaded.m_bSucceeded = 1;
    for (int32_t iPlayer : {0, 1})
    {
        loaded.m_iPlayer = iPlayer;
        m_pMenu->OnStorageOperation(loaded);
    }
    m_pMenu->OnNextFrame(0.0f);
    CTrophyManager* pFirst = m_pMenu->GetTrophyManager(0);
    CTrophyManager* pSecond = m_pMenu->GetTrophyManager(1);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_FALSE(pFirst->IsAchievedById(CTrophyManager::CREDITS_WATCHED));
    Call(&CMainMenuFlashScene::OnCreditsWatchedAchievementUnlocked, {});
    EXPECT_TRUE(pFirst->IsAchievedById(CTrophyManager::CREDITS_WATCHED));
    EXPECT_FALSE(pSecond->IsAchievedById(CTrophyManager::CREDITS_WATCHED)) << "player 0's only";
    // The menu goes before the shared list of achievements is cleared, since its managers were
    // made with that list. The list does not belong to the menu and would otherwise stay filled
    // for later tests.
    m_pMenu.reset();
    CTrophyManager::ClearAdditionalAchievements();
}

TEST_F(CMainMenuStartTest, AProfileResetOfPlayerOneOutsideTheLobbyFreesItsDevice)
{
    if (!IsSetUp())
        return;
    // A profile load of player 1 gives it a new achievement manager at the next frame.
    CProfileData::SStorageOperationStatus loaded;
    loaded.m_iOperation = 2;
    loaded.m_iPlayer = 1;
    loaded.m_bSucceeded = 1;
    // The call only notes the load; the manager is made by the menu in its next frame. The two
    // checks, null before the frame and not null after it, fix that order.
    m_pMenu->OnStorageOperation(loaded);
    EXPECT_EQ(m_pMenu->GetTrophyManager(1), nullptr) << "not on the storage thread";
    m_pMenu->OnNextFrame(0.0f);
    EXPECT_NE(m_pMenu->GetTrophyManager(1), nullptr);
    EXPECT_EQ(m_pMenu->GetTrophyManager(0), nullptr);

    CInputAdapter* pInput = CInputAdapter::GetInstance();
    // Two players are set so that the drop has a device to free; the count has to come back to 1.
    pInput->SetPlayersCount(2);
    m_pMenu->DropCoopPlayer(1);
    EXPECT_EQ(pInput->GetPlayersCount(), 1);
    EXPECT_FALSE(m_pMenu->IsInCoopLobby());
    EXPECT_EQ(m_pMenu->GetTrophyManager(1), nullptr) << "the reset player's manager goes";
}

// A profile reset of player 0 (its profile gone back to the defaults) ends the chosen mission's
// preload: the running task is asked to stop and waited for, the menu uncovered, the pre-cached
// resources let go.
TEST_F(CMainMenuStartTest, AProfileResetOfPlayerZeroCancelsAndWaitsForTheRunningPreload)
{
    if (!IsSetUp())
        return;
    SHeldWork work;
    MenuPreload::SetWorkForTests(work.Work());
    Call(&CMainMenuFlashScene::OnMissionChosen, {T("STR_M1")});
    ASSERT_EQ(MenuPreload::GetHeldState(), MenuPreload::HELD_RUNNING);
    Resources().AddKeyed(5, new CPreCachedPhysXFile("x"));

    // Player 0 is handled differently from player 1: this reset also ends the preload. The work is
    // never released, so the call returns only because it cancels the task before waiting for it.
    m_pMenu->DropCoopPlayer(0);
    EXPECT_TRUE(work.m_bEnded.load()) << "the reset returns once the task has ended";
    EXPECT_TRUE(work.m_bSawCancel.load());
    EXPECT_EQ(GetHeldPreloadTask(), nullptr);
    EXPECT_FALSE(m_pScenes->m_bCurtainRequested);
    EXPECT_EQ(Resources().GetKeyed().GetCount(), 0) << "the pre-cached resources go";
}

TEST_F(CMainMenuStartTest, TheFrameLimiterSleepsOnlyAfterAQuickFrame)
{
    if (!IsSetUp())
        return;
    // The limit is 0.016 seconds, about one frame at 60 a second, and the limit itself does not
    // count as quick: 0.0159 sleeps, 0.016 does not.
    EXPECT_TRUE(CMainMenuFlashScene::ShouldSleepAfterFrame(0.0f));
    EXPECT_TRUE(CMainMenuFlashScene::ShouldSleepAfterFrame(0.0159f));
    EXPECT_FALSE(CMainMenuFlashScene::ShouldSleepAfterFrame(0.016f));
    EXPECT_FALSE(CMainMenuFlashScene::ShouldSleepAfterFrame(0.5f));
}
} // namespace

namespace
{
// "QuitGameFromMenu" quits at the next engine frame, outside the movie that asked, once however
// often it is asked; a component deleted before that frame takes its quit with it.
TEST_F(CMainMenuStartTest, TheQuitFromTheMenuWaitsForTheNextFrameAndGoesWithItsComponent)
{
    if (!IsSetUp())
        return;
    CFunctionCaller* pCaller = GetOrvexEngine()->GetFunctionCaller();
    ASSERT_NE(pCaller, nullptr);
    // Runs whatever calls are still queued from before, so that the count taken next changes only
    // through this test's quit.
    pCaller->Update(0.0f);
    const int iBefore = pCaller->GetCount();
    auto* pStandard = new CStandardFlashCommunicatonComponent(nullptr, -1);
    pStandard->OnQuitGameFromMenu(nullptr);
    pStandard->OnQuitGameFromMenu(nullptr);
    EXPECT_TRUE(pStandard->IsQuitQueued());
    EXPECT_EQ(pCaller->GetCount(), iBefore + 1) << "one quit however often asked";
    // The queued quit belongs to the component, so deleting it has to take the call out of the
    // queue as well; a call left behind would run for an object that no longer exists.
    delete pStandard;
    pCaller->Update(0.0f); // the run would end here had the quit stayed
    EXPECT_EQ(pCaller->GetCount(), iBefore);
}
} // namespace

namespace
{
// The same fixture under another suite name, so the test that runs a whole match can be picked or
// left out by gtest's filter.
class CMainMenuQuickPlayTest : public CMainMenuStartTest
{
};

// A dog fight started from the menu runs as the current scene and, left, hands the player back
// to a main menu at start point 1 that names the match's game type.
TEST_F(CMainMenuQuickPlayTest, ADogFightStartedFromTheMenuRunsAndLeavesForTheMenuAtStartPointOne)
{
    if (!IsSetUp())
        return;
    CReportCapture reports; // the sample's quick-play scene lacks a few of a full map's parts
    Call(&CMainMenuFlashScene::OnStartSkyduel, {T("STR_MENU_QP_Location_1"), T(Model(3)), T(Camo(3)), T(Model(5)),
                                                T(Camo(5)), B(true), N(3), N(2), N(1)});
    auto* pFight = dynamic_cast<CSkyduelSingle*>(m_pScenes->GetNextScene());
    ASSERT_NE(pFight, nullptr);
    // The change of scene takes a number of updates. The loop stops as soon as the match is
    // current and gives up after 400 steps of 0.1 seconds, 40 seconds of game time, so a change
    // that never comes fails the next check and does not hang.
    for (int i = 0; i < 400 && m_pScenes->GetCurrentScene() != pFight; ++i)
    {
        m_pScenes->UpdateCurtain(0.1f);
        m_pScenes->Update(0.1f);
    }
    ASSERT_EQ(m_pScenes->GetCurrentScene(), pFight) << "the match became the running scene";
    EXPECT_EQ(Session().m_gameType, CSkyduelSingle::GAME_TYPE_FLAGS);

    pFight->QuitMission();
    auto* pMenu = dynamic_cast<CMainMenuFlashScene*>(m_pScenes->GetNextScene());
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->GetStartPoint(), 1);
    EXPECT_EQ(Session().m_lastScene, MainMenuStart::GetQuickPlayLocationScene("STR_MENU_QP_Location_1"));
    CVectorAnimationArgs args = Args({});
    pMenu->OnGetStartPointParameters(&args);
    ASSERT_EQ(args.GetCount(), 1);
    ASSERT_EQ(args[0].GetArraySize(), 2);
    EXPECT_STREQ(args[0].GetArrayElement(0)->GetString().AsChar(), "") << "no campaign mission plays there";
    EXPECT_EQ(args[0].GetArrayElement(1)->GetNumber(), static_cast<float>(CSkyduelSingle::GAME_TYPE_FLAGS));
    args[0].ClearArray();
    // Destroys the match and the menu waiting behind it here, while the singletons they use still
    // exist; TearDown takes those away afterwards.
    m_pScenes->DestroyScenes();
}
} // namespace

// The menu asks which content packs there are: none before the first player's profile is
// loaded; once it is, the packs whose achievement lists the data holds (the sample data holds
// both packs' lists: both bits); none again once that profile is reset.
TEST_F(CMainMenuStartTest, TheMenuAnswersThePacksFoundForTheLoadedProfile)
{
    if (!IsSetUp())
        return;
    // The game's start names its data folder the file layer's data root (the fixture mounted
    // the folder already); without a root the file layer answers no file at all.
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
    pFileSystem->SetDataRoot(SKARROW_BINARY_DIR "/run");
    CContentManager* pContent = pFileSystem->GetContentManager();
    ASSERT_NE(pContent, nullptr);
    pContent->Start();
    // Answers -1 unless the handler gave exactly one value, so a missing answer is not taken for
    // the valid answer 0, no packs.
    const auto answer = [this] {
        CVectorAnimationArgs args = Call(&CMainMenuFlashScene::OnGetDLC, {});
        return args.GetCount() == 1 ? static_cast<int>(args[0].GetNumber()) : -1;
    };
    EXPECT_EQ(answer(), 0);
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    pProfiles->LoadProfile();
    ASSERT_TRUE(pProfiles->IsProfileLoaded());
    // Waits until the content manager is done with the change of profile. Without it, here and
    // after the reset below, the menu could still be asked while the old answer stands.
    pContent->Join();
    EXPECT_EQ(answer(), AVAILABLE_CONTENT_RUSSIA | AVAILABLE_CONTENT_AFRICA);
    pProfiles->ResetProfile(0);
    pContent->Join();
    EXPECT_EQ(answer(), 0);
}

// The movie's "ClearUnusedTextures" lets go of the textures of the images no frame of the movie
// shows any more, and keeps those still shown.
TEST_F(CMainMenuStartTest, ClearingUnusedTexturesDropsOnlyTheTexturesOfImagesNoLongerShown)
{
    if (!IsSetUp())
        return;
    ASSERT_NO_FATAL_FAILURE(OpenMenuScreenWithMovie("MainMenuTexturesData", "Movies/TestMovie.swf"));
    m_pMenu->LoadConfiguration();
    CVectorAnimation* pMovie = m_pMenu->GetMovie();
    ASSERT_NE(pMovie, nullptr);
    Scaleform::GFx::MovieDef* pDef = MenuMovieTest::KitMovie(pMovie)->GetMovieDef();
    // An image has a texture only once it has been drawn, so frames have to run before there is
    // anything to clear.
    MissionTest::CEngineFrames frames;
    frames.Run();
    EXPECT_TRUE(pDef->FindImage("Buttons.png")->HasTexture()) << "drawn";
    // The first clearing is the control: with the buttons still shown it must change nothing. Only
    // then are they hidden and the same call made again.
    Call(&CMainMenuFlashScene::OnClearUnusedTextures, {});
    EXPECT_TRUE(pDef->FindImage("Buttons.png")->HasTexture()) << "still shown";
    pMovie->Invoke("SetShowButtons", "%d", 0);
    // What counts is what the movie shows, so it is advanced once after the buttons are switched
    // off and before the second clearing. The background image stays visible and has to keep its
    // texture.
    pMovie->Advance(0.1f);
    Call(&CMainMenuFlashScene::OnClearUnusedTextures, {});
    EXPECT_FALSE(pDef->FindImage("Buttons.png")->HasTexture());
    EXPECT_TRUE(pDef->FindImage("Background.png")->HasTexture());
    frames.Release();
    RemoveMovieFolder();
}
