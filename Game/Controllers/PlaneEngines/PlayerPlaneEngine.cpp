#include "Game/Controllers/PlaneEngines/PlayerPlaneEngine.h"

CPlayerPlaneEngine::CPlayerPlaneEngine(float fMinSpeed, float fCruiseSpeed, float fMaxSpeed,
                                       const SPlaneBoostValues& boost, CBasePlane* pPlane)
    : CBasePlaneEngine(fMinSpeed, fCruiseSpeed, fMaxSpeed), m_pPlane(pPlane), m_Boost(boost)
{
}
