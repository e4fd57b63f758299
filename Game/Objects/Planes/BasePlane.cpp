#include "Game/Objects/Planes/BasePlane.h"

CBasePlane::CBasePlane(int32_t iPlaneType) : m_iPlaneType(iPlaneType) {}

CBasePlane::~CBasePlane() = default;

void CBasePlane::QueueMountWeapon(int32_t iMount, int32_t iWeaponKind)
{
    m_vQueuedMounts.push_back({iMount, iWeaponKind});
}

void CBasePlane::ApplyProfileCamouflage(int32_t iFirst, int32_t iSecond, int32_t iThird)
{
    m_aiCamouflage[0] = iFirst;
    m_aiCamouflage[1] = iSecond;
    m_aiCamouflage[2] = iThird;
    m_bHasCamouflage = true;
}
