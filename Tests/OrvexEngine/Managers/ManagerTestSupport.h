// Shared fixtures of the manager tests: a stand-in engine object that owns the OS, text and
// system messages managers and counts pause, mute, idle frames and secondary updates; the
// process-wide configuration read from a test folder; table files written into a data root.
#pragma once

#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SaveManager/SaveManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Win32/Threads.h"
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/PrimedConfig.h"
#include "Tests/Support/TemporaryFolder.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ManagerTestSupport
{
namespace fs = std::filesystem;

using TestSupport::PrimeConfigData;

// Table file bytes, field by field.
class CTableBytes
{
public:
    explicit CTableBytes(int32_t iPairCount) { Int32(0).Int32(iPairCount); }

    CTableBytes& Int32(int32_t iValue)
    {
        for (int i = 0; i < 4; ++i)
            m_vBytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iValue) >> (8 * i)));
        return *this;
    }
    // The units of the text and, unless bTerminate is false, a 0 unit.
    CTableBytes& Text(const std::u16string& sText, bool bTerminate = true)
    {
        for (char16_t c : sText)
            Unit(c);
        if (bTerminate)
            Unit(0);
        return *this;
    }
    CTableBytes& Pair(const std::u16string& sKey, const std::u16string& sText) { return Text(sKey).Text(sText); }
    CTableBytes& Unit(char16_t c)
    {
        m_vBytes.push_back(static_cast<uint8_t>(c & 0xFF));
        m_vBytes.push_back(static_cast<uint8_t>(c >> 8));
        return *this;
    }
    CTableBytes& Byte(uint8_t b)
    {
        m_vBytes.push_back(b);
        return *this;
    }
    // The first iCount bytes only.
    CTableBytes& Truncate(size_t uCount)
    {
        m_vBytes.resize(std::min(uCount, m_vBytes.size()));
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_vBytes; }

private:
    std::vector<uint8_t> m_vBytes;
};

// A data root of the engine's file manager for the life of the object.
class CDataRoot
{
public:
    CDataRoot()
    {
        Vision::File.RemoveAllDataDirectories();
        Vision::File.AddDataDirectory(m_Folder.String().c_str());
    }
    ~CDataRoot() { Vision::File.RemoveAllDataDirectories(); }
    const fs::path& Folder() const { return m_Folder.Path(); }
    void Write(const std::string& sName, const std::vector<uint8_t>& vBytes) const { m_Folder.Write(sName, vBytes); }

private:
    TestSupport::CTemporaryFolder m_Folder{"data"};
};

// The engine object as the managers see it: the OS, text, save and system messages managers it
// owns, and counters of the calls a modal wait makes and of the busy counter. Pause and mute are counted on every thread;
// idle frames, as on the real engine, only run on the thread that created the object.
class CTestEngine : public COrvexEngine
{
public:
    CTestEngine() : m_uMainThreadId(GetCurrentThreadId())
    {
        PrimeConfigData();
        m_pOSManager = new COSManager;
        m_pTextManager = new CTextManager;
        m_pSaveManager = new CSaveManager;
    }
    ~CTestEngine() override
    {
        DeleteSystemMessagesManager();
        delete m_pSaveManager;
        delete m_pTextManager;
        delete m_pOSManager;
    }

    // Built on demand, after the other managers, as the engine object builds it last.
    CSystemMessagesManager* CreateSystemMessagesManager()
    {
        if (!m_pSystemMessagesManager)
            m_pSystemMessagesManager = new CSystemMessagesManager;
        return m_pSystemMessagesManager;
    }
    void DeleteSystemMessagesManager()
    {
        delete m_pSystemMessagesManager;
        m_pSystemMessagesManager = nullptr;
    }

