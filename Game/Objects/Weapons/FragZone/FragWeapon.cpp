#include "Game/Objects/Weapons/FragZone/FragWeapon.h"

#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <cmath>

namespace
{
// -fExtent .. fExtent.
float FragWeaponSpread(float fExtent)
{
    const float fRandom = RandomUnit();
    return -fExtent + fRandom * 2.0f * fExtent;
}
} // namespace

CFragWeapon::CFragWeapon(CFragObject* pZone) : CBaseWeapon(pZone), m_pZone(pZone)
{
    m_iWeaponType = EWT_FLAK;
    m_BulletParams.m_iBulletType = 4;
    m_BulletParams.m_fDamage = SHELL_DAMAGE;
    m_BulletParams.m_fExplosionRange = SHELL_EXPLOSION_RANGE;
}

void CFragWeapon::Fire()
{
    if (!m_pZone)
        return;
    m_BulletParams.m_fExplosionDamage = m_pZone->GetExplosionDamage();
    m_BulletParams.m_fExplosionRange = m_pZone->GetZoneExplosionRange();
    m_BulletParams.m_fLifeTime = m_pZone->GetMinimumDelay();

    OrvexVector3f vStart = m_pZone->GetGlobalPosition();
    const OrvexVector3f& vSize = m_pZone->GetSize();
    // A box without a horizontal extent has no point to choose and no heading to turn it by:
    // its shells burst over its centre.
    float fRotatedX = 0.0f;
    float fRotatedY = 0.0f;
    if (vSize.x != 0.0f || vSize.y != 0.0f)
    {
        const float fX = FragWeaponSpread(vSize.x);
        const float fY = FragWeaponSpread(vSize.y);
        // The zone's heading: its forward axis on the ground plane.
        const OrvexVector3f& vForward = m_pZone->GetGlobalDirection();
        float fCos = vForward.x;
        float fSin = vForward.y;
        const float fLength = std::sqrt(fCos * fCos + fSin * fSin);
        if (fLength > 0.0f && std::isfinite(fLength))
        {
            fCos /= fLength;
            fSin /= fLength;
        }
        else
        {
            fCos = 1.0f;
            fSin = 0.0f;
        }
        fRotatedX = fCos * fX - fSin * fY;
        fRotatedY = fSin * fX + fCos * fY;
    }
    if (m_pZone->GetGroundBursts() == 1)
    {
        vStart += OrvexVector3f(fRotatedX, fRotatedY, 0.0f) * OFFSET_SCALE;
        float fHeight = 0.0f;
        const bool bTerrain = GetHeightAboveGround(OrvexVector3f(vStart.x, vStart.y, GROUND_PROBE_HEIGHT), fHeight);
        // Water (or nothing) under the point: the burst sits on the surface at 0.
        const float fGround = bTerrain ? GROUND_PROBE_HEIGHT - fHeight : 0.0f;
        vStart.z = fGround > 0.0f ? fGround : 0.0f;
    }
    else
    {
        const float fZ = FragWeaponSpread(vSize.z);
        vStart += OrvexVector3f(fRotatedX, fRotatedY, fZ) * OFFSET_SCALE;
    }
    m_BulletParams.m_vStartPosition = vStart;
    ++m_iShellsFired;
    m_FiredEvent.Call(this);
}
