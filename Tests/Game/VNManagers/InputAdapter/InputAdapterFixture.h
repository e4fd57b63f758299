// The input adapter's test bed: a stand-in engine object with an input device manager over the
// headless input layer (keyboard, mouse, four pad ports), the system messages and the profiles;
// a polling thread that plays the engine's secondary thread (it reads the devices while the
// engine is paused); and a recorder of one player's signals.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Input/InputDeviceConnectorWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Win32/MessageBoxTestAccess.h"
#include "Platform/Win32/Threads.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace InputAdapterTest
{
// The stand-in engine with an input device manager.
class CInputTestEngine : public ManagerTestSupport::CTestEngine
{
public:
    CInputTestEngine() : m_pInput(new CInputDeviceManager) {}
    ~CInputTestEngine() override { delete m_pInput; }
    CInputDeviceManager* GetInputDeviceManager() override { return m_pInput; }

private:
    CInputDeviceManager* m_pInput;
};

// Records the signals of one player as short texts: "M3:0" menu 3 pressed, "G8:1" game 8
// released, "A2:0.50" analog game 2, "X1:-1.00" axis 1, "R0:0.25" menu rotate 0; and counts
// the signals that reached it on a thread other than the one that made it.
class CSignalRecorder
{
public:
    CSignalRecorder(CInputAdapter& adapter, int32_t iPlayer) : m_Adapter(adapter), m_iPlayer(iPlayer)
    {
        CInputAdapter::CPlayerInputAdapter& player = adapter.GetPlayer(iPlayer);
        for (auto& signal : player.m_aMenuSignals)
            signal.Bind(this, &CSignalRecorder::OnMenu);
        for (auto& signal : player.m_aGameSignals)
            signal.Bind(this, &CSignalRecorder::OnGame);
        for (auto& signal : player.m_aGameAnalogSignals)
            signal.Bind(this, &CSignalRecorder::OnAnalog);
        for (auto& signal : player.m_aAxisSignals)
            signal.Bind(this, &CSignalRecorder::OnAxis);
        for (auto& signal : player.m_aMenuRotateSignals)
            signal.Bind(this, &CSignalRecorder::OnRotate);
    }
    ~CSignalRecorder()
    {
        for (int32_t i = 0; i < CInputAdapter::MENU_SIGNALS; ++i)
            m_Adapter.RemoveSignalListener(i, m_iPlayer, this);
        for (int32_t i = 0; i < CInputAdapter::GAME_SIGNALS; ++i)
            m_Adapter.RemoveGameSignalListener(i, m_iPlayer, this);
        for (int32_t i = 0; i < CInputAdapter::ANALOG_GAME_SIGNALS; ++i)
            m_Adapter.RemoveGameAnalogSignalListener(i, m_iPlayer, this);
        for (int32_t i = 0; i < CInputAdapter::AXIS_SIGNALS; ++i)
            m_Adapter.RemoveAxisAnalogSignalListener(i, m_iPlayer, this);
        for (int32_t i = 0; i < CInputAdapter::MENU_ROTATE_SIGNALS; ++i)
            m_Adapter.RemoveMenuRotateSignalListener(i, m_iPlayer, this);
    }

    void OnMenu(const CInputAdapter::SSignalEvent& e)
    {
        Add("M" + std::to_string(e.m_iId) + ":" + std::to_string(e.m_iState));
        if (e.m_iPlayerIndex != m_iPlayer)
            Add("wrong player");
    }
    void OnGame(const CInputAdapter::SGameSignalEvent& e) { Add("G" + std::to_string(e.m_iId) + ":" + std::to_string(e.m_iState)); }
    void OnAnalog(const CInputAdapter::SGameAnalogSignal& e) { Add(Value("A", e.m_iId, e.m_fValue)); }
    void OnAxis(const CInputAdapter::SAxisAnalogSignal& e) { Add(Value("X", e.m_iId, e.m_fValue)); }
    void OnRotate(const CInputAdapter::SMenuRotateAnalogSignal& e) { Add(Value("R", e.m_iId, e.m_fValue)); }

    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> vSignals;
        vSignals.swap(m_vSignals);
        return vSignals;
    }
    int OffThreadCount() const { return m_iOffThread.load(); }
    size_t Count(const std::string& sSignal)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        size_t uCount = 0;
        for (const std::string& s : m_vSignals)
            uCount += s == sSignal ? 1 : 0;
        return uCount;
    }

private:
    static std::string Value(const char* szKind, int32_t iId, float fValue)
    {
        char acText[48];
        std::snprintf(acText, sizeof(acText), "%s%d:%.2f", szKind, iId, static_cast<double>(fValue));
        return acText;
    }
    void Add(const std::string& sSignal)
    {
        if (std::this_thread::get_id() != m_Thread)
            ++m_iOffThread;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_vSignals.push_back(sSignal);
    }

    CInputAdapter& m_Adapter;
    int32_t m_iPlayer;
    std::mutex m_Mutex;
    std::vector<std::string> m_vSignals;
    const std::thread::id m_Thread = std::this_thread::get_id();
    std::atomic<int> m_iOffThread{0};
};

