// Shared pieces of the input tests: an engine object that only keeps the pause counter (the
// input device manager asks it whether to poll), and a recorder of events in firing order.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The process-wide engine while it lives; everything but the pause counter does nothing.
class CInputTestEngine : public COrvexEngine
{
public:
    int32_t Update() override { return 0; }
    void SecondaryUpdate() override {}
    TFunctorArrayOneArg<float>& GetSecondaryUpdateFunctors() override { return *m_pNoFunctors; }
    void Mute() override {}
    void Unmute() override {}
    void Pause() override { m_iPause.fetch_add(1); }
    void Unpause() override { m_iPause.fetch_sub(1); }
    bool IsPaused() const override { return m_iPause.load() != 0; }
    void BeginBusy() override {}
    void EndBusy() override {}
    void SetRenderingEnabled(bool) override {}
    bool IsRenderingEnabled() const override { return true; }
    void SetFixedTimeStep(float) override {}
    float GetFixedTimeStep() const override { return 0.0f; }
    void SetUseFixedTimeStep(bool) override {}
    bool GetUseFixedTimeStep() const override { return false; }
    float GetUnscaledTimeStep() const override { return 0.0f; }
    void SetTimeScale(float) override {}
    void SetTimeScaleLocked(bool) override {}
    float GetTimeScale() const override { return 1.0f; }
    float GetTotalTime() const override { return 0.0f; }
    void RequestShutdown(int32_t, const OrvexString*, int32_t) override {}
    void RequestQuit(int32_t) override {}
    COrvexSystemMenu* GetSystemMenu() override { return nullptr; }
    COrvexSceneManager* GetSceneManager() override { return nullptr; }
    CFunctionCaller* GetFunctionCaller() override { return nullptr; }
    CTextManager* GetTextManager() override { return nullptr; }
    COrvexInterfaceManager* GetInterfaceManager() override { return nullptr; }
    CLuaScriptManager* GetLuaScriptManager() override { return nullptr; }
    void SetDvdRootDirectory(const char*) override {}
    const OrvexString& GetDvdRootDirectory() const override { return m_sEmpty; }
    CCollisions3DManager* GetCollisionsManager() override { return nullptr; }
    CRenderManager* GetRenderManager() override { return nullptr; }
    CIOManager* GetIOManager() override { return nullptr; }
    CVideoManager* GetVideoManager() override { return nullptr; }
    CSaveManager* GetSaveManager() override { return nullptr; }
    CSoundManager* GetSoundManager() override { return nullptr; }
    COSManager* GetOSManager() override { return nullptr; }
    CInputDeviceManager* GetInputDeviceManager() override { return nullptr; }
    CDebugDrawManager* GetDebugDrawManager() override { return nullptr; }
    CTrophySystem* GetTrophySystem() override { return nullptr; }
    CSystemMessagesManager* GetSystemMessagesManager() override { return nullptr; }
    SOrvexDateTime* GetLocalDateTime() override { return &m_DateTime; }
    void IdleFrame() override {}
    int32_t GetQuitCode() const override { return 0; }
    void SetUnscaledTimeStep(float) override {}

private:
    std::atomic<int> m_iPause{0};
    OrvexString m_sEmpty;
    SOrvexDateTime m_DateTime;
    TFunctorArrayOneArg<float>* m_pNoFunctors = nullptr;  // never asked for by the input code
};

// Events as text, in the order they fired, with the thread each fired on.
class CEventLog
{
public:
    void Add(const std::string& sEvent)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(sEvent);
        m_Threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Threads;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.clear();
        m_Threads.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Events;
    std::vector<std::thread::id> m_Threads;
};
