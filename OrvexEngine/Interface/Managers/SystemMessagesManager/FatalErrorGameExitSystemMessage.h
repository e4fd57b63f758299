// The fatal-exit messages: kind 0 (the game cannot go on, for instance a broken installation or
// a mission script that does not load) and kind 1 (not enough free storage). Their user sets a
// number and a text first. They are console screens: showing one shows nothing here and ends
// nothing. Their user ends the game after it with the kind's exit code and the message's text
// as the run's "fatal error:" line (a mission script that does not load quits at once through
// the engine's fatal quit; the installation check ends the process with EndProcess).
#pragma once

#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"

#include <atomic>
#include <string>

class CFatalErrorGameExitSystemMessage : public ISystemMessage
{
public:
    enum EKind : int32_t
    {
        KIND_FATAL_ERROR = 0,
        KIND_NOT_ENOUGH_SPACE = 1,
    };
    // Exit codes of the process.
    static constexpr uint32_t EXIT_CODE_FATAL_ERROR = 1;
    static constexpr uint32_t EXIT_CODE_NOT_ENOUGH_SPACE = 2;

    explicit CFatalErrorGameExitSystemMessage(int32_t iKind);

    int32_t GetState() const override { return m_iState.load(); }
    // Nothing shows here; the process goes on.
    void Show() override;
    void Hide() override {}
    void HideIfShown() override {}
    void ShowAndBlockUntilFinished() override;
    void Update(float) override {}
    int32_t GetDefaultAnswer() const override { return 0; }

    int32_t GetKind() const { return m_iKind; }
    void SetNumber(int32_t iNumber);
    int32_t GetNumber() const;
    // Keeps its own copy; null clears it.
    void SetText(const char* szText);
    std::string GetText() const;
    // The text shown for the kind, number and text of this moment.
    std::string GetMessageText() const;
    // Ends the process with the kind's non-zero exit code, the message's text as the cause
    // (returns only when a test intercepts the end).
    void EndProcess() const;

private:
    const int32_t m_iKind;
    std::atomic<int32_t> m_iState{STATE_HIDDEN};
    int32_t m_iNumber = 0;  // under the table's lock
    std::string m_sText;    // under the table's lock
};
