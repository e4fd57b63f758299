/*
 * Filters a player's kills down to the marked victims, counts them and passes each one's kind to
 * the listener.
 */
#include "Game/Scenes/BaseScene/Player/PlayerKillCounter.h"

#include "Game/Objects/InteractiveObjectDesc.h"

void CPlayerKillCounter::CountKill(const SScoredObject& victim)
{
    if (!victim.m_bMarked)
        return;
    int iKind = victim.m_iObjectType;
    if (iKind == EOT_BUILDING && victim.m_bPlaneBuilding)
        iKind = EOT_PLANE;
    ++m_iCounted;
    m_KillEvent.Call(iKind);
}