// Records the button information.
class CButtonRecorder
{
public:
    explicit CButtonRecorder(CInputAdapter& adapter) : m_Adapter(adapter)
    {
        adapter.GetButtonInfoFunctors().Add(this, &CButtonRecorder::On);
    }
    ~CButtonRecorder() { m_Adapter.GetButtonInfoFunctors().Remove(this, &CButtonRecorder::On); }
    void On(const CInputAdapter::SBaseButtonInfo& info)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_vButtons.push_back("B" + std::to_string(info.m_iButton) + ":" + std::to_string(info.m_iReleased) + " player " +
                             std::to_string(info.m_iPlayerIndex));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> v;
        v.swap(m_vButtons);
        return v;
    }

private:
    CInputAdapter& m_Adapter;
    std::mutex m_Mutex;
    std::vector<std::string> m_vButtons;
};

class CInputAdapterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBoxTestAccess::Reset();
        MessageBoxTestAccess::SetLogging(false);
        m_Engine.CreateSystemMessagesManager()->RebuildScreens();
        ASSERT_NE(nullptr, CGlobalData::GetInstance());
        m_pProfiles = CGlobalData::GetInstance()->GetProfileData();
        ASSERT_NE(nullptr, m_pProfiles);
        m_pAdapter = CInputAdapter::GetInstance();
        ASSERT_NE(nullptr, m_pAdapter);
        m_bPolling.store(true);
        m_SecondaryThread = std::thread([this] {
            while (m_bPolling.load())
            {
                m_Engine.GetInputDeviceManager()->SecondaryUpdate(0.01f);
                Sleep(1);
            }
        });
    }
    void TearDown() override
    {
        m_bPolling.store(false);
        if (m_SecondaryThread.joinable())
            m_SecondaryThread.join();
        CInputAdapter::DestroyInstance();
        CGlobalData::GetInstance()->DestroyProfileData();
        m_Engine.DeleteSystemMessagesManager();
        MessageBoxTestAccess::Reset();
    }

    // One frame's read of the devices on the main thread (nothing while the engine is paused).
    void Poll() { m_Engine.GetInputDeviceManager()->Update(0.016f); }
    CInputAdapter& Adapter() { return *m_pAdapter; }
    SProfile& Profile(int32_t iPlayer) { return *m_pProfiles->GetProfile(iPlayer); }
    // The handle of the device with that name (the pad of a channel for pads).
    TInputDeviceHandle Device(const char* szName, int32_t iChannel = -1)
    {
        CInputDeviceConnectorWin32* pConnector = m_Engine.GetInputDeviceManager()->GetInputDeviceConnector();
        if (iChannel >= 0)
            return *pConnector->GetChannel(iChannel);
        for (int32_t iSlot = pConnector->GetFirstUsedSlot(); iSlot >= 0; iSlot = pConnector->GetNextUsedSlot(iSlot))
            if (pConnector->GetSlotDevice(iSlot)->GetName() == szName)
                return *pConnector->GetSlotHandle(iSlot);
        return TInputDeviceHandle();
    }
    TInputDeviceHandle Keyboard() { return Device("KeyboardWin32"); }
    TInputDeviceHandle Pad(int32_t iChannel) { return Device(nullptr, iChannel); }
    void PlugPad(int iPad)
    {
        VInputTestAccess::PlugPad(iPad);
        Poll();
    }
    void UnplugPad(int iPad)
    {
        VInputTestAccess::UnplugPad(iPad);
        Poll();
    }
    // Runs the adapter's frame on this (the main) thread while the user acts on another once
    // the game waits; false when the wait did not end within about 10 s.
    bool UpdateWhileUserActs(const std::function<void()>& user)
    {
        std::atomic<bool> bDone{false};
        std::thread userThread([&] {
            for (int i = 0; i < 10000 && !Adapter().IsInputBlocked() && !bDone.load(); ++i)
                Sleep(1);
            if (!bDone.load())
                user();
            for (int i = 0; i < 10000 && !bDone.load(); ++i)
                Sleep(1);
            if (!bDone.load())
                m_Engine.SetQuitCode(ORVEX_QUIT_IMMEDIATE); // the way out of a wait that hangs
        });
        Adapter().Update(0.016f);
        bDone.store(true);
        userThread.join();
        return m_Engine.GetQuitCode() == ORVEX_QUIT_NONE;
    }

    CInputTestEngine m_Engine;
    CProfileData* m_pProfiles = nullptr;
    CInputAdapter* m_pAdapter = nullptr;
    std::atomic<bool> m_bPolling{false};
    std::thread m_SecondaryThread;
};
} // namespace InputAdapterTest
