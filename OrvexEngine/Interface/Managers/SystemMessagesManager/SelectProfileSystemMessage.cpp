/*
 * The state starts as STATE_HIDDEN and Show is empty, so the blocking show passes through the
 * shared modal wait without running an idle frame.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SelectProfileSystemMessage.h"

#include "Platform/Win32/Threads.h"

CSelectProfileSystemMessage::CSelectProfileSystemMessage()
{
    m_pSubscribedOSManager = GetSystemMessagesOSManager();
    if (m_pSubscribedOSManager)
        m_pSubscribedOSManager->GetSystemEvents().Add(this, &CSelectProfileSystemMessage::OnSystemEvent);
}

CSelectProfileSystemMessage::~CSelectProfileSystemMessage()
{
    while (m_iState.load() != STATE_HIDDEN)
        Sleep(10);
    // Uses the pointer the constructor saved, so Remove reaches the same manager that received
    // Add.
    if (m_pSubscribedOSManager)
        m_pSubscribedOSManager->GetSystemEvents().Remove(this, &CSelectProfileSystemMessage::OnSystemEvent);
}

void CSelectProfileSystemMessage::ShowAndBlockUntilFinished()
{
    if (m_iState.load() == 0)
        return;
    Show();
    SystemMessageWait::Run([this] { return !IsWaiting(); });
}

void CSelectProfileSystemMessage::OnSystemEvent(const COSManager::SSystemEvent&) {}
