/*
 * Once per pilot frame, UpdateTurnBack compares the plane with its mission-area box and, when it
 * has left, has a fly-back manoeuvre steer it in again. TurnBackStep refreshes the inside and
 * flying-back flags, from which IsFreeToFight gives the verdict. UpdateTurnBack then turns a
 * change of that verdict into a single event, remembered in m_bOutsideSignalled.
 */
#include "Game/Controllers/AI/AIPlaneControllerBackToFight.h"

#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/Planes/BasePlane.h"

#include <cmath>

CAIPlaneControllerBackToFight_PP::CAIPlaneControllerBackToFight_PP(CActionSet* pActionSet) : m_pActionSet(pActionSet)
{
}

CAIPlaneControllerBackToFight_PP::~CAIPlaneControllerBackToFight_PP() = default;

void CAIPlaneControllerBackToFight_PP::SetControlBits(int32_t iBits)
{
    CAIPlaneControllerTurnBack::SetControlBits(iBits);
    if (m_spFlyBack)
        m_spFlyBack->SetControlBits(iBits);
}

void CAIPlaneControllerBackToFight_PP::SetFlyBackManoeuvre(std::unique_ptr<IFlyBackManoeuvre> spManoeuvre)
{
    m_spFlyBack = std::move(spManoeuvre);
    // SetControlBits reaches only the manoeuvre held at that time, so a new one must be given the
    // current bits here.
    if (m_spFlyBack)
        m_spFlyBack->SetControlBits(GetControlBits());
}

bool CAIPlaneControllerBackToFight_PP::IsManoeuvreOver() const
{
    return !m_spFlyBack || m_spFlyBack->GetState() == 1;
}

bool CAIPlaneControllerBackToFight_PP::IsFreeToFight() const
{
    // Without a box, or with turn-back off, the plane is never turned back.
    if (!GetMissionArea() || !m_bTurnBackEnabled)
        return true;
    // Being inside is not enough: a plane that crosses the border halfway through its manoeuvre
    // stays unfree until the manoeuvre ends.
    return m_bInside && (!m_bFlyingBack || IsManoeuvreOver());
}

void CAIPlaneControllerBackToFight_PP::SetTurnBackEnabled(bool bEnabled)
{
    if (bEnabled == m_bTurnBackEnabled)
        return;
    if (bEnabled)
    {
        m_bTurnBackEnabled = true;
        m_bDisablePending = false;
        return;
    }
    // Switching off mid-way would make UpdateTurnBack return early, and listeners told true would
    // never hear false.
    if (m_bOutsideSignalled)
        m_bDisablePending = true;
    else
        m_bTurnBackEnabled = false;
}

void CAIPlaneControllerBackToFight_PP::UpdateTurnBack(float fDeltaTime)
{
    if (!GetMissionArea() || !m_bTurnBackEnabled || !GetOwnPlane())
        return;
    TurnBackStep(fDeltaTime);
    if (IsFreeToFight())
    {
        // The flag changes before the event fires, so a listener that asks IsOutsideSignalled gets
        // the new answer.
        if (m_bOutsideSignalled)
        {
            m_bOutsideSignalled = false;
            m_TurnBackEvent.Fire(false);
        }
    }
    else if (!m_bOutsideSignalled)
    {
        m_bOutsideSignalled = true;
        ++m_iTurnBacks;
        m_TurnBackEvent.Fire(true);
    }
    if (m_bDisablePending && !m_bOutsideSignalled)
    {
        m_bTurnBackEnabled = false;
        m_bDisablePending = false;
    }
}

void CAIPlaneControllerBackToFight_PP::TurnBackStep(float fDeltaTime)
{
    if (IsInsideMissionArea())
        m_bInside = true;
    else if (!m_bInside && m_bFlyBackStarted)
    {
        m_fTimeOutside += fDeltaTime;
        m_bFlyingBack = true;
    }
    else
        BeginFlyBack();
    // A manoeuvre that ends while the plane is still outside clears the flag, so the next step
    // begins a fresh fly-back from the new position.
    if (IsManoeuvreOver())
        m_bFlyBackStarted = false;
    if (IsFreeToFight())
        m_bFlyingBack = false;
    else if (m_spFlyBack)
        m_spFlyBack->Update(fDeltaTime, CONTROL_ALL);
}

void CAIPlaneControllerBackToFight_PP::BeginFlyBack()
{
    CBasePlane* pPlane = GetOwnPlane();
    const CVNAABox* pBox = GetMissionArea();
    const OrvexVector3f vPosition = pPlane->GetGlobalPosition();
    const OrvexVector3f vMin = pBox->GetMin();
    const OrvexVector3f vMax = pBox->GetMax();
    pPlane->ClearViewRequests();
    m_fTargetAltitude = vPosition.z;
    int32_t iMode = IFlyBackManoeuvre::MODE_POINT;
    // Height is corrected before horizontal position. With a box from 100 to 1000, a plane at 1200
    // descends to 950 and one at 60 climbs to 150.
    if (vPosition.z > vMax.z)
    {
        m_fTargetAltitude = vMax.z - FLY_BACK_ALTITUDE_MARGIN;
        iMode = IFlyBackManoeuvre::MODE_DESCEND;
    }
    else if (vPosition.z < vMin.z)
    {
        m_fTargetAltitude = vMin.z + FLY_BACK_ALTITUDE_MARGIN;
        iMode = IFlyBackManoeuvre::MODE_CLIMB;
    }
    m_vFlyBack = pPlane->GetGlobalDirection();
    m_fTimeOutside = 0.0f;
    if (m_pActionSet)
        m_pActionSet->ResetTimers();
    m_bFlyBackStarted = true;
    if (iMode == IFlyBackManoeuvre::MODE_POINT)
    {
        const OrvexVector3f vCentre = (vMin + vMax) * 0.5f;
        OrvexVector3f vToCentre(vCentre.x - vPosition.x, vCentre.y - vPosition.y, 0.0f);
        const float fLength = std::sqrt(vToCentre.x * vToCentre.x + vToCentre.y * vToCentre.y);
        // Right above or below the centre any heading leads back in: the plane's own.
        if (fLength > 0.0f)
            vToCentre = vToCentre * (1.0f / fLength);
        else
            vToCentre = OrvexVector3f(m_vFlyBack.x, m_vFlyBack.y, 0.0f);
        // The point keeps the plane's own height. With the centre at (0, 0), a plane at (1000, 0)
        // aims at (640, 0).
        m_vFlyBack = vPosition + vToCentre * FLY_BACK_POINT_DISTANCE;
    }
    if (m_spFlyBack)
        m_spFlyBack->Start(m_vFlyBack, iMode, m_fTargetAltitude);
    m_bInside = false;
    m_bFlyingBack = true;
}
