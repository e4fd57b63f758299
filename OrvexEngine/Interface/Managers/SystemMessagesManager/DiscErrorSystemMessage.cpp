/*
 * Polls the atomic state until some other thread hides the message, both in a blocking show and
 * before destruction, so destroying a shown message blocks.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/DiscErrorSystemMessage.h"

#include "Platform/Win32/Threads.h"

CDiscErrorSystemMessage::~CDiscErrorSystemMessage()
{
    while (m_iState.load() != STATE_HIDDEN)
        Sleep(10);
}

void CDiscErrorSystemMessage::ShowAndBlockUntilFinished()
{
    if (m_iState.load() != STATE_HIDDEN)
        return;
    Show();
    SystemMessageWait::Run([this] { return m_iState.load() == STATE_HIDDEN; });
}
