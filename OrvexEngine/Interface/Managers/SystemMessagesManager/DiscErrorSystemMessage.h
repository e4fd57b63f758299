// The disc-error message of console platforms: nothing is drawn on this platform. Show marks it
// shown; Hide ends it, so a blocking show waits until another caller hides it.
#pragma once

#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"

#include <atomic>

class CDiscErrorSystemMessage : public ISystemMessage
{
public:
    CDiscErrorSystemMessage() = default;
    // Waits, in 10 ms steps, until the message is hidden.
    ~CDiscErrorSystemMessage() override;

    int32_t GetState() const override { return m_iState.load(); }
    void Show() override { m_iState.store(0); }
    void Hide() override { m_iState.store(STATE_HIDDEN); }
    void HideIfShown() override { m_iState.store(STATE_HIDDEN); }
    void ShowAndBlockUntilFinished() override;
    void Update(float) override {}
    int32_t GetDefaultAnswer() const override { return -1; }

private:
    std::atomic<int32_t> m_iState{STATE_HIDDEN};
};
