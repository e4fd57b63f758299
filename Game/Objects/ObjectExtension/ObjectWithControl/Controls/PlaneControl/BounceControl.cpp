/*
 * Carries a plane through the short hop after a ground contact. Start turns the contact's angle
 * and side into a push and a kick; SetPosition and SetOrientation then scale these by the same
 * fading envelope. Both read m_fElapsed, which only SetOrientation advances, so calling
 * SetPosition first gives the two the same moment.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BounceControl.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/SimulationPlaneControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <cmath>

namespace
{
constexpr float BOUNCE_HALF_PI = 1.5707964f;
} // namespace

CBounceControl::CBounceControl(CBasePlane* pPlane) : CBasePlaneControl(pPlane) {}

// The smoothed rates begin at the plane's own turn rates, not at 0, so its turn passes into the
// kick without a jump.
void CBounceControl::Activate()
{
    m_fSpeed = m_pPlane->CControlExtension::GetSpeed();
    m_vReportedRates = m_pPlane->GetAngularVelocity();
    m_vSmoothedRates = m_vReportedRates;
}

// For an angle of 10 the push is 50 units/s; a nose contact pitches by 2 and rolls within +-1.5, a
// left wing contact rolls by -1.5 and pitches by 0.4. Any other side gets the push without a kick.
void CBounceControl::Start(const SPlaneCollisionInfo& info)
{
    const float a = info.m_fAngle;
    m_fElapsed = 0.0f;
    m_fAmplitude = a * AMPLITUDE_PER_DEGREE;
    m_vBounceRates.Set(0.0f, 0.0f, 0.0f);
    switch (info.m_iSide)
    {
    case SPlaneCollisionInfo::SIDE_NOSE:
    {
        m_vBounceRates.y = 0.2f * a;
        const float fRandom = RandomUnit();
        m_vBounceRates.z = a * (fRandom * 0.3f - 0.15f);
        break;
    }
    case SPlaneCollisionInfo::SIDE_LEFT_WING:
        m_vBounceRates.z = -0.15f * a;
        m_vBounceRates.y = 0.04f * a;
        break;
    case SPlaneCollisionInfo::SIDE_RIGHT_WING:
        m_vBounceRates.z = 0.15f * a;
        m_vBounceRates.y = 0.04f * a;
        break;
    default:
        break;
    }
}

// 1 at the start, 0.25 at 0.25 s, 0 at 0.5 s. Without the cut-off the square would grow again
// afterwards.
float CBounceControl::Envelope() const
{
    if (m_fElapsed > PUSH_TIME)
        return 0.0f;
    const float fShape = 2.0f * m_fElapsed - 1.0f;
    return fShape * fShape;
}

float CBounceControl::SetPosition(float fDeltaTime)
{
    const float b = Envelope() * m_fAmplitude;
    const OrvexVector3f vUp = m_pPlane->GetGlobalUpDirection();
    m_pPlane->IncPosition(vUp * (b * fDeltaTime));
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    m_pPlane->IncPosition(vForward * (m_fSpeed * fDeltaTime));
    PlaceVirtualPlaneAtPlane(m_pPlane);
    return m_fSpeed;
}

const OrvexVector3f* CBounceControl::SetOrientation(float fDeltaTime)
{
    const float g = Envelope();
    m_vShapedRates.Set(m_vBounceRates.x * g, m_vBounceRates.y * g, m_vBounceRates.z * g);
    m_vShapedRates.w = m_vBounceRates.w;
    // The exponential keeps the response independent of the frame rate: a step of 0.1 s closes
    // about 18% of the gap.
    m_vSmoothedRates += (m_vShapedRates - m_vSmoothedRates) * (1.0f - std::exp(-SMOOTHING_RATE * fDeltaTime));

    if (CVirtualPlane* pVirtual = m_pPlane->GetVirtualPlane())
    {
        const OrvexVector3f vLeft = pVirtual->GetGlobalSideDirection();
        OrvexQuaternion q = pVirtual->GetGlobalOrientation();
        q = q * CSimulationPlaneControl::AxisTurn(vLeft, m_vSmoothedRates.y * fDeltaTime);
        // Stored before the bank is added: the virtual plane keeps only the pitch. The bank is an
        // angle worked out anew from the smoothed roll, not summed over time, so it goes as that
        // roll fades.
        pVirtual->SetGlobalOrientation(q);
        SAngularVelocityParams params;
        GetAngularVelocityParams(params);
        const OrvexVector3f vForward = pVirtual->GetGlobalDirection();
        const float fBank = params.m_fMaxRollAngle * (m_vSmoothedRates.z / params.m_vRates.z) * BOUNCE_HALF_PI;
        q = q * CSimulationPlaneControl::AxisTurn(vForward, fBank);
        m_pPlane->SetGlobalOrientation(q);
    }
    else
    {
        // Here x turns about the forward axis and z about the up axis.
        const OrvexVector3f vForward = m_pPlane->GetDirection();
        m_pPlane->Rotate(vForward, m_vSmoothedRates.x * fDeltaTime);
        const OrvexVector3f vLeft = m_pPlane->GetSideDirection();
        m_pPlane->Rotate(vLeft, m_vSmoothedRates.y * fDeltaTime);
        const OrvexVector3f vUp = m_pPlane->GetUpDirection();
        m_pPlane->Rotate(vUp, m_vSmoothedRates.z * fDeltaTime);
    }

    m_fElapsed += fDeltaTime;
    m_pPlane->ClearSteering();
    // Fades apart from the kick: about 61% is left after 0.5 s.
    m_vReportedRates -= m_vReportedRates * (1.0f - std::exp(-fDeltaTime));
    return &m_vReportedRates;
}
