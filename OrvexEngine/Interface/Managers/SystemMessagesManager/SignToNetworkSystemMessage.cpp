/*
 * Counts living instances and runs the blocking show: Show stores STATE_SHOWING, and the wait
 * lasts until Hide or HideIfShown is called from elsewhere.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SignToNetworkSystemMessage.h"

std::atomic<int32_t> CSignToNetworkSystemMessage::s_iInstanceCount{0};

CSignToNetworkSystemMessage::CSignToNetworkSystemMessage() { ++s_iInstanceCount; }

CSignToNetworkSystemMessage::~CSignToNetworkSystemMessage() { --s_iInstanceCount; }

void CSignToNetworkSystemMessage::ShowAndBlockUntilFinished()
{
    if (m_iState.load() == 0)
        return;
    Show();
    SystemMessageWait::Run([this] { return m_iState.load() == STATE_HIDDEN; });
}
