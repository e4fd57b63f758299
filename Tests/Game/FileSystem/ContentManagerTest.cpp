/*
 * Puts the content manager's request queue and the platform side of content packs through their
 * tests. The threaded tests give the manager a fake platform through StartWith. Its requests can
 * be held open, so the order of the queue and the wait at destruction are checked while a request
 * is known to be running. The manager owns the platform, so a test reads results through a raw
 * pointer taken before the move, or from a record that outlives it. The last two tests need no
 * worker: they pack archives into a temporary data root, refresh and reset the platform directly,
 * and follow which packs and achievement names appear and go.
 */
#include "Game/FileSystem/ContentManager.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"

#include "Tests/Game/FileSystem/FileSystemFixture.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>
#include <mutex>
#include <vector>

namespace
{
// A platform that records the requests it runs and holds the first until released.
class CRecordingPlatform : public IPlatformContentManager
{
public:
    int GetContentMask() override { return m_iMask; }
    int IsContentInstalled(int) override { return 0; }
    // Each request passes the mask it leaves behind: 3 after a refresh, 0 after a reset.
    void RefreshContent() override { Record(CContentManager::REQUEST_REFRESH, 3); }
    void Reset() override { Record(CContentManager::REQUEST_RESET, 0); }
    // An update hands back the mask already held, so it leaves the content unchanged and the
    // listener must hear nothing of it.
    void Update() override { Record(CContentManager::REQUEST_UPDATE, m_iMask); }

    // Works once for good: the flag is never lowered again, so one call frees the held request and
    // all later ones. Called before the manager starts, it means that no request is held at all.
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bReleased = true;
        m_Changed.notify_all();
    }
    // Returns at once if a request has already been recorded, because the condition is tested
    // before the first sleep.
    void WaitUntilStarted()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return !m_Requests.empty(); });
    }
    std::vector<int> Requests()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Requests;
    }

private:
    // The request is recorded and announced before the wait, so WaitUntilStarted can see it while
    // it is still held. The mask changes only after the release, so a held request has not yet
    // altered the content.
    void Record(int iRequest, int iMask)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Requests.push_back(iRequest);
        m_Changed.notify_all();
        // The wait gives up the mutex while it sleeps; without that neither Release nor Requests
        // could get in. The condition also sends this thread back to sleep after a wake-up that
        // was not a release.
        m_Changed.wait(lock, [this] { return m_bReleased; });
        m_iMask = iMask;
    }

    std::mutex m_Mutex;
    // Shared by those waiting for a start and those waiting for the release, so both sides use
    // notify_all: waking a single waiter could pick the wrong one.
    std::condition_variable m_Changed;
    // In the order in which the requests began, including one that is still held.
    std::vector<int> m_Requests;
    bool m_bReleased = false;
    int m_iMask = 0;
};

// Keeps the masks in the order the event sent them. The mutex lets the event be raised on another
// thread than the one that reads the list.
class CMaskListener
{
public:
    void OnChanged(int iMask)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Masks.push_back(iMask);
    }
    std::vector<int> Masks()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Masks;
    }

private:
    std::mutex m_Mutex;
    std::vector<int> m_Masks;
};
} // namespace

// While the first refresh is held the queue grows to refresh, refresh, reset, update. When the
// head ends the last takes its place: update, refresh, reset; then reset, refresh; then refresh.
// That gives the order refresh, update, reset, refresh expected below.
TEST(CContentManagerTest, RequestsRunHeadThenLastThenTheOthersAndWaitingOnesAreNotRepeated)
{
    CContentManager manager;
    auto pOwned = std::make_unique<CRecordingPlatform>();
    // Taken before the move empties pOwned. The manager owns the platform from then on, so this
    // pointer is good only while the manager lives.
    CRecordingPlatform* pPlatform = pOwned.get();
    manager.StartWith(std::move(pOwned));
    CMaskListener listener;
    manager.GetContentChangedEvent().Add(&listener, &CMaskListener::OnChanged);

    manager.Enqueue(CContentManager::REQUEST_REFRESH);
    // From here the first refresh is known to be inside the platform, so the requests that follow
    // line up behind a running one.
    pPlatform->WaitUntilStarted();
    manager.Enqueue(CContentManager::REQUEST_REFRESH); // equal to the running head: queued
    manager.Enqueue(CContentManager::REQUEST_RESET);
    manager.Enqueue(CContentManager::REQUEST_UPDATE);
    manager.Enqueue(CContentManager::REQUEST_RESET); // already waiting: not queued again
    // Must come before Join, which would otherwise wait forever for the held refresh.
    pPlatform->Release();
    manager.Join();
    // Each finished head is replaced by the last request: head, last, then the others.
    EXPECT_EQ(pPlatform->Requests(),
              (std::vector<int>{CContentManager::REQUEST_REFRESH, CContentManager::REQUEST_UPDATE,
                                CContentManager::REQUEST_RESET, CContentManager::REQUEST_REFRESH}));
    // 0 -> 3 (refresh), 3 (update), 3 -> 0 (reset), 0 -> 3 (refresh).
    EXPECT_EQ(listener.Masks(), (std::vector<int>{3, 0, 3}));
    // The listener is declared after the manager and so is destroyed first; its handler has to be
    // taken off before that.
    manager.GetContentChangedEvent().Remove(&listener, &CMaskListener::OnChanged);
}