    int32_t Update() override { return 0; }
    // Runs the system messages' update with a fixed step, as the secondary thread would.
    void SecondaryUpdate() override
    {
        ++m_iSecondaryUpdates;
        if (m_pSystemMessagesManager)
            m_pSystemMessagesManager->SecondaryUpdate(m_fSecondaryStep);
    }
    TFunctorArrayOneArg<float>& GetSecondaryUpdateFunctors() override { return m_SecondaryUpdateFunctors; }
    void Mute() override { ++m_iMute; }
    void Unmute() override { --m_iMute; }
    void Pause() override
    {
        ++m_iPause;
        ++m_iPauseCalls;
    }
    void Unpause() override { --m_iPause; }
    bool IsPaused() const override { return m_iPause.load() != 0; }
    void BeginBusy() override
    {
        ++m_iBusy;
        ++m_iBusyCalls;
    }
    void EndBusy() override { --m_iBusy; }
    void SetRenderingEnabled(bool) override {}
    bool IsRenderingEnabled() const override { return true; }
    void SetFixedTimeStep(float) override {}
    float GetFixedTimeStep() const override { return 0.1f; }
    void SetUseFixedTimeStep(bool) override {}
    bool GetUseFixedTimeStep() const override { return false; }
    float GetUnscaledTimeStep() const override { return 0.0f; }
    void SetTimeScale(float) override {}
    void SetTimeScaleLocked(bool) override {}
    float GetTimeScale() const override { return 1.0f; }
    float GetTotalTime() const override { return 0.0f; }
    void RequestShutdown(int32_t, const OrvexString*, int32_t) override {}
    void RequestQuit(int32_t) override {}
    void SetFatalQuit(uint32_t, const char*) override {}
    COrvexSystemMenu* GetSystemMenu() override { return nullptr; }
    COrvexSceneManager* GetSceneManager() override { return nullptr; }
    CFunctionCaller* GetFunctionCaller() override { return nullptr; }
    CTextManager* GetTextManager() override { return m_pTextManager; }
    COrvexInterfaceManager* GetInterfaceManager() override { return nullptr; }
    CLuaScriptManager* GetLuaScriptManager() override { return nullptr; }
    void SetDvdRootDirectory(const char*) override {}
    const OrvexString& GetDvdRootDirectory() const override { return m_sDvdRoot; }
    CCollisions3DManager* GetCollisionsManager() override { return nullptr; }
    CRenderManager* GetRenderManager() override { return nullptr; }
    CIOManager* GetIOManager() override { return nullptr; }
    CVideoManager* GetVideoManager() override { return nullptr; }
    CSaveManager* GetSaveManager() override { return m_pSaveManager; }
    CSoundManager* GetSoundManager() override { return m_pSoundManager; }
    COSManager* GetOSManager() override { return m_pOSManager; }
    CInputDeviceManager* GetInputDeviceManager() override { return nullptr; }
    CDebugDrawManager* GetDebugDrawManager() override { return nullptr; }
    CTrophySystem* GetTrophySystem() override { return nullptr; }
    CSystemMessagesManager* GetSystemMessagesManager() override { return m_pSystemMessagesManager; }
    SOrvexDateTime* GetLocalDateTime() override { return &m_DateTime; }
    void IdleFrame() override
    {
        if (GetCurrentThreadId() == m_uMainThreadId)
            ++m_iIdleFrames;
    }
    int32_t GetQuitCode() const override { return m_iQuitCode.load(); }
    void SetUnscaledTimeStep(float) override {}

    int PauseCount() const { return m_iPause.load(); }
    // Pause calls since construction.
    int PauseCalls() const { return m_iPauseCalls.load(); }
    int MuteCount() const { return m_iMute.load(); }
    int BusyCount() const { return m_iBusy.load(); }
    // BeginBusy calls since construction.
    int BusyCalls() const { return m_iBusyCalls.load(); }
    int IdleFrames() const { return m_iIdleFrames.load(); }
    int SecondaryUpdates() const { return m_iSecondaryUpdates.load(); }
    void SetQuitCode(int32_t iCode) { m_iQuitCode.store(iCode); }
    // A sound manager of the test's (not owned; none unless set).
    void SetSoundManager(CSoundManager* pSound) { m_pSoundManager = pSound; }
    void SetSecondaryStep(float fDt) { m_fSecondaryStep = fDt; }

private:
    const DWORD m_uMainThreadId;
    COSManager* m_pOSManager = nullptr;
    CTextManager* m_pTextManager = nullptr;
    CSaveManager* m_pSaveManager = nullptr;
    CSystemMessagesManager* m_pSystemMessagesManager = nullptr;
    CSoundManager* m_pSoundManager = nullptr; // not owned
    TFunctorArrayOneArg<float> m_SecondaryUpdateFunctors;
    OrvexString m_sDvdRoot;
    SOrvexDateTime m_DateTime;
    std::atomic<int> m_iPause{0};
    std::atomic<int> m_iPauseCalls{0};
    std::atomic<int> m_iMute{0};
    std::atomic<int> m_iBusy{0};
    std::atomic<int> m_iBusyCalls{0};
    std::atomic<int> m_iIdleFrames{0};
    std::atomic<int> m_iSecondaryUpdates{0};
    std::atomic<int32_t> m_iQuitCode{0};
    float m_fSecondaryStep = 0.05f; // s
};
} // namespace ManagerTestSupport
