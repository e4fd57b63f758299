// The network sign-in message of console platforms: nothing is drawn on this platform. A
// blocking show waits until another caller hides it. Living instances are counted.
#pragma once

#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"

#include <atomic>

class CSignToNetworkSystemMessage : public ISystemMessage
{
public:
    CSignToNetworkSystemMessage();
    ~CSignToNetworkSystemMessage() override;

    int32_t GetState() const override { return m_iState.load(); }
    void Show() override { m_iState.store(STATE_SHOWING); }
    void Hide() override { m_iState.store(STATE_HIDDEN); }
    void HideIfShown() override { m_iState.store(STATE_HIDDEN); }
    void ShowAndBlockUntilFinished() override;
    void HideAndBlockUntilFinished() override {}
    void Update(float) override {}
    int32_t GetDefaultAnswer() const override { return 0; }

    static int32_t GetInstanceCount() { return s_iInstanceCount.load(); }

private:
    static constexpr int32_t STATE_SHOWING = 2;
    static std::atomic<int32_t> s_iInstanceCount;

    std::atomic<int32_t> m_iState{STATE_HIDDEN};
};
