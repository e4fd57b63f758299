#include "Game/FileSystem/ScaleFormFileSystem.h"

#include "Tests/Game/FileSystem/FileSystemFixture.h"
#include "Platform/Vision/VThreadManager.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Tests/Support/ReportCapture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
class CPreloadListener : public CScaleFormFileSystem::IOnPreLoadFinish
{
public:
    void OnPreLoadFinish(const char* szFileName) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Files.push_back(szFileName);
    }
    std::vector<std::string> Files()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Files;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Files;
};

std::string ReadStream(IVFileInStream* pStream)
{
    if (!pStream)
        return "<none>";
    std::string sText(static_cast<size_t>(pStream->GetSize()), '\0');
    sText.resize(pStream->Read(sText.data(), sText.size()));
    pStream->Close();
    return sText;
}

class CScaleFormFileSystemTest : public CFileSystemTest
{
protected:
    void SetUp() override
    {
        CFileSystemTest::SetUp();
        m_Folder.WriteText("DvdRoot_XBOX/MenuScaleform/Tutorial.swf", "first copy");
        MountAll();
    }

    // Waits until the preloads have ended (served or not).
    void WaitForPreloads() { VThreadManager::GetManager().WaitForAllThreads(); }
};
} // namespace

TEST_F(CScaleFormFileSystemTest, APreloadedFileIsServedOnceFromMemoryThenFromTheFileLayer)
{
    CScaleFormFileSystem flash(m_pFileSystem->GetStreamManager());
    EXPECT_EQ(CScaleFormFileSystem::GetFlashFileManager(), flash.GetFileStreamManager());
    CPreloadListener listener;
    flash.PreloadFile("MenuScaleform/Tutorial.swf", &listener);
    WaitForPreloads();
    EXPECT_EQ(listener.Files(), std::vector<std::string>{"MenuScaleform/Tutorial.swf"});
    EXPECT_EQ(flash.GetLoadedCount(), 1);
    // The file changes on disk: the copy in memory is what the next open gets.
    m_Folder.WriteText("DvdRoot_XBOX/MenuScaleform/Tutorial.swf", "second copy");
    EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open("MenuScaleform/Tutorial.swf", 0)), "first copy");
    EXPECT_EQ(flash.GetLoadedCount(), 0);
    EXPECT_EQ(flash.GetPendingCount(), 0);
    EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open("MenuScaleform/Tutorial.swf", 0)), "second copy");
}

TEST_F(CScaleFormFileSystemTest, CancellingWaitsForEveryPreloadAndLeavesNothing)
{
    CPreloadListener listener;
    {
        CScaleFormFileSystem flash(m_pFileSystem->GetStreamManager());
        for (int i = 0; i < 8; ++i)
            flash.PreloadFile("MenuScaleform/Tutorial.swf", &listener);
        EXPECT_EQ(flash.CancelAllPreloads(), 0);
        EXPECT_EQ(flash.GetPendingCount(), 0);
        EXPECT_EQ(flash.GetLoadedCount(), 0);
        const size_t uTold = listener.Files().size();
        WaitForPreloads();
        EXPECT_EQ(listener.Files().size(), uTold) << "no listener is told after the cancel returned";
        EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open("MenuScaleform/Tutorial.swf", 0)), "first copy");
    }
    EXPECT_EQ(CScaleFormFileSystem::GetFlashFileManager(), nullptr);
}

namespace
{
// Forwards to the file layer; an open waits at a gate until the test lets it through.
class CGatedManager : public IVFileStreamManager
{
public:
    explicit CGatedManager(IVFileStreamManager* pWrapped) : m_pWrapped(pWrapped) {}
    const char* GetName() override { return "CGatedManager"; }
    IVFileInStream* Open(const char* szFileName, int iFlags) override
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_iWaiting;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_bOpen; });
        return m_pWrapped->Open(szFileName, iFlags);
    }
    IVFileOutStream* Create(const char* szFileName, int iFlags) override { return m_pWrapped->Create(szFileName, iFlags); }
    bool Exists(const char* szFileName) override { return m_pWrapped->Exists(szFileName); }
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override
    {
        return m_pWrapped->GetNativePath(szFileName, sNativePath);
    }

    void WaitForOpen()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return m_iWaiting > 0; });
    }
    void LetThrough()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bOpen = true;
        m_Changed.notify_all();
    }

private:
    IVFileStreamManager* m_pWrapped;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_iWaiting = 0;
    bool m_bOpen = false;
};
} // namespace

