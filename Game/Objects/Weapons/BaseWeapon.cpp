/*
 * Keeps a weapon's ammunition count and mount points, and reports each ammunition change through
 * NotifyAmmoChanged once the new count is stored.
 */
#include "Game/Objects/Weapons/BaseWeapon.h"

CBaseWeapon::CBaseWeapon(CInteractiveObject* pOwner) : m_pOwner(pOwner) {}

CBaseWeapon::~CBaseWeapon()
{
    m_AmmoChangedEvent.Unbind();
    m_FiredEvent.Unbind();
    m_BulletCreatedEvent.Unbind();
}

const SWeaponMountPoint& CBaseWeapon::AddMountPoint(const OrvexVector3f& vPosition, int iValue)
{
    SWeaponMountPoint point;
    point.m_vPosition = vPosition;
    point.m_iValue = iValue;
    m_MountPoints.PushBack(point);
    // The reference is to the stored element, not to the local point.
    return m_MountPoints[m_MountPoints.GetCount() - 1];
}

void CBaseWeapon::NotifyAmmoChanged(int iDelta)
{
    // One description is reused for all reports, so a handler that needs the values later must
    // copy them.
    m_AmmoChange.m_pWeapon = this;
    m_AmmoChange.m_iDelta = iDelta;
    m_AmmoChangedEvent.Call(&m_AmmoChange);
}

void CBaseWeapon::SetAmmo(int iAmmo)
{
    const int iOld = m_iAmmo;
    m_iAmmo = iAmmo;
    NotifyAmmoChanged(iAmmo - iOld);
}

void CBaseWeapon::AddAmmo(int iDelta)
{
    const int iOld = m_iAmmo;
    // In 64 bits so that a huge delta cannot overflow the sum.
    const long long llSum = static_cast<long long>(iOld) + iDelta;
    // The reported change is the one really made: 5 rounds with a delta of -8 leave 0 and report
    // -3.
    m_iAmmo = llSum < 0 ? 0 : (llSum > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(llSum));
    NotifyAmmoChanged(m_iAmmo - iOld);
}
