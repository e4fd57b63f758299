// The profile manager: defaults and resets, the first load that creates the file and the next
// that reads it, every kind of damaged file with what becomes of its bytes, the storage queue's
// order and coalescing, failed saves, the save at quit, and the scripts' unlock functions.
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveFile.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Win32/MessageBoxTestAccess.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/GlobalData/ProfileData/ProfileTestSupport.h"
#include "Tests/OrvexEngine/Managers/SaveManager/SaveFolderFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace ProfileTestSupport;
using namespace SaveFolderTest;

namespace
{
constexpr const char* PROFILE_FILE = "profile.bin";
constexpr const char* SET_ASIDE_FILE = "profile.bin.bad";

// The manager with its queue open to the tests.
class CTestProfileData : public CProfileData
{
public:
    using CProfileData::QueueOperation;
};

// Records the storage statuses and can hold the storage thread inside the first one.
class CStatusRecorder
{
public:
    explicit CStatusRecorder(CProfileData& data, bool bHoldFirst = false) : m_Data(data), m_bHold(bHoldFirst)
    {
        data.GetStorageStatusFunctors().Add(this, &CStatusRecorder::OnStatus);
    }
    ~CStatusRecorder()
    {
        Release();
        m_Data.GetStorageStatusFunctors().Remove(this, &CStatusRecorder::OnStatus);
    }
    void OnStatus(const CProfileData::SStorageOperationStatus& status)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_vStatuses.push_back(status);
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return !m_bHold; });
    }
    // Waits until the first status has arrived (the thread is then held inside it).
    bool WaitForFirst()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_vStatuses.empty(); });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bHold = false;
        m_Changed.notify_all();
    }
    std::vector<CProfileData::SStorageOperationStatus> Statuses()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_vStatuses;
    }
    std::vector<int32_t> Operations()
    {
        std::vector<int32_t> vOperations;
        for (const CProfileData::SStorageOperationStatus& status : Statuses())
            vOperations.push_back(status.m_iOperation);
        return vOperations;
    }

private:
    CProfileData& m_Data;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<CProfileData::SStorageOperationStatus> m_vStatuses;
    bool m_bHold;
};

class CProfileDataTest : public CSaveFolderTest
{
protected:
    void SetUp() override
    {
        CSaveFolderTest::SetUp();
        MessageBoxTestAccess::Reset();
        MessageBoxTestAccess::SetLogging(false);
        // The storage messages show their keys' texts, so the boxes tell which one it was.
        m_Root.Write("Lockit/VN_Lockit_ENG.bin", ManagerTestSupport::CTableBytes(5)
                                                     .Pair(u"ES_NO_SAVE_NO_RETRY_XBOX", u"NO_SAVE_NO_RETRY")
                                                     .Pair(u"ES_SAVE_ERROR", u"SAVE_ERROR")
                                                     .Pair(u"ES_LOAD_ERROR", u"LOAD_ERROR")
                                                     .Pair(u"ES_Data_owner_overwrite_PS3", u"OTHER_OWNER")
                                                     .Pair(u"ES_NO_SAVE_SPACE", u"NO_SAVE_SPACE")
                                                     .Bytes());
        m_Engine.GetTextManager()->AddFile("Lockit/VN_Lockit_ENG.bin");
        m_Engine.CreateSystemMessagesManager()->RebuildScreens();
    }
    void TearDown() override
    {
        m_pData.reset();
        m_Engine.DeleteSystemMessagesManager();
        MessageBoxTestAccess::Reset();
        CSaveFolderTest::TearDown();
    }

    CTestProfileData& Data()
    {
        if (!m_pData)
            m_pData.reset(new CTestProfileData);
        return *m_pData;
    }
    // A manager of a new run.
    CTestProfileData& NewRun()
    {
        m_pData.reset();
        return Data();
    }
    // Waits until the storage thread has run its queue dry.
    void WaitIdle()
    {
        for (int i = 0; i < 10000 && (Data().IsStorageThreadRunning() || Data().GetQueuedCount() > 0); ++i)
            Sleep(1);
        ASSERT_FALSE(Data().IsStorageThreadRunning());
    }
    static std::vector<std::string> Boxes()
    {
        std::vector<std::string> vTexts;
        for (const SMessageBoxRecord& box : MessageBoxTestAccess::GetShownBoxes())
            vTexts.push_back(box.m_sText);
        return vTexts;
    }
    // The saved profile of a file's bytes.
    static bool ReadFile(const std::vector<uint8_t>& vBytes, SProfile& profile)
    {
        return vBytes.size() > 8 && Parse(vBytes, profile) == PROFILE_READ_OK;
    }
    // A profile of this user as a saved file.
    std::vector<uint8_t> SavedImage(const std::function<void(SProfile&)>& change = nullptr)
    {
        SProfile profile;
        FillDistinct(profile);
        profile.m_ulOwnerId = TEST_USER_ID;
        if (change)
            change(profile);
        return ImageOf(profile);
    }

    ManagerTestSupport::CDataRoot m_Root;
    std::unique_ptr<CTestProfileData> m_pData;
};
} // namespace

