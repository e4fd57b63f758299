// The profile-selection and save-device selection messages of console platforms: nothing is
// drawn on this platform and a blocking show pauses and resumes the engine and returns.
#pragma once

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"

#include <atomic>

class CSelectProfileSystemMessage : public ISystemMessage
{
public:
    // Subscribes to the OS manager's system events (when there is an engine object).
    CSelectProfileSystemMessage();
    // Waits, in 10 ms steps, until the message is hidden, then unsubscribes.
    ~CSelectProfileSystemMessage() override;

    int32_t GetState() const override { return m_iState.load(); }
    void Show() override {}
    void Hide() override {}
    void HideIfShown() override { m_iState.store(STATE_HIDDEN); }
    void ShowAndBlockUntilFinished() override;
    void Update(float) override {}
    int32_t GetDefaultAnswer() const override { return -1; }

protected:
    // True while the blocking show must go on waiting.
    virtual bool IsWaiting() const { return m_iState.load() != STATE_HIDDEN; }

    std::atomic<int32_t> m_iState{STATE_HIDDEN};

private:
    void OnSystemEvent(const COSManager::SSystemEvent& event);

    COSManager* m_pSubscribedOSManager = nullptr;
};

class CSelectSaveDeviceSystemMessage : public CSelectProfileSystemMessage
{
protected:
    // Also waits while a device choice is pending (never on this platform).
    bool IsWaiting() const override { return CSelectProfileSystemMessage::IsWaiting() || m_bChoicePending.load(); }

private:
    std::atomic<bool> m_bChoicePending{false};
};
