// The kill camera started the way play starts it: the player's plane high over the sample
// terrain with the way ahead clear, an enemy plane flying 100 ahead of it with every part below
// a tenth of its health and flagged for the kill camera, and one bullet of the player's own
// machine gun hitting it.
#pragma once

#include "Game/Cameras/KillEffect.h"
#include "Game/Objects/PhysicalPartInfo.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

namespace MissionTest
{
// The player's kill effect running on the victim after the hit; false when it did not start.
inline bool StartKillCameraByHit(CVorennaMission& mission, CPlayer& player, CBasePlane& victim, float fHeight = 2000.0f)
{
    CBasePlane* pKiller = player.GetPlane();
    IWeapon* pGun = pKiller ? pKiller->GetWeapon(EWT_MACHINEGUN) : nullptr;
    CBulletFabric* pBullets = mission.GetBulletFabric();
    if (!pGun || !pBullets || !player.GetKillEffect())
        return false;
    // Level flight along x, high above the ground.
    const OrvexVector3f f(1.0f, 0.0f, 0.0f), l(0.0f, 1.0f, 0.0f);
    pKiller->SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, fHeight));
    pKiller->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(f, l, f.Cross(l)));
    if (CVirtualPlane* pVirtual = pKiller->GetVirtualPlane())
        pVirtual->ResetToPlane();
    victim.SetGlobalPosition(pKiller->GetGlobalPosition() + f * 100.0f);
    victim.SetPlaneState(EPS_FLYING);
    victim.GetDesc().m_bKillCamEnforced = true;
    for (CPhysicalPartInfo& part : victim.GetPhysicalState())
        part.SetHitPointsRatio(0.09f); // below a tenth: nearly dead
    pGun->Update(1.0f);
    pGun->Fire();
    if (pBullets->GetLiveCount() <= 0)
        return false;
    victim.OnBulletHit(pBullets->GetLive(pBullets->GetLiveCount() - 1), 0);
    return player.GetKillEffect()->IsRunning() && player.GetKillEffect()->GetVictim() == &victim;
}
} // namespace MissionTest
