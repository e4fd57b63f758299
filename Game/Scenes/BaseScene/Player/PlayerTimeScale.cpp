/*
 * Holds a scale and a held flag per source; each change of them ends in Apply, which hands the
 * physics data the smallest held scale, or 1.
 */
#include "Game/Scenes/BaseScene/Player/PlayerTimeScale.h"

#include "Game/GlobalData/GlobalData.h"

CPlayerTimeScale::~CPlayerTimeScale()
{
    if (m_abHeld[SOURCE_DEATH] || m_abHeld[SOURCE_ACE_MODE])
    {
        m_abHeld[SOURCE_DEATH] = m_abHeld[SOURCE_ACE_MODE] = false;
        Apply();
    }
}

void CPlayerTimeScale::Request(ESource eSource, float fScale)
{
    m_afScales[eSource] = fScale;
    m_abHeld[eSource] = true;
    Apply();
}

void CPlayerTimeScale::Release(ESource eSource)
{
    if (!m_abHeld[eSource])
        return;
    m_abHeld[eSource] = false;
    Apply();
}

float CPlayerTimeScale::GetScale() const
{
    bool bAny = false;
    float fScale = 1.0f;
    // The first held scale is taken even when it is above the starting 1; after that only a
    // smaller one wins: 0.5 and 0.2 held give 0.2.
    for (int32_t i = 0; i < SOURCE_COUNT; ++i)
        if (m_abHeld[i] && (!bAny || m_afScales[i] < fScale))
        {
            fScale = m_afScales[i];
            bAny = true;
        }
    return fScale;
}

void CPlayerTimeScale::Apply() const
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        pGlobalData->m_physicsData.SetGameTimeScale(GetScale());
}