TEST_F(CProfileDataTest, ANewProfileHasOnlyTheFirstMissionAndIsNamedAfterTheUser)
{
    CProfileData& data = Data();
    const SProfile& profile = *data.GetProfile(0);
    EXPECT_EQ(1, profile.m_aMissionProgress[0].m_bUnlocked);
    for (int m = 1; m < SProfile::MISSIONS; ++m)
        EXPECT_EQ(0, profile.m_aMissionProgress[m].m_bUnlocked) << "mission " << m;
    for (int m = 0; m < SProfile::MISSIONS; ++m)
        for (const SMissionResult& result : profile.m_aMissionProgress[m].m_aResults)
            ASSERT_EQ(-1, result.m_iBestSoloRating);
    EXPECT_EQ(0, profile.m_aMissionProgress[0].m_aResults[2].m_aiPrimaryObjectiveStates[1]);
    EXPECT_EQ(3, profile.m_aMissionProgress[1].m_aResults[2].m_aiPrimaryObjectiveStates[1]);
    EXPECT_TRUE(std::all_of(std::begin(profile.m_abPlaneUnlocked), std::end(profile.m_abPlaneUnlocked),
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ("Pilot", profile.GetPilotName().GetStdString());
    EXPECT_EQ(TEST_USER_ID, profile.m_ulOwnerId);
    EXPECT_EQ(CControllerManager::EMCT_KEYBOARD_MOUSE, profile.GetControllerType());
    EXPECT_EQ(70, profile.m_iSoundEffectsVolume);
    EXPECT_EQ(37, profile.m_iMusicVolume);
    const std::set<std::string> names = {"Timmy", "Joey", "Bobby", "Tommy", "Wolf", "Cube", "Eddie"};
    EXPECT_EQ(1u, names.count(data.GetProfile(1)->GetPilotName().GetStdString()));

    // The game-data tables read player 0's difficulty.
    EXPECT_EQ(1, CDifficultySource::GetDifficulty());
    data.GetProfile(0)->SetDifficulty(2);
    EXPECT_EQ(2, CDifficultySource::GetDifficulty());
}

TEST_F(CProfileDataTest, ResettingNotifiesAThenBWithThePlayer)
{
    CProfileData& data = Data();
    struct SResets
    {
        std::vector<std::string> m_vCalls;
        void OnA(int i) { m_vCalls.push_back("A" + std::to_string(i)); }
        void OnB(int i) { m_vCalls.push_back("B" + std::to_string(i)); }
    } resets;
    data.GetProfileResetAFunctors().Add(&resets, &SResets::OnA);
    data.GetProfileResetBFunctors().Add(&resets, &SResets::OnB);
    data.GetProfile(1)->SetDifficulty(0);
    data.SetPlayerChannel(1, 2);
    data.SetSecondPlayerJoined();
    data.RemoveSecondPlayer();
    EXPECT_EQ((std::vector<std::string>{"A1", "B1"}), resets.m_vCalls);
    EXPECT_EQ(1, data.GetProfile(1)->GetDifficulty());
    EXPECT_EQ(-1, data.GetPlayerChannel(1));
    EXPECT_FALSE(data.IsSecondPlayerJoined());
    data.GetProfileResetAFunctors().Remove(&resets, &SResets::OnA);
    data.GetProfileResetBFunctors().Remove(&resets, &SResets::OnB);
}

TEST_F(CProfileDataTest, ARandomNameIsNeverPlayerZerosName)
{
    CProfileData& data = Data();
    data.GetProfile(0)->SetPilotName("Wolf");
    std::set<std::string> seen;
    for (unsigned int uSeed = 0; uSeed < 300; ++uSeed)
    {
        MsvcSrand(uSeed);
        seen.insert(data.RandomPilotName().GetStdString());
    }
    EXPECT_EQ(0u, seen.count("Wolf"));
    EXPECT_EQ(6u, seen.size());
}

TEST_F(CProfileDataTest, TheFirstRunCreatesTheFileAndTheNextRunLoadsIt)
{
    {
        CProfileData& data = Data();
        CStatusRecorder statuses(data);
        // The storage thread opens the file only once the waiting game has idled a frame.
        FilesTestAccess::SetHook(FILE_CALL_OPEN, PROFILE_FILE, [this](const std::string&) {
            for (int i = 0; i < 10000 && m_Engine.IdleFrames() == 0; ++i)
                Sleep(1);
        });
        data.LoadProfile();
        FilesTestAccess::SetHook(FILE_CALL_OPEN, PROFILE_FILE, {});
        EXPECT_TRUE(data.IsProfileLoaded());
        EXPECT_EQ(CProfileData::FILE_CREATED, data.GetFileState());
        EXPECT_FALSE(Get(PROFILE_FILE).empty());
        EXPECT_GT(m_Engine.IdleFrames(), 0);
        EXPECT_EQ(0, m_Engine.PauseCount());
        EXPECT_EQ(0, m_Engine.MuteCount());
        // A second call loads nothing.
        data.LoadProfile();
        WaitIdle();
        EXPECT_EQ(std::vector<int32_t>{CProfileData::OPERATION_LOAD}, statuses.Operations());
        EXPECT_TRUE(Boxes().empty());

        data.GetProfile(0)->SetDifficulty(2);
        data.GetProfile(0)->m_abPlaneUnlocked[5] = 1;
        data.GetStatistics(0)->GetCareer().SetFlyingTime(321.0f);
        data.RequestSave();
        WaitIdle();
    }
    CProfileData& data = NewRun();
    data.LoadProfile();
    EXPECT_EQ(CProfileData::FILE_LOADED, data.GetFileState());
    EXPECT_EQ(2, data.GetProfile(0)->GetDifficulty());
    EXPECT_EQ(1, data.GetProfile(0)->m_abPlaneUnlocked[5]);
    EXPECT_EQ(321.0f, data.GetStatistics(0)->GetCareer().m_fFlyingTime);
    EXPECT_TRUE(data.GetLastStorageStatus(0).m_bSucceeded);
    EXPECT_TRUE(data.GetLastStorageStatus(0).m_bAchievementsAllowed);
}

TEST_F(CProfileDataTest, TheStoredNameGivesWayToTheUsersName)
{
    Put(PROFILE_FILE, SavedImage([](SProfile& p) { p.SetPilotName("Someone Else"); }));
    CProfileData& data = Data();
    data.LoadProfile();
    EXPECT_EQ(CProfileData::FILE_LOADED, data.GetFileState());
    EXPECT_EQ("Pilot", data.GetProfile(0)->GetPilotName().GetStdString());
}

namespace
{
struct SDamagedFile
{
    const char* m_szName;
    // The file's bytes, from a valid image of the user's profile (difficulty 2).
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> m_Make;
    bool m_bUnreadable;                  // the file cannot be opened
    CProfileData::EFileState m_eState;
    std::vector<std::string> m_vBoxes;
    // Where the original bytes are afterwards: in the file's place (true) or set aside.
    bool m_bKeptInPlace;
};

void PrintTo(const SDamagedFile& file, std::ostream* pStream) { *pStream << file.m_szName; }

std::vector<uint8_t> Rewrapped(const std::vector<uint8_t>& vImage, const std::function<void(std::vector<uint8_t>&)>& change)
{
    SProfile profile;
    Parse(vImage, profile);
    std::vector<uint8_t> vPayload = PayloadOf(profile);
    change(vPayload);
    return EnvelopeOf(vPayload);
}

class ProfileDamagedFiles : public CProfileDataTest, public ::testing::WithParamInterface<SDamagedFile>
{
};
} // namespace

TEST_P(ProfileDamagedFiles, KeepTheirBytesAndSayWhat)
{
    const SDamagedFile& damaged = GetParam();
    const std::vector<uint8_t> vOriginal = damaged.m_Make(SavedImage([](SProfile& p) { p.SetDifficulty(2); }));
    Put(PROFILE_FILE, vOriginal);
    if (damaged.m_bUnreadable)
        FilesTestAccess::FailCalls(FILE_CALL_OPEN, PROFILE_FILE, 1000);

    CProfileData& data = Data();
    data.LoadProfile();
    WaitIdle();
    EXPECT_EQ(damaged.m_eState, data.GetFileState());
    EXPECT_EQ(damaged.m_vBoxes, Boxes());
    EXPECT_EQ(vOriginal, Get(damaged.m_bKeptInPlace ? PROFILE_FILE : SET_ASIDE_FILE));
    EXPECT_EQ(damaged.m_bKeptInPlace ? "" : SET_ASIDE_FILE, data.GetSetAsideName().GetStdString());

    // A refused file leaves the profile as it was; the player's next save makes a new file,
    // except over a file that could not be read.
    EXPECT_EQ(damaged.m_eState == CProfileData::FILE_LOADED ? 2 : 1, data.GetProfile(0)->GetDifficulty());
    FilesTestAccess::Reset();
    data.GetProfile(0)->m_iMusicVolume = 12;
    data.RequestSave();
    WaitIdle();
    SProfile saved;
    if (damaged.m_eState == CProfileData::FILE_UNREADABLE)
    {
        EXPECT_EQ(vOriginal, Get(PROFILE_FILE));
        EXPECT_FALSE(data.SaveAtQuit());
        EXPECT_EQ(vOriginal, Get(PROFILE_FILE));
    }
    else
    {
        ASSERT_TRUE(ReadFile(Get(PROFILE_FILE), saved));
        EXPECT_EQ(12, saved.m_iMusicVolume);
        EXPECT_EQ(TEST_USER_ID, saved.m_ulOwnerId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileDamagedFiles,
    ::testing::Values(
        SDamagedFile{"Cut",
                     [](std::vector<uint8_t> v) {
                         v.resize(v.size() - 10);
                         return v;
                     },
                     false, CProfileData::FILE_SET_ASIDE, {"LOAD_ERROR"}, false},
        SDamagedFile{"Extended",
                     [](std::vector<uint8_t> v) {
                         v.insert(v.end(), 32, 0);
                         return v;
                     },
                     false, CProfileData::FILE_SET_ASIDE, {"LOAD_ERROR"}, false},
        SDamagedFile{"Tag",
                     [](std::vector<uint8_t> v) {
                         PutInt32(v, v.size() - 8, 26);
                         PutInt32(v, v.size() - 4,
                                  CSaveFile::ComputeChecksum(v.data(), static_cast<int32_t>(v.size()) - 4));
                         return v;
                     },
                     false, CProfileData::FILE_SET_ASIDE, {"LOAD_ERROR"}, false},
        SDamagedFile{"Checksum",
                     [](std::vector<uint8_t> v) {
                         v[100] ^= 0x40;
                         return v;
                     },
                     false, CProfileData::FILE_SET_ASIDE, {"LOAD_ERROR"}, false},
        SDamagedFile{"PayloadAByteOff",
                     [](std::vector<uint8_t> v) {
                         return Rewrapped(v, [](std::vector<uint8_t>& p) {
                             // A 25-byte name fills the envelope exactly; one byte more spills.
                             PutInt32(p, OFFSET_NAME_LENGTH, 25);
                             p.resize(OFFSET_NAME_LENGTH + 4);
                             p.insert(p.end(), 25, 'x');
                             p.insert(p.end(), 9, 0);
                         });
                     },
                     false, CProfileData::FILE_SET_ASIDE, {"LOAD_ERROR"}, false},
        SDamagedFile{"NameBeyondTheData",
                     [](std::vector<uint8_t> v) {
                         return Rewrapped(v, [](std::vector<uint8_t>& p) { PutInt32(p, OFFSET_NAME_LENGTH, 200); });
                     },
                     false, CProfileData::FILE_SET_ASIDE, {"LOAD_ERROR"}, false},
        SDamagedFile{"BadEnumerations",
                     [](std::vector<uint8_t> v) {
                         return Rewrapped(v, [](std::vector<uint8_t>& p) {
                             PutInt32(p, OFFSET_CONTROLLER_TYPE, 77);
                             PutInt32(p, OFFSET_DECALS, -3);
                         });
                     },
                     false, CProfileData::FILE_LOADED, {}, true},
        SDamagedFile{"OtherOwner",
                     [](std::vector<uint8_t> v) {
                         return Rewrapped(v, [](std::vector<uint8_t>& p) { p[p.size() - 1] ^= 0x11; });
                     },
                     false, CProfileData::FILE_OTHER_OWNER, {"OTHER_OWNER"}, false},
        // Three retries, then given up: the box of a machine without a desktop answers at once.
        SDamagedFile{"Unreadable", [](std::vector<uint8_t> v) { return v; }, true, CProfileData::FILE_UNREADABLE,
                     {"LOAD_ERROR", "LOAD_ERROR", "LOAD_ERROR", "LOAD_ERROR"}, true}),
    [](const ::testing::TestParamInfo<SDamagedFile>& info) { return std::string(info.param.m_szName); });

TEST_F(CProfileDataTest, AnotherUsersFileIsSetAsideAndAFreshProfileSavedAtOnce)
{
    Put(PROFILE_FILE, SavedImage([](SProfile& p) {
            p.m_ulOwnerId = TEST_USER_ID + 1;
            p.SetDifficulty(0);
        }));
    CProfileData& data = Data();
    CStatusRecorder statuses(data);
    data.LoadProfile();
    WaitIdle();
    EXPECT_EQ((std::vector<int32_t>{CProfileData::OPERATION_LOAD, CProfileData::OPERATION_SAVE}), statuses.Operations());
    SProfile saved;
    ASSERT_TRUE(ReadFile(Get(PROFILE_FILE), saved));
    EXPECT_EQ(TEST_USER_ID, saved.m_ulOwnerId);
    EXPECT_EQ(1, saved.GetDifficulty());
    const CProfileData::SStorageOperationStatus status = data.GetLastStorageStatus(0);
    EXPECT_FALSE(status.m_bSucceeded);
}

// The loaded profile's volumes (player 0's) reach the sound categories as fractions: those a
// file holds, the defaults of a new profile, the defaults of a fresh profile that replaces
// another user's.
TEST_F(CProfileDataTest, TheLoadedProfilesVolumesReachTheSoundCategories)
{
    FmodTestAccess::Reset();
    const std::string sProject = "SKARROW-SOUND-PROJECT 1\nproject Volumes\n"
                                 "category \"sound effects\"\ncategory music\ncategory voices\n";
    m_Root.Write("Sound/Volumes.fev", std::vector<uint8_t>(sProject.begin(), sProject.end()));
    CSoundManager sound;
    sound.LoadProject("Sound/Volumes.fev");
    m_Engine.SetSoundManager(&sound);
    const struct
    {
        const char* m_szName;
        bool m_bFile;
        uint64_t m_ulOwner;
        int32_t m_aiVolumes[3]; // sound effects, music, voices, in percent
        float m_afExpected[3];
    } aCases[] = {
        {"a saved profile", true, TEST_USER_ID, {40, 25, 90}, {0.40f, 0.25f, 0.90f}},
        {"silence and full", true, TEST_USER_ID, {0, 100, 5}, {0.0f, 1.0f, 0.05f}},
        {"a new profile", false, TEST_USER_ID, {}, {0.70f, 0.37f, 0.70f}},
        {"another user's file", true, TEST_USER_ID + 1, {10, 20, 30}, {0.70f, 0.37f, 0.70f}},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(test.m_szName);
        for (const char* szCategory : {"sound effects", "music", "voices"})
            sound.SetCategoryVolume(szCategory, 0.5f);
        FilesTestAccess::Reset();
        std::error_code error;
        fs::remove_all(UserFolder(), error);
        if (test.m_bFile)
            Put(PROFILE_FILE, SavedImage([&](SProfile& p) {
                    p.m_ulOwnerId = test.m_ulOwner;
                    p.m_iSoundEffectsVolume = test.m_aiVolumes[0];
                    p.m_iMusicVolume = test.m_aiVolumes[1];
                    p.m_iVoicesVolume = test.m_aiVolumes[2];
                }));
        NewRun().LoadProfile();
        WaitIdle();
        EXPECT_FLOAT_EQ(sound.GetCategoryVolume("sound effects"), test.m_afExpected[0]);
        EXPECT_FLOAT_EQ(sound.GetCategoryVolume("music"), test.m_afExpected[1]);
        EXPECT_FLOAT_EQ(sound.GetCategoryVolume("voices"), test.m_afExpected[2]);
    }
    m_pData.reset();
    m_Engine.SetSoundManager(nullptr);
}

TEST_F(CProfileDataTest, AfterALoadTheSystemMessagesShowInTheGamesFirstFont)
{
    CSystemMessagesManager* pMessages = m_Engine.GetSystemMessagesManager();
    ASSERT_NE(pMessages, nullptr);
    pMessages->SetScreenParameter(nullptr);
    NewRun().LoadProfile();
    WaitIdle();
    CFontManager* pFonts = CGlobalData::GetInstance()->GetFontManager();
    ASSERT_NE(pFonts, nullptr);
    EXPECT_EQ(pMessages->GetScreenParameter(), pFonts->GetFont(0));
    EXPECT_NE(pMessages->GetScreenParameter(), nullptr);
}

TEST_F(CProfileDataTest, AnUnreadableFileAnsweredNoIsNotRetriedAndAchievementsStayOff)
{
    const std::vector<uint8_t> vOriginal = SavedImage();
    Put(PROFILE_FILE, vOriginal);
    FilesTestAccess::FailCalls(FILE_CALL_OPEN, PROFILE_FILE, 1);
    MessageBoxTestAccess::SetAnswer(IDNO);
    CProfileData& data = Data();
    data.LoadProfile();
    EXPECT_EQ(std::vector<std::string>{"LOAD_ERROR"}, Boxes());
    EXPECT_FALSE(data.GetLastStorageStatus(0).m_bAchievementsAllowed);
    EXPECT_TRUE(data.AreSavesHeld());
}

TEST_F(CProfileDataTest, AnUnreadableFileThatReadsOnRetryIsLoaded)
{
    Put(PROFILE_FILE, SavedImage([](SProfile& p) { p.SetDifficulty(0); }));
    FilesTestAccess::FailCalls(FILE_CALL_OPEN, PROFILE_FILE, 1);
    CProfileData& data = Data();
    data.LoadProfile();
    EXPECT_EQ(std::vector<std::string>{"LOAD_ERROR"}, Boxes());
    EXPECT_EQ(CProfileData::FILE_LOADED, data.GetFileState());
    EXPECT_EQ(0, data.GetProfile(0)->GetDifficulty());
    EXPECT_FALSE(data.AreSavesHeld());
}

TEST_F(CProfileDataTest, TheQueueRunsSaveSaveLoadFromSaveLoadSave)
{
    CTestProfileData& data = Data();
    data.LoadProfile();
    CStatusRecorder statuses(data, true);
    data.RequestSave();
    ASSERT_TRUE(statuses.WaitForFirst());
    // The first save is still the queue's entry 0.
    data.QueueOperation(CProfileData::OPERATION_LOAD);
    data.RequestSave();
    EXPECT_EQ(3, data.GetQueuedCount());
    statuses.Release();
    WaitIdle();
    EXPECT_EQ((std::vector<int32_t>{CProfileData::OPERATION_SAVE, CProfileData::OPERATION_SAVE,
                                    CProfileData::OPERATION_LOAD}),
              statuses.Operations());
}

TEST_F(CProfileDataTest, SavesWaitingBehindOneInProgressAreOneSaveOfTheNewestProfile)
{
    CProfileData& data = Data();
    data.LoadProfile();
    CStatusRecorder statuses(data, true);
    data.RequestSave();
    ASSERT_TRUE(statuses.WaitForFirst());
    data.GetProfile(0)->SetDifficulty(0);
    data.RequestSave();
    data.GetProfile(0)->SetDifficulty(2);
    data.RequestSave();
    data.RequestSave();
    EXPECT_EQ(2, data.GetQueuedCount());
    statuses.Release();
    WaitIdle();
    EXPECT_EQ(2u, statuses.Statuses().size());
    SProfile saved;
    ASSERT_TRUE(ReadFile(Get(PROFILE_FILE), saved));
    EXPECT_EQ(2, saved.GetDifficulty());
}

// A written save says why it was asked for; the reasons of saves that waited together are
// joined, each once; a save asked for without a reason says nothing.
TEST_F(CProfileDataTest, AWrittenSaveNamesItsReasonsInTheRunLog)
{
    CProfileData& data = Data();
    data.LoadProfile();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CStatusRecorder statuses(data, true);
    data.RequestSave("mission result");
    ASSERT_TRUE(statuses.WaitForFirst());
    data.RequestSave("mission left");
    data.RequestSave();
    data.RequestSave("options");
    data.RequestSave("mission left");
    statuses.Release();
    WaitIdle();
    data.RequestSave();
    WaitIdle();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(3u, statuses.Statuses().size());
    const size_t uFirst = sLog.find("profile saved (mission result)\n");
    EXPECT_NE(uFirst, std::string::npos) << sLog;
    const size_t uSecond = sLog.find("profile saved (mission left, options)\n");
    EXPECT_NE(uSecond, std::string::npos) << sLog;
    EXPECT_GT(uSecond, uFirst) << sLog;
    EXPECT_EQ(sLog.find("profile saved", uSecond + 1), std::string::npos) << "two lines: " << sLog;
}

TEST_F(CProfileDataTest, AFailedSaveRetriesThreeTimesThenKeepsTheOldFile)
{
    CProfileData& data = Data();
    data.LoadProfile();
    const std::vector<uint8_t> vBefore = Get(PROFILE_FILE);
    ASSERT_FALSE(vBefore.empty());
    data.GetProfile(0)->SetDifficulty(0);
    CReportCapture reports;
    FilesTestAccess::FailCalls(FILE_CALL_WRITE, PROFILE_FILE, 1000);
    CStatusRecorder statuses(data);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    data.RequestSave("mission result");
    WaitIdle();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("profile: the save failed; the previous"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("profile saved"), std::string::npos) << "a failed save is no save: " << sLog;
    EXPECT_EQ((std::vector<std::string>{"SAVE_ERROR", "SAVE_ERROR", "SAVE_ERROR", "SAVE_ERROR", "NO_SAVE_NO_RETRY"}),
              Boxes());
    EXPECT_TRUE(reports.Contains("given up"));
    ASSERT_EQ(1u, statuses.Statuses().size());
    EXPECT_FALSE(statuses.Statuses()[0].m_bSucceeded);
    EXPECT_EQ(vBefore, Get(PROFILE_FILE));
}

TEST_F(CProfileDataTest, TheQuitSavesThroughTheEnginesQuitEvent)
{
    CProfileData& data = Data();
    data.LoadProfile();
    WaitIdle(); // the new profile's first save has been written
    data.GetProfile(0)->m_iVoicesVolume = 5;
    m_Engine.SetQuitCode(ORVEX_QUIT_IMMEDIATE);
    // Requests are ignored once the engine quits; the quit event writes the profile.
    data.RequestSave();
    EXPECT_EQ(0, data.GetQueuedCount());
    m_Engine.GetQuitRequestedFunctors().Fire(ORVEX_QUIT_IMMEDIATE);
    SProfile saved;
    ASSERT_TRUE(ReadFile(Get(PROFILE_FILE), saved));
    EXPECT_EQ(5, saved.m_iVoicesVolume);
}

TEST_F(CProfileDataTest, NothingIsSavedBeforeTheProfileWasLoaded)
{
    Put(PROFILE_FILE, SavedImage());
    const std::vector<uint8_t> vOriginal = Get(PROFILE_FILE);
    CProfileData& data = Data();
    CReportCapture reports;
    data.RequestSave();
    EXPECT_FALSE(data.SaveAtQuit());
    WaitIdle();
    EXPECT_EQ(vOriginal, Get(PROFILE_FILE));
    EXPECT_TRUE(reports.Contains("not been loaded"));
}

TEST_F(CProfileDataTest, TheStorageIconShowsAroundASave)
{
    CProfileData& data = Data();
    ASSERT_NE(nullptr, data.GetStorageIndicator());
    data.LoadProfile();
    EXPECT_FALSE(data.GetStorageIndicator()->IsDisplaying());
    data.RequestSave();
    WaitIdle();
    // The icon stays at least a second after the save began.
    EXPECT_TRUE(data.GetStorageIndicator()->IsDisplaying());
    EXPECT_FALSE(data.GetStorageIndicator()->IsActive());
}

TEST_F(CProfileDataTest, ASaveRacingMainThreadChangesWritesOneWholeProfile)
{
    CProfileData& data = Data();
    data.LoadProfile();
    SProfile& profile = *data.GetProfile(0);
    // Values spread over the whole image: flags (0 or 1 in a loadable file) and counts.
    for (int k = 1; k <= 150; ++k)
    {
        for (uint8_t& b : profile.m_abPlaneUnlocked)
            b = static_cast<uint8_t>(k % 2);
        for (int m = 0; m < SProfile::SAVED_MISSIONS; ++m)
            for (SMissionResult& result : profile.m_aMissionProgress[m].m_aResults)
                result.m_BestRunStatistics.m_iDeaths = k;
        for (int32_t& iScore : profile.m_aiQuickPlayBestScores)
            iScore = k;
        profile.m_aMissionProgress[7].m_aResults[1].m_iBestScore = k;
        profile.SetDifficulty(k % 3);
        data.RequestSave();
    }
    WaitIdle();
    SProfile saved;
    ASSERT_TRUE(ReadFile(Get(PROFILE_FILE), saved));
    const int k = saved.m_aiQuickPlayBestScores[0];
    EXPECT_EQ(150, k);
    for (int32_t iScore : saved.m_aiQuickPlayBestScores)
        EXPECT_EQ(k, iScore);
    for (uint8_t b : saved.m_abPlaneUnlocked)
        ASSERT_EQ(static_cast<uint8_t>(k % 2), b);
    for (int m = 0; m < SProfile::SAVED_MISSIONS; ++m)
        for (const SMissionResult& result : saved.m_aMissionProgress[m].m_aResults)
            ASSERT_EQ(k, result.m_BestRunStatistics.m_iDeaths);
    EXPECT_EQ(k, saved.m_aMissionProgress[7].m_aResults[1].m_iBestScore);
    EXPECT_EQ(k % 3, saved.GetDifficulty());
}

TEST_F(CProfileDataTest, UnlockFunctionsOfTheScripts)
{
    CProfileData& data = Data();
    SProfile& profile = *data.GetProfile(0);
    data.SetNextMission(-2);
    EXPECT_EQ(-2, profile.m_iNextMission);
    data.SetNextMission(-2);
    EXPECT_EQ(-1, profile.m_iNextMission);
    data.SetNextMission(-4);
    EXPECT_EQ(-4, profile.m_iNextMission);
    data.SetNextMission(-3);
    EXPECT_EQ(-1, profile.m_iNextMission);
    data.SetNextMission(12);
    EXPECT_EQ(12, profile.m_iNextMission);

    struct SUnlocks
    {
        std::vector<int> m_vPlanes;
        void On(EPlanes e) { m_vPlanes.push_back(e); }
    } unlocks;
    data.GetPlaneUnlockedFunctors().Add(&unlocks, &SUnlocks::On);
    data.UnlockPlane(42);
    data.UnlockPlane(42);
    {
        CReportCapture reports;
        data.UnlockPlane(130);
        data.UnlockPlane(-1);
        data.UnlockMission(39);
        EXPECT_FALSE(data.IsMissionUnlocked(-5));
        EXPECT_EQ(4u, reports.Count());
    }
    EXPECT_EQ(std::vector<int>{42}, unlocks.m_vPlanes);
    EXPECT_EQ(1, profile.m_abPlaneUnlocked[42]);
    data.GetPlaneUnlockedFunctors().Remove(&unlocks, &SUnlocks::On);

    EXPECT_FALSE(data.IsMissionUnlocked(6));
    data.UnlockMission(6);
    EXPECT_TRUE(data.IsMissionUnlocked(6));

    profile.m_aMissionProgress[6].m_aResults[2].m_iBestCoopRating = 3;
    IUnlocksLuaListener& listener = data;
    EXPECT_EQ(3, listener.GetBestMissionRating(6));
}

// A script's next mission that no profile can hold (a scene without a campaign or quick-play
// record, the unknown scene 45) is refused and the one set before kept; what the scripts change
// is said in the run log.
TEST_F(CProfileDataTest, ANextMissionNoProfileHoldsIsRefused)
{
    CProfileData& data = Data();
    SProfile& profile = *data.GetProfile(0);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    data.SetNextMission(38);
    data.UnlockMission(5);
    data.UnlockMission(5);
    data.UnlockPlane(7);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(38, profile.m_iNextMission);
    EXPECT_EQ(1, profile.m_aMissionProgress[5].m_bUnlocked) << "the flag a file holds";
    EXPECT_NE(sLog.find("profile: the script sets the next mission to 38"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("profile: the script unlocks mission 5"), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("mission 5"), sLog.rfind("mission 5")) << "said once: " << sLog;
    EXPECT_NE(sLog.find("profile: the script unlocks plane 7"), std::string::npos) << sLog;
    for (int32_t iRefused : {39, 45, -5, 130})
    {
        CReportCapture reports;
        testing::internal::CaptureStdout();
        data.SetNextMission(iRefused);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << iRefused;
        EXPECT_EQ(38, profile.m_iNextMission) << iRefused;
        EXPECT_TRUE(reports.Contains("the next mission is kept")) << iRefused;
    }
    OrvexSetRunLogEnabled(false);
    data.SetNextMission(-1);
    EXPECT_EQ(-1, profile.m_iNextMission);
}

TEST_F(CProfileDataTest, AChannelHeldByTheOtherPlayerIsReported)
{
    CProfileData& data = Data();
    CReportCapture reports;
    data.SetPlayerChannel(0, -2);
    data.SetPlayerChannel(1, -2);
    EXPECT_EQ(0u, reports.Count());
    data.SetPlayerChannel(0, 1);
    data.SetPlayerChannel(1, 1);
    EXPECT_TRUE(reports.Contains("channel already in use"));
    EXPECT_EQ(1, data.GetPlayerChannel(1));
    EXPECT_EQ(0.8f, CProfileData::GetDifficultyScoreMultiplier(0));
    EXPECT_EQ(1.2f, CProfileData::GetDifficultyScoreMultiplier(7));
}

namespace
{
// A completed mission's answers, as a table.
class CTestResultSource : public IMissionResultSource
{
public:
    int32_t GetPrimaryObjectiveState(int32_t i) const override { return i == 0 ? 1 : 3; }
    int32_t GetSecondaryObjectiveState(int32_t i) const override { return i == 0 ? 2 : 3; }
    bool AreAllSecondaryObjectivesAccomplished() const override { return m_bSecondaryDone; }
    int32_t CountDestroyedRootObjects(int32_t iTeam) const override { return iTeam == 0 ? 2 : (iTeam == 1 ? 5 : 99); }
    void EvaluateMedals() override { ++m_iEvaluations; }
    bool IsMedalAchieved(int32_t /*iMedal*/) const override { return false; }

    bool m_bSecondaryDone = false;
    int m_iEvaluations = 0;
};

// Mission 0's star thresholds at every difficulty: star s from s x 100 points.
void SetRatingThresholds()
{
    CMissionRatingData& ratings = CGlobalData::GetInstance()->m_missionRatingData;
    ratings.EnsureInitialized();
    for (int s = 0; s < CMissionRatingDescriptor::STARS_COUNT; ++s)
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
            ratings.m_aMissions[0].m_aiThresholds[s][d] = s * 100;
}
} // namespace

// A completed mission's result is folded into the profile, said in the run log, saved and read
// back by the next run; a second completion with an equal rating counts as an improvement,
// the first one never does.
TEST_F(CProfileDataTest, AMissionResultIsRecordedIntoTheProfileAndReadBackAfterASave)
{
    SetRatingThresholds();
    CTestResultSource source;
    {
        CProfileData& data = Data();
        data.LoadProfile();
        data.GetProfile(0)->SetDifficulty(1);
        CStatistics& statistics = *data.GetStatistics(0);
        statistics.m_Current.m_iScore = 230;
        statistics.m_Current.m_iDeaths = 1;
        statistics.GetCareer().SetFlyingTime(95.0f);
        statistics.GetCareer().m_aiOrderCounts[2] = 3;
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        data.RecordMissionResult(0, source, 0, GAME_TYPE_SINGLE_SCREEN);
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        EXPECT_NE(sLog.find("profile: result of mission 0 recorded (rating 2, score 230)"), std::string::npos) << sLog;
        EXPECT_EQ(0, statistics.m_bBestRatingImproved) << "a first completion is no improvement";
        EXPECT_EQ(1, source.m_iEvaluations);
        EXPECT_EQ(5, statistics.m_Current.m_iTeam1Destroyed);
        EXPECT_EQ(2, statistics.m_Current.m_iTeam0Destroyed);
        data.RequestSave();
        WaitIdle();
    }
    CProfileData& data = NewRun();
    data.LoadProfile();
    const SProfile& profile = *data.GetProfile(0);
    const SMissionResult& result = profile.m_aMissionProgress[0].m_aResults[1];
    EXPECT_EQ(2, result.m_iBestSoloRating);
    EXPECT_EQ(230, result.m_iBestScore);
    EXPECT_EQ(1, result.m_aiPrimaryObjectiveStates[0]);
    EXPECT_EQ(2, result.m_aiSecondaryObjectiveStates[0]);
    EXPECT_EQ(1, result.m_BestRunStatistics.m_iDeaths);
    EXPECT_EQ(5, result.m_BestRunStatistics.m_iTeam1Destroyed);
    EXPECT_EQ(95.0f, profile.m_CareerStatistics.m_fFlyingTime);
    EXPECT_EQ(3, profile.m_CareerStatistics.m_aiOrderCounts[2]);

    // The same rating again improves the best; a lower score leaves the best score.
    CStatistics& statistics = *data.GetStatistics(0);
    statistics.m_Current.m_iScore = 210;
    source.m_bSecondaryDone = true;
    data.RecordMissionResult(0, source, 0, GAME_TYPE_SINGLE_SCREEN);
    EXPECT_EQ(1, statistics.m_bBestRatingImproved);
    EXPECT_EQ(1, statistics.m_bAllSecondaryObjectivesDone);
    EXPECT_EQ(230, result.m_iBestScore);
}

// Which steps run for whom: player 1 and split screen record only the career; the quick-play
// modes skip the team counts and the medals; a mission outside the profile records nothing.
TEST_F(CProfileDataTest, OnlyPlayerZeroAloneRecordsRatingsAndQuickPlayModesSkipCountsAndMedals)
{
    SetRatingThresholds();
    CProfileData& data = Data();
    struct SCase
    {
        const char* m_szName;
        int32_t m_iMission, m_iPlayer, m_iGameType;
        int32_t m_iRating;     // the best solo rating afterwards
        int32_t m_iTeam1;      // row 30 afterwards
        int m_iEvaluations;
    };
    const SCase aCases[] = {
        {"player 0 alone", 0, 0, GAME_TYPE_SINGLE_SCREEN, 4, 5, 1},
        {"player 1", 0, 1, GAME_TYPE_SPLIT_SCREEN, -1, 0, 0},
        {"player 0 in split screen", 0, 0, GAME_TYPE_SPLIT_SCREEN, -1, 0, 0},
        {"free for all", 0, 0, GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_FREE_FOR_ALL, 4, 0, 0},
        {"mission outside the profile", 39, 0, GAME_TYPE_SINGLE_SCREEN, -1, 0, 0},
        {"negative mission", -1, 0, GAME_TYPE_SINGLE_SCREEN, -1, 0, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        data.ResetProfile(0);
        data.ResetProfile(1);
        CStatistics& statistics = *data.GetStatistics(c.m_iPlayer);
        statistics.m_Current.m_iScore = 450;
        CTestResultSource source;
        CReportCapture reports;
        data.RecordMissionResult(c.m_iMission, source, c.m_iPlayer, c.m_iGameType);
        EXPECT_EQ(c.m_iRating, data.GetProfile(0)->m_aMissionProgress[0].m_aResults[1].m_iBestSoloRating);
        EXPECT_EQ(c.m_iTeam1, statistics.m_Current.m_iTeam1Destroyed);
        EXPECT_EQ(c.m_iEvaluations, source.m_iEvaluations);
        EXPECT_EQ(c.m_iMission < 0 || c.m_iMission >= SProfile::MISSIONS, reports.Contains("There is no mission"));
    }
}

// A split-screen completion: the combined score beats both bests and is stored in both; the
// co-op rating is the combined score's.
TEST_F(CProfileDataTest, ACoopResultStoresTheCombinedScoreAsBestAndCoopBest)
{
    SetRatingThresholds();
    CProfileData& data = Data();
    data.GetStatistics(0)->m_Current.m_iScore = 150;
    data.GetStatistics(1)->m_Current.m_iScore = 170;
    data.RecordCoopMissionResult(0);
    const SMissionResult& result = data.GetProfile(0)->m_aMissionProgress[0].m_aResults[1];
    EXPECT_EQ(320, result.m_iBestScore);
    EXPECT_EQ(320, result.m_iBestCoopScore);
    EXPECT_EQ(3, result.m_iBestCoopRating);
    EXPECT_EQ(0, data.GetStatistics(0)->m_bBestRatingImproved);
    data.RecordCoopMissionResult(0);
    EXPECT_EQ(1, data.GetStatistics(0)->m_bBestRatingImproved);
    CReportCapture reports;
    data.RecordCoopMissionResult(SProfile::MISSIONS);
    EXPECT_TRUE(reports.Contains("There is no mission"));

    // Two scores at the top of their 32 bits add up to the top, not round to below zero.
    data.GetStatistics(0)->m_Current.m_iScore = INT32_MAX;
    data.GetStatistics(1)->m_Current.m_iScore = INT32_MAX - 5;
    data.RecordCoopMissionResult(0);
    EXPECT_EQ(INT32_MAX, result.m_iBestScore);
    EXPECT_EQ(INT32_MAX, result.m_iBestCoopScore);
}
