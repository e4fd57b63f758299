#include "Game/Cameras/SceneCameras.h"

void CLookAtEntityCamera::SetNames(const char* szPath, const char* szTarget, float fParameter, int32_t iReverse)
{
    m_sPathName = szPath ? szPath : "";
    m_sTargetName = szTarget ? szTarget : "";
    m_fParameter = fParameter;
    m_iReverse = iReverse;
}

void CLookAtPathCamera::SetNames(const char* szPath, const char* szLookAtPath, float fParameter, int32_t iReverse)
{
    m_sPathName = szPath ? szPath : "";
    m_sLookAtPathName = szLookAtPath ? szLookAtPath : "";
    m_fParameter = fParameter;
    m_iReverse = iReverse;
}

void CAttachToEntityCamera::SetEntityName(const char* szName, uint8_t /*uUnused*/, int32_t /*iUnused*/)
{
    m_sEntityName = szName ? szName : "";
}

void CActivatedOnTargetCamera::SetTargetName(const char* szName, uint8_t /*uUnused*/, int32_t /*iUnused*/)
{
    m_sTargetName = szName ? szName : "";
}
