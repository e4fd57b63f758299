/*
 * Shakes a camera with smoothed random noise. Each camera update advances the noise phases, reads
 * one value per axis and applies it, scaled by the amplitude, to the position along the view
 * direction, to the orientation, or to both. SetNoise has to come first, since without a noise
 * object the update returns before the base step.
 */
#include "Game/Cameras/CinematicCamera.h"

#include "Game/Cameras/CameraGeometry.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

namespace
{
// One axis of the noise: the targets drawn for each whole unit of phase passed, then the value.
float AdvanceNoiseAxis(float& fPhase, float& fFrom, float& fTo)
{
    // A phase of 2.5 draws two targets and leaves 0.5, so a long frame skips through the values
    // without a jump in the sequence.
    while (fPhase > 1.0f)
    {
        fFrom = fTo;
        fPhase -= 1.0f;
        fTo = RandomUnit() * 2.0f - 1.0f;
    }
    // At phase 0 this is the old target and at 1 the new one, which keeps the curve continuous
    // when the targets shift.
    return (1.0f - fPhase) * fFrom + fPhase * fTo;
}
} // namespace

void CRandomNoise::Update(float fDt)
{
    m_vPhase.x += m_vSpeed.x * fDt;
    m_vPhase.y += m_vSpeed.y * fDt;
    m_vPhase.z += m_vSpeed.z * fDt;
}

const OrvexVector3f* CRandomNoise::GetValue()
{
    m_vValue.x = AdvanceNoiseAxis(m_vPhase.x, m_vFrom.x, m_vTo.x);
    m_vValue.y = AdvanceNoiseAxis(m_vPhase.y, m_vFrom.y, m_vTo.y);
    m_vValue.z = AdvanceNoiseAxis(m_vPhase.z, m_vFrom.z, m_vTo.z);
    return &m_vValue;
}

void CRandomNoise::SetSpeed(const OrvexVector3f& vSpeeds) { m_vSpeed.Set(vSpeeds.x, vSpeeds.y, vSpeeds.z); }

CCinematicCamera::CCinematicCamera() : CBaseCamera(1) {}

CCinematicCamera::~CCinematicCamera() = default;

void CCinematicCamera::SetNoise(const OrvexVector3f& vAmplitude, const OrvexVector3f& vSpeeds, bool bRotate,
                                bool bMove)
{
    // A later call reuses the noise object, so its phase and targets carry on and only speeds,
    // amplitude and mode change.
    if (!m_spNoise)
        m_spNoise = std::make_unique<CRandomNoise>();
    m_spNoise->SetSpeed(vSpeeds);
    m_vAmplitude = vAmplitude;
    m_bRotate = bRotate;
    m_bMove = bMove;
}

void CCinematicCamera::Update(float fDt)
{
    if (!m_spNoise)
        return;
    m_spNoise->Update(fDt);
    const OrvexVector3f n = *m_spNoise->GetValue();
    const OrvexVector3f& a = m_vAmplitude;
    if (m_bMove)
    {
        // The offset is scaled by each component of the direction: looking along x, only the x
        // noise moves the camera.
        const OrvexVector3f f = GetGlobalDirection();
        SetPosition(GetPosition() + OrvexVector3f(a.x * f.x * n.x, a.y * f.y * n.y, a.z * f.z * n.z));
    }
    if (m_bRotate)
    {
        constexpr float DEGREES_TO_RADIANS = CameraGeometry::TWO_PI / 360.0f;
        // The three axes are copied before the first turn, so one turn does not alter the axis of
        // the next.
        const OrvexVector3f vForward = GetGlobalDirection();
        const OrvexVector3f vLeft = GetGlobalSideDirection();
        const OrvexVector3f vUp = GetGlobalUpDirection();
        Rotate(vForward, a.x * n.x * DEGREES_TO_RADIANS);
        Rotate(vLeft, a.y * n.y * DEGREES_TO_RADIANS);
        Rotate(vUp, a.z * n.z * DEGREES_TO_RADIANS);
    }
    CBaseCamera::Update(fDt);
}