// A join after i = 0, 3, 6 and so on drains the queue, and at most three requests come between two
// joins, such as reset, refresh, reset. The first of these is the head, so the two behind it
// always differ and none is dropped as a repeat: all 20 run.
TEST(CContentManagerTest, TheThreadStartsAgainForEachRequestIntoAnEmptyQueue)
{
    CContentManager manager;
    auto pOwned = std::make_unique<CRecordingPlatform>();
    CRecordingPlatform* pPlatform = pOwned.get();
    // Opened in advance, so that no request in this test is held.
    pPlatform->Release();
    manager.StartWith(std::move(pOwned));
    for (int i = 0; i < 20; ++i)
    {
        manager.Enqueue(i % 2 ? CContentManager::REQUEST_RESET : CContentManager::REQUEST_REFRESH);
        if (i % 3 == 0)
            manager.Join();
    }
    manager.Join();
    EXPECT_EQ(pPlatform->Requests().size(), 20u);
    // The join at i = 18 leaves the last request, i = 19, alone in the queue. It is odd, hence a
    // reset, and the mask ends at 0.
    EXPECT_EQ(manager.GetAvailableContentMask(), 0);
}

namespace
{
// What a platform saw while its manager went: kept outside it, as the manager deletes it.
class CTeardownRecord
{
public:
    // Keeps the refresh running until the release. The flag is lowered under the same lock before
    // returning, so a reset that finds it raised did come in the middle of the refresh.
    void BeginRefresh()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_bRefreshing = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_bReleased; });
        m_bRefreshing = false;
    }
    void OnReset()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bReset = true;
        // Noted at the moment of the reset, because m_bRefreshing is down again by the time the
        // test asks.
        m_bResetWhileRefreshing = m_bRefreshing;
        m_Changed.notify_all();
    }
    void WaitUntilRefreshing()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_bRefreshing; });
    }
    // Lets the refresh end once the platform was reset, or once 200 ms have passed without it.
    void ReleaseAfterResetOrTimeout()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // A manager that waits for its request uses up the whole 200 ms, since its reset can only
        // follow this release. One that does not wait resets within that time, and OnReset catches
        // it with the refresh still running.
        m_Changed.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_bReset; });
        m_bReleased = true;
        m_Changed.notify_all();
    }
    bool WasReset()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_bReset;
    }
    bool WasResetWhileRefreshing()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_bResetWhileRefreshing;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bRefreshing = false;
    bool m_bReleased = false;
    bool m_bReset = false;
    bool m_bResetWhileRefreshing = false;
};

// Keeps nothing itself and passes what happens to the record, which therefore has to outlive the
// manager that owns this platform.
class CTeardownPlatform : public IPlatformContentManager
{
public:
    explicit CTeardownPlatform(CTeardownRecord& record) : m_Record(record) {}
    int GetContentMask() override { return 0; }
    int IsContentInstalled(int) override { return 0; }
    void RefreshContent() override { m_Record.BeginRefresh(); }
    void Reset() override { m_Record.OnReset(); }
    void Update() override {}

private:
    CTeardownRecord& m_Record;
};
} // namespace

// The manager going waits for the running request before it resets and deletes the platform.
TEST(CContentManagerTest, DestroyingTheManagerWaitsForARunningRequest)
{
    // The record and the thread stand outside the inner block: the record is read after the
    // manager has gone, and the thread is still running when the block ends.
    CTeardownRecord record;
    std::thread releaser;
    {
        CContentManager manager;
        manager.StartWith(std::make_unique<CTeardownPlatform>(record));
        manager.Enqueue(CContentManager::REQUEST_REFRESH);
        // Without this the manager could go before the refresh had begun, and there would be no
        // running request to wait for.
        record.WaitUntilRefreshing();
        // The release has to come from a second thread, as this one is about to block in the
        // manager's destructor.
        releaser = std::thread([&record] { record.ReleaseAfterResetOrTimeout(); });
        // The destructor waits here until the refresh has run.
    }
    // The thread uses the record by reference, so it must have ended before the record goes.
    releaser.join();
    EXPECT_TRUE(record.WasReset());
    EXPECT_FALSE(record.WasResetWhileRefreshing());
}

