#include "Game/Scenes/BaseScene/Player.h"

#include "Game/Hud/Markers.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"

CPlayer::CPlayer(IObjectAccess* pObjects, int32_t iIndex, int32_t iViewport, bool /*bAdded*/)
    : m_pObjects(pObjects), m_iIndex(iIndex), m_iViewport(iViewport)
{
    m_pFakeFragWeapon = new CPlayerFakeFragWeapon(iIndex, [this]() { return m_pControlled; });
    m_pMarkers = new CMarkers(iViewport, pObjects);
}

CPlayer::~CPlayer()
{
    delete m_pMarkers;
    delete m_pFakeFragWeapon;
}

void CPlayer::Update(float fDt)
{
    ++m_iUpdates;
    m_pFakeFragWeapon->Update(fDt);
    m_pMarkers->Update(fDt);
}
