/*
 * Builds one sentence of cause from a fixed kind, a number and a text, and ends the process with
 * it. The number and the text must be set before EndProcess, which reads them through
 * GetMessageText.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"

#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/CriticalSection.h"

CFatalErrorGameExitSystemMessage::CFatalErrorGameExitSystemMessage(int32_t iKind) : m_iKind(iKind) {}

void CFatalErrorGameExitSystemMessage::SetNumber(int32_t iNumber)
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_iNumber = iNumber;
}

int32_t CFatalErrorGameExitSystemMessage::GetNumber() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_iNumber;
}

void CFatalErrorGameExitSystemMessage::SetText(const char* szText)
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_sText = szText ? szText : "";
}

std::string CFatalErrorGameExitSystemMessage::GetText() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_sText;
}

// Both values are read under one lock. Kind 1 with number 300 and text "drive full" gives "There
// is not enough free storage space to run the game (300 more needed): drive full."
std::string CFatalErrorGameExitSystemMessage::GetMessageText() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    std::string sMessage;
    if (m_iKind == KIND_NOT_ENOUGH_SPACE)
    {
        sMessage = "There is not enough free storage space to run the game";
        if (m_iNumber > 0)
            sMessage += " (" + std::to_string(m_iNumber) + " more needed)";
    }
    else
    {
        sMessage = "A fatal error stopped the game";
        // Negative error numbers are printed too; only 0 means that there is no number.
        if (m_iNumber != 0)
            sMessage += " (error " + std::to_string(m_iNumber) + ")";
    }
    if (!m_sText.empty())
        sMessage += ": " + m_sText;
    sMessage += ".";
    return sMessage;
}

// A console's screen: nothing shows here. The cause reaches the player as the process ends
// (EndProcess, or the engine's fatal quit): the run's "fatal error:" line.
void CFatalErrorGameExitSystemMessage::Show() {}

void CFatalErrorGameExitSystemMessage::EndProcess() const
{
    // The message goes through "%s" so that a percent sign in the text is not read as a format.
    OrvexFatalError(m_iKind == KIND_NOT_ENOUGH_SPACE ? EXIT_CODE_NOT_ENOUGH_SPACE : EXIT_CODE_FATAL_ERROR, "%s",
                    GetMessageText().c_str());
}

void CFatalErrorGameExitSystemMessage::ShowAndBlockUntilFinished()
{
    if (m_iState.load() == 0)
        return;
    Show();
    // Show leaves the state as it was, and it starts hidden, so the condition already holds when
    // the wait begins.
    SystemMessageWait::Run([this] { return m_iState.load() == STATE_HIDDEN; });
}
