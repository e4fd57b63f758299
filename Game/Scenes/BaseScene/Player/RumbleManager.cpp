/*
 * Turns camera requests, the plane's destruction and its boosting into one vibration strength a
 * frame. The event handlers add envelopes, set the impulse or switch the option; Update steps and
 * sums what is live and passes the total to the input adapter. The constructor subscribes to the
 * camera manager and the profile, SetPlane to the plane. The destructor and ClearPlane take these
 * subscriptions back, so each of those objects must still exist then.
 */
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"

#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include <algorithm>
#include <cmath>

namespace
{
// The boost pulse: 0.1, with a beat of 0.2 at the end of every 0.25 s.
constexpr float BOOST_BEAT_PERIOD = 0.25f;
constexpr float BOOST_BEAT_START = 0.2f;
constexpr float BOOST_BASE = 0.1f;
constexpr float BOOST_BEAT = 0.2f;
// The plane's destruction.
constexpr float DESTROYED_STRENGTH = 1.0f;
constexpr float DESTROYED_DURATION = 0.5f;
} // namespace

void CRumble::Update(float fDt)
{
    if (!m_bActive)
        return;
    const float t = m_fElapsed;
    const float d = m_fDuration;
    const float s = m_fStrength;
    switch (m_iKind)
    {
    case 0:
        m_fCurrent = s;
        break;
    case 1:
        // The sine is moved from -1..1 to 0..1 before scaling: the pulse starts at half the
        // strength and first peaks at t = 0.05 s.
        m_fCurrent = (std::sin(t * PULSE_RATE) + 1.0f) * 0.5f * s;
        break;
    case 2:
        // Falls slowly at first, then faster: half way through, 1 - 0.25 leaves 0.75 of the
        // strength. The test keeps a duration of 0 from dividing by zero.
        m_fCurrent = d > 0.0f ? (1.0f - (t / d) * (t / d)) * s : 0.0f;
        break;
    default:
        // The same parabola mirrored, so the rise comes early: half way through it has already
        // reached 0.75 of the strength.
        m_fCurrent = d > 0.0f ? (1.0f - (t / d - 1.0f) * (t / d - 1.0f)) * s : 0.0f;
        break;
    }
    m_fElapsed += fDt;
    // An envelope with a duration of 0 or less ends in its first update with the value 0, whatever
    // its kind, so it adds nothing to the sum.
    if (m_fElapsed > d || d <= 0.0f)
    {
        m_fCurrent = 0.0f;
        m_fElapsed = d;
        m_bActive = false;
    }
}

CRumbleManager::CRumbleManager(CPlayerVNCameraManager* pCameraManager, int32_t iPlayer)
    : m_pCameraManager(pCameraManager), m_iPlayer(iPlayer)
{
    if (m_pCameraManager)
        m_pCameraManager->GetRumbleEvent().Add(this, &CRumbleManager::OnCameraRumble);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    m_pProfile = pProfiles ? pProfiles->GetProfile(iPlayer) : nullptr;
    // Without a profile the option keeps its default, on.
    if (m_pProfile)
    {
        m_bEnabled = m_pProfile->GetVibration();
        m_pProfile->m_VibrationChanged.Add(this, &CRumbleManager::OnVibrationOptionChanged);
    }
}

CRumbleManager::~CRumbleManager()
{
    if (m_pCameraManager)
        m_pCameraManager->GetRumbleEvent().Remove(this, &CRumbleManager::OnCameraRumble);
    if (m_pProfile)
        m_pProfile->m_VibrationChanged.Remove(this, &CRumbleManager::OnVibrationOptionChanged);
    ClearPlane();
    ClearParatrooper();
    Clear();
}

void CRumbleManager::SetPlane(CBasePlane* pPlane)
{
    // Setting the same plane again must not subscribe twice, and it keeps the boost phase running.
    if (pPlane == m_pPlane)
        return;
    ClearPlane();
    m_pPlane = pPlane;
    if (m_pPlane)
        m_pPlane->GetDestroyedEvent().Add(this, &CRumbleManager::OnPlaneDestroyed);
}

void CRumbleManager::ClearPlane()
{
    if (m_pPlane)
        m_pPlane->GetDestroyedEvent().Remove(this, &CRumbleManager::OnPlaneDestroyed);
    m_pPlane = nullptr;
    m_fBoostPhase = 0.0f;
}

void CRumbleManager::Clear()
{
    for (CRumble* pRumble : m_vRumbles)
        delete pRumble;
    m_vRumbles.clear();
}

void CRumbleManager::OnCameraRumble(const SCameraRumble* pRequest)
{
    if (!pRequest)
        return;
    switch (pRequest->m_iKind)
    {
    case 0:
        AddRumble(pRequest->m_fIntensity, pRequest->m_fThird, 0);
        break;
    case 2:
        AddRumble(pRequest->m_fIntensity, pRequest->m_fThird, 2);
        break;
    case 3:
        // A new impulse replaces what is left of the last one; the two do not add up.
        m_fImpulse = pRequest->m_fIntensity;
        ++m_iImpulses;
        break;
    default:
        break;
    }
}

void CRumbleManager::OnPlaneDestroyed(CInteractiveObject*) { AddRumble(DESTROYED_STRENGTH, DESTROYED_DURATION, 2); }

void CRumbleManager::OnVibrationOptionChanged(const bool& bEnabled)
{
    m_bEnabled = bEnabled;
    if (!bEnabled)
        Clear();
}

void CRumbleManager::Update(float fDt)
{
    if (!m_bEnabled)
        return;
    float fTotal = m_fImpulse;
    // A pause leaves out only the boost pulse and keeps its phase; envelopes already added and the
    // impulse still run out.
    if (m_pPlane && !m_bPaused)
    {
        const IPlaneEngine* pEngine = m_pPlane->GetEngine();
        if (pEngine && pEngine->IsBoosting())
        {
            // Taking off one period instead of starting at 0 keeps the beat even: a phase of 0.26
            // goes on at 0.01.
            if (m_fBoostPhase > BOOST_BEAT_PERIOD)
                m_fBoostPhase -= BOOST_BEAT_PERIOD;
            fTotal += m_fBoostPhase > BOOST_BEAT_START ? BOOST_BEAT : BOOST_BASE;
            m_fBoostPhase += fDt;
        }
        else
            m_fBoostPhase = 0.0f;
    }
    for (size_t i = 0; i < m_vRumbles.size();)
    {
        CRumble* pRumble = m_vRumbles[i];
        pRumble->Update(fDt);
        if (pRumble->m_bActive)
        {
            fTotal += pRumble->m_fCurrent;
            ++i;
            continue;
        }
        // The last entry takes its place and is updated in this pass.
        delete pRumble;
        m_vRumbles[i] = m_vRumbles.back();
        m_vRumbles.pop_back();
    }
    // The level falls by 1 a second, so it is also the time left: an impulse of 0.5 is gone after
    // half a second.
    if (m_fImpulse > 0.0f)
        m_fImpulse = std::max(m_fImpulse - fDt, 0.0f);
    m_fLastTotal = fTotal;
    m_fPeak = std::max(m_fPeak, fTotal);
    // The pad clamps the sum to 0..1.
    if (CInputAdapter::IsCreated())
        if (CInputAdapter* pInput = CInputAdapter::GetInstance())
            pInput->SetVibration(m_iPlayer, fTotal, 2.0f * fDt);
}
