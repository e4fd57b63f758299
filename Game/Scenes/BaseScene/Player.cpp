#include "Game/Scenes/BaseScene/Player.h"

CPlayer::CPlayer(IObjectAccess* pObjects, int32_t iIndex, int32_t iViewport, bool /*bAdded*/)
    : m_pObjects(pObjects), m_iIndex(iIndex), m_iViewport(iViewport)
{
}

void CPlayer::Update(float /*fDt*/)
{
    ++m_iUpdates;
}