TEST(CContentManagerTest, WithoutStartThereIsNoContentAndRequestsDoNothing)
{
    CContentManager manager;
    manager.Enqueue(CContentManager::REQUEST_REFRESH);
    // No platform was given, so there is nothing to run and the join has to return by itself.
    manager.Join();
    EXPECT_EQ(manager.GetAvailableContentMask(), 0);
    EXPECT_EQ(manager.IsContentInstalled(1), 0);
}

TEST_F(CFileSystemTest, APackIsOfferedOnlyWhenItsArchiveIsPresentAndItsAchievementsAreRead)
{
    // The lists of both packs lie in the base archive, so a list alone must not offer its pack.
    // The Russian list also holds a nameless entry and a repeated name, which leave one
    // achievement out of three entries.
    WriteArchive("VNData00.v", {{"TROPDIR/RussiaTrophies.xml",
                                 "<AdditionalAchievements><Achievement name='KURSK_ACE'/><Achievement/>"
                                 "<Achievement name='KURSK_ACE'/></AdditionalAchievements>"},
                                {"TROPDIR/AfricaTrophies.xml",
                                 "<AdditionalAchievements><Achievement name='DESERT_FOX'/></AdditionalAchievements>"}});
    WriteArchive("VNData_russia_00.v", {{"Textures/snow.dds", "snow"}});
    // This test works with the process-wide file layer, so the fixture's own is dropped first.
    m_pFileSystem.reset();
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
    pFileSystem->SetDataRoot(m_Root.c_str());
    pFileSystem->MountDataArchives();
    CContentManager_S content;
    content.RefreshContent();
    EXPECT_EQ(content.GetContentMask(), CONTENT_RUSSIA) << "no Africa archive";
    const CVectorSimple<OrvexString> achievements = content.GetAdditionalAchievements();
    ASSERT_EQ(achievements.GetCount(), 1);
    EXPECT_EQ(achievements[0], "KURSK_ACE");

    // Added after the archives were mounted; the next refresh has to find it without another call
    // to MountDataArchives.
    WriteArchive("VNData_africa_00.v", {{"Textures/sand.dds", "sand"}});
    content.Reset();
    EXPECT_EQ(content.GetContentMask(), 0);
    EXPECT_EQ(content.GetAdditionalAchievements().GetCount(), 0);
    content.RefreshContent();
    EXPECT_EQ(content.GetContentMask(), CONTENT_RUSSIA | CONTENT_AFRICA);
    EXPECT_EQ(content.GetAdditionalAchievements().GetCount(), 2);
    content.Reset();
    // The instance and the engine's data directories outlive the test, while the temporary folder
    // they point to does not.
    CVNFileSystemManager::DestroyInstance();
    Vision::File.RemoveAllDataDirectories();
}

// The names of a pack's list that are achievements of the game give those achievements their
// platform names; any other is reported and left out.
TEST_F(CFileSystemTest, APacksAchievementNamesReachTheTrophyManagerByTheirIds)
{
    WriteArchive("VNData00.v", {{"TROPDIR/RussiaTrophies.xml",
                                 "<AdditionalAchievements><Achievement name='SNOWMAN'/><Achievement name='KURSK_ACE'/>"
                                 "<Achievement name='BLIZZARD'/></AdditionalAchievements>"}});
    WriteArchive("VNData_russia_00.v", {{"Textures/snow.dds", "snow"}});
    m_pFileSystem.reset();
    CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance();
    pFileSystem->SetDataRoot(m_Root.c_str());
    pFileSystem->MountDataArchives();
    CContentManager_S content;
    {
        CReportCapture reports;
        content.RefreshContent();
        EXPECT_TRUE(reports.Contains("\"KURSK_ACE\" names no achievement of the game"));
    }
    // Three names are listed and KURSK_ACE is left out, which makes two.
    EXPECT_EQ(CTrophyManager::GetAdditionalAchievementCount(), 2);
    EXPECT_STREQ(CTrophyManager::GetPlatformTrophyName(CTrophy::SNOWMAN), "SNOWMAN");
    EXPECT_STREQ(CTrophyManager::GetPlatformTrophyName(CTrophy::BLIZZARD), "BLIZZARD");
    EXPECT_EQ(CTrophyManager::GetPlatformTrophyName(CTrophy::SAND_BOX), nullptr) << "the Africa pack is absent";
    // The trophy manager's names are static, so without this reset they would stay for the tests
    // that follow.
    content.Reset();
    EXPECT_EQ(CTrophyManager::GetAdditionalAchievementCount(), 0);
    CVNFileSystemManager::DestroyInstance();
    Vision::File.RemoveAllDataDirectories();
}