// A preload cancelled while its worker reads the file keeps nothing and tells no one when the
// read ends.
TEST_F(CScaleFormFileSystemTest, APreloadCancelledWhileItReadsKeepsNothing)
{
    VSmartPtr<CGatedManager> spGate = new CGatedManager(m_pFileSystem->GetStreamManager());
    CPreloadListener listener;
    {
        CScaleFormFileSystem flash(spGate);
        flash.PreloadFile("MenuScaleform/Tutorial.swf", &listener);
        spGate->WaitForOpen();
        std::atomic<bool> bCancelled{false};
        std::thread cancel([&] {
            flash.CancelAllPreloads();
            bCancelled.store(true);
        });
        // The cancel has taken the preload off the list and waits for its worker.
        while (flash.GetPendingCount() != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(bCancelled.load());
        spGate->LetThrough();
        cancel.join();
        WaitForPreloads();
        EXPECT_TRUE(listener.Files().empty());
        EXPECT_EQ(flash.GetLoadedCount(), 0);
        EXPECT_EQ(flash.GetPendingCount(), 0);
    }
    EXPECT_EQ(CScaleFormFileSystem::GetFlashFileManager(), nullptr);
}

TEST_F(CScaleFormFileSystemTest, AFileThatCannotBeOpenedEndsItsPreloadWithAReport)
{
    CScaleFormFileSystem flash(m_pFileSystem->GetStreamManager());
    CPreloadListener listener;
    CReportCapture reports;
    flash.PreloadFile("MenuScaleform/Missing.swf", &listener);
    WaitForPreloads();
    EXPECT_TRUE(reports.Contains("cannot be opened"));
    EXPECT_EQ(flash.GetLoadedCount(), 0);
    EXPECT_TRUE(listener.Files().empty());
    EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open("MenuScaleform/Missing.swf", 0)), "<none>");
}

namespace
{
// A listener that opens the file it is told about, through the file system that preloads it,
// after changing the file on disk: what it reads shows where the open went.
class COpeningListener : public CScaleFormFileSystem::IOnPreLoadFinish
{
public:
    COpeningListener(CScaleFormFileSystem* pFlash, TestSupport::CTemporaryFolder* pFolder) : m_pFlash(pFlash), m_pFolder(pFolder) {}
    void OnPreLoadFinish(const char* szFileName) override
    {
        m_pFolder->WriteText("DvdRoot_XBOX/MenuScaleform/Tutorial.swf", "changed meanwhile");
        m_sRead = ReadStream(m_pFlash->GetFileStreamManager()->Open(szFileName, 0));
    }
    CScaleFormFileSystem* m_pFlash;
    TestSupport::CTemporaryFolder* m_pFolder;
    std::string m_sRead;
};

// A listener that waits inside its call until the test lets it go (at most 5 s), then keeps
// the name it was given.
class CWaitingListener : public CScaleFormFileSystem::IOnPreLoadFinish
{
public:
    void OnPreLoadFinish(const char* szFileName) override
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_bCalled = true;
        m_Changed.notify_all();
        m_Changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_bReleased; });
        m_sName = szFileName;
    }
    bool WaitUntilCalled()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_bCalled; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bReleased = true;
        m_Changed.notify_all();
    }
    std::string Name()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_sName;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_bCalled = false;
    bool m_bReleased = false;
    std::string m_sName;
};
} // namespace

// The copy is in the loaded list when the listener is told: a listener that opens its file at
// once is served the copy (the file on disk changed meanwhile is not read), and nothing stays
// loaded. The open from inside the call frees nothing the task still runs on.
TEST_F(CScaleFormFileSystemTest, AListenerThatOpensItsOwnFileIsServedTheCopy)
{
    CScaleFormFileSystem flash(m_pFileSystem->GetStreamManager());
    COpeningListener listener(&flash, &m_Folder);
    flash.PreloadFile("MenuScaleform/Tutorial.swf", &listener);
    WaitForPreloads();
    EXPECT_EQ(listener.m_sRead, "first copy");
    EXPECT_EQ(flash.GetLoadedCount(), 0) << "the copy was taken";
    EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open("MenuScaleform/Tutorial.swf", 0)), "changed meanwhile");
    EXPECT_EQ(flash.GetPendingCount(), 0);
}

// While the listener runs, the copy is offered: an open on another thread takes it and frees
// nothing the listener reads (its task and the name it was given stay until it has ended).
TEST_F(CScaleFormFileSystemTest, AnOpenWhileTheListenerRunsTakesTheCopyAndLeavesTheTaskAndItsNameAlone)
{
    CScaleFormFileSystem flash(m_pFileSystem->GetStreamManager());
    CWaitingListener listener;
    const std::string sName = "MenuScaleform/Tutorial.swf";
    flash.PreloadFile(sName.c_str(), &listener);
    ASSERT_TRUE(listener.WaitUntilCalled());
    m_Folder.WriteText("DvdRoot_XBOX/MenuScaleform/Tutorial.swf", "second copy");
    EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open(sName.c_str(), 0)), "first copy") << "the copy is offered while the listener runs";
    listener.Release();
    WaitForPreloads();
    EXPECT_EQ(listener.Name(), sName);
    EXPECT_EQ(ReadStream(flash.GetFileStreamManager()->Open(sName.c_str(), 0)), "second copy") << "served once";
    EXPECT_EQ(flash.GetPendingCount(), 0);
    EXPECT_EQ(flash.GetLoadedCount(), 0);
}
