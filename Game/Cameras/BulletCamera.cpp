/*
 * Follows one bomb, torpedo or rocket from its release to its target, swinging round it on the
 * way. SetProjectile resets the clocks and fixes the target point and start distance, from which
 * FollowKind works out how far the flight has come. For those three kinds Update has FollowKind
 * set the arm length and a turned frame, eases the camera's orientation towards that frame, places
 * the camera behind the followed point and adds the shakes. The projectile is not owned: the
 * bullet-ended event clears the pointer, after which Update leaves the camera where it stands.
 */
#include "Game/Cameras/BulletCamera.h"

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/CameraGeometry.h"
#include "Game/Cameras/Noise.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Bombs/ExplosiveBullet.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/Rockets/RocketBullet.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int BULLET_KIND_BOMB = 1;
constexpr int BULLET_KIND_TORPEDO = 2;
constexpr int BULLET_KIND_ROCKET = 3;
constexpr float BULLET_HALF_PI = 1.5707964f;
constexpr float BULLET_ORBIT_TILT = 0.47123894f;

// The ease of t kept in [0, 1].
float BulletEase(float t) { return CameraEase(std::clamp(t, 0.0f, 1.0f)); }

// The projectile's special state (a bomb's or torpedo's state 1).
bool BulletInSpecialState(IBullet& bullet)
{
    // A projectile that is not a CExplosiveBullet fails the cast and counts as not special.
    auto* pExplosive = dynamic_cast<CExplosiveBullet*>(&bullet);
    return pExplosive && pExplosive->GetState() == 1;
}
} // namespace

// The place the camera follows this frame: on the projectile, turned about it near the target.
struct CBulletCamera::STemporary
{
    OrvexVector3f m_vPosition;
    OrvexMatrix3x3 m_mAxes; // forward, left, up

    void Turn(const OrvexVector3f& vAxis, float fAngle)
    {
        // The three axes get the same rotation, so they stay perpendicular; the position is not
        // touched.
        m_mAxes = OrvexMatrix3x3::FromColumns(CameraGeometry::Turn(m_mAxes.GetColumn(0), vAxis, fAngle),
                                              CameraGeometry::Turn(m_mAxes.GetColumn(1), vAxis, fAngle),
                                              CameraGeometry::Turn(m_mAxes.GetColumn(2), vAxis, fAngle));
    }
};

CBulletCamera::CBulletCamera()
    : CBaseCamera(1), m_spNoise(std::make_unique<CSimpleNoise3D>(&CSimpleNoise3D::ShakeWave))
{
    m_sName = "CBulletCamera";
    CBulletFabric::GetBulletEndedEvent().Add(this, &CBulletCamera::OnBulletEnded);
}

CBulletCamera::~CBulletCamera()
{
    // Matches the Add in the constructor; without it the event would call a destroyed camera.
    CBulletFabric::GetBulletEndedEvent().Remove(this, &CBulletCamera::OnBulletEnded);
    m_FieldOfViewEvent.Unbind();
}

void CBulletCamera::OnBulletEnded(IBullet* pBullet)
{
    // The event reports other projectiles too, so only the followed one clears the pointer.
    if (pBullet && pBullet == m_pProjectile)
        m_pProjectile = nullptr;
}

void CBulletCamera::SetFieldOfViewAndNotify(float fFieldOfView) { m_FieldOfViewEvent.Call(fFieldOfView); }

void CBulletCamera::LookAlong(const OrvexVector3f& vDirection) { CameraGeometry::LookAt(*this, vDirection); }

void CBulletCamera::SetProjectile(IBullet* pProjectile)
{
    // These resets come before the null check, so passing null also restores the starting view,
    // while the camera's place and the last target point stay.
    m_fDistance = START_DISTANCE;
    m_fClock = m_fSecondClock = m_fThirdClock = 0.0f;
    m_bClosePhase = m_bOrbitPhase = false;
    m_pProjectile = pProjectile;
    SetFieldOfView(START_FIELD_OF_VIEW);
    SetFieldOfViewAndNotify(START_FIELD_OF_VIEW);
    if (!pProjectile)
        return;
    const OrvexVector3f vPosition = pProjectile->GetGlobalPosition();
    const CDropableWeapon* pDropper = dynamic_cast<const CDropableWeapon*>(pProjectile->GetWeapon());
    if (auto* pRocket = dynamic_cast<CRocketBullet*>(pProjectile))
        m_vTargetPoint = pRocket->GetAimPoint();
    else if (pDropper && pDropper->GetImpact().m_bValid)
        m_vTargetPoint = pDropper->GetImpact().m_vPoint; // where the rack saw the drop land
    else // no prediction to go by: the ground under the projectile
        m_vTargetPoint = OrvexVector3f(vPosition.x, vPosition.y, vPosition.z - GetHeightAboveGroundValue(vPosition));
    m_fStartDistance = (m_vTargetPoint - vPosition).Length();
    // Starting on the projectile with its orientation gives the easing in Update a matching frame
    // to begin from.
    SetGlobalPosition(vPosition);
    SetGlobalOrientation(pProjectile->GetGlobalOrientation());
}

void CBulletCamera::Activate() { m_spNoise->SetSpeed(OrvexVector3f(12.0f, 11.0f, 12.0f)); }

void CBulletCamera::Deactivate() { m_fDistance = START_DISTANCE; }

void CBulletCamera::FollowKind(int iKind, float fDt, STemporary& t)
{
    IBullet& bullet = *m_pProjectile;
    const float D0 = m_fStartDistance;
    const float d = (m_vTargetPoint - bullet.GetGlobalPosition()).Length();
    // How far along its way the projectile is: 0 at the start, 1 on the target.
    const float fTravelled = D0 > 0.0f ? (D0 - d) / D0 : 1.0f;
    const bool bSpecial = BulletInSpecialState(bullet);
    bool bTurn = false;
    float fTurnSeconds = 4.0f;
    // The steeper the flight, the smaller the tilt: 0.75 rad in level flight, none when pointing
    // straight down.
    float fTilt = 0.75f * (1.0f - std::fabs(bullet.GetGlobalDirection().z));
    if (iKind == BULLET_KIND_BOMB)
    {
        m_fDistance = fTravelled * fTravelled * 25.0f + 3.0f;
        // The closing range grows with the drop: 300 for a start distance of 1000.
        const float o = D0 * 0.1f + 200.0f;
        if (d < o)
        {
            bTurn = true;
            if (!bSpecial)
            {
                m_bClosePhase = true;
                // The arm steps out by 65 at once, then eases to 115 over 3 s. The third clock
                // started here also drives the shake in Update.
                m_fDistance += m_fThirdClock <= 3.0f ? 50.0f * BulletEase(m_fThirdClock / 3.0f) + 65.0f : 115.0f;
                // Grows from zero at the edge of the range, so there is no step: with o = 300 and
                // d = 150 it adds 16.25.
                m_fThirdClock += fDt;
            }
            else
                m_fDistance += 65.0f * ((o - d) / o) * ((o - d) / o);
        }
    }
    else if (iKind == BULLET_KIND_TORPEDO)
    {
        const float r = 1.0f - (D0 > 0.0f ? d / D0 : 0.0f);
        // The flag is set further down, so the orbit formula takes over from the next frame: 16 at
        // a distance of 150, shrinking to 6 at the target.
        m_fDistance = m_bOrbitPhase ? 10.0f * d * 0.006666667f + 6.0f : 10.0f * r * r + 6.0f;
        if (d < 200.0f || D0 > 0.0f)
        {
            m_bOrbitPhase = true;
            bTurn = true;
            fTurnSeconds = 3.0f;
            fTilt = BULLET_ORBIT_TILT;
            m_fDistance += 25.0f * BulletEase(m_fSecondClock / 2.0f) + 10.0f * BulletEase(m_fSecondClock / 3.0f);
        }
    }
    else
    {
        const float F = std::clamp(fTravelled * BULLET_HALF_PI, MIN_ROCKET_FIELD_OF_VIEW, BULLET_HALF_PI);
        SetFieldOfView(F);
        SetFieldOfViewAndNotify(F);
        // The arm shortens as the view widens, which offsets the change in the rocket's size on
        // screen: 31.4 at a quarter of pi, 0 at half of pi.
        m_fDistance = (BULLET_HALF_PI - F) * 40.0f;
        if (d < 500.0f)
        {
            bTurn = true;
            if (!bSpecial)
            {
                m_bClosePhase = true;
                m_fDistance += m_fThirdClock <= 3.0f ? 25.0f * BulletEase(m_fThirdClock / 3.0f) + 40.0f : 65.0f;
                m_fThirdClock += fDt;
            }
            else
            {
                // Runs from 0 at a distance of 500 to 1 at the target; at 250 it is 0.5 and adds
                // 10 to the arm.
                const float k = (500.0f - d) * 0.002f;
                m_fDistance += 40.0f * k * k;
            }
        }
    }
    if (!bTurn)
        return;
    // The second clock advances only in frames that turn, so the swing starts from zero. For a
    // bomb, 2 s gives f = 0.5, a quarter circle; after 4 s the camera looks back from the other
    // side.
    const float f = BulletEase(m_fSecondClock / fTurnSeconds);
    // The tilt uses the projectile's own side axis, so it has to come before the turn about the
    // vertical, which moves the frame away from that axis.
    t.Turn(bullet.GetGlobalSideDirection(), -fTilt * f);
    t.Turn(OrvexVector3f(0.0f, 0.0f, 1.0f), f * CameraGeometry::PI);
    if (iKind == BULLET_KIND_BOMB)
    {
        const OrvexVector3f vForward = t.m_mAxes.GetColumn(0);
        t.m_vPosition += CameraGeometry::Normalise(OrvexVector3f(vForward.x, vForward.y, 0.0f)) * (20.0f * f);
    }
    m_fSecondClock += fDt;
}

void CBulletCamera::Update(float fDt)
{
    if (!m_pProjectile || !m_pProjectile->IsFlying())
    {
        if (!m_bClosePhase)
            m_fThirdClock += fDt;
        return;
    }
    m_fClock += fDt;
    const int iKind = m_pProjectile->GetBulletType();
    if (iKind == BULLET_KIND_BOMB || iKind == BULLET_KIND_TORPEDO || iKind == BULLET_KIND_ROCKET)
    {
        STemporary t;
        t.m_vPosition = m_pProjectile->GetGlobalPosition();
        t.m_mAxes = m_pProjectile->GetGlobalOrientation().GetRotationMatrix();
        FollowKind(iKind, fDt, t);

        OrvexQuaternion qTarget;
        qTarget.SetFromMatrix(t.m_mAxes);
        // Takes a quarter of the remaining turn in each call: 40 degrees off becomes 30, then
        // 22.5.
        SetGlobalOrientation(CameraGeometry::Slerp(GetGlobalOrientation(), qTarget, 0.25f));
        LookAlong(GetGlobalDirection());

        const OrvexVector3f vForward = GetGlobalDirection();
        const float e = BulletEase(m_fClock * 0.4f);
        // Uses the eased orientation instead of the turned frame, so the arm stays in line with
        // the view while the turn catches up. The up and left offsets are fully in after 2.5 s.
        SetGlobalPosition(t.m_vPosition - vForward * m_fDistance + GetGlobalUpDirection() * (UP_OFFSET * e) +
                          GetGlobalSideDirection() * (LEFT_OFFSET * e));

        if (m_fThirdClock > 0.0f && m_fThirdClock <= 1.0f)
        {
            const float A = (iKind == BULLET_KIND_BOMB || m_bClosePhase) ? 0.1f : 0.02f;
            // Fades out linearly over the first second of the third clock: an amplitude of 0.1 is
            // down to 0.05 after half a second. The next frame's easing starts from the shaken
            // orientation.
            const float fFade = A * (1.0f - m_fThirdClock);
            Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f), (2.0f * RandomUnit() - 1.0f) * fFade);
            Rotate(OrvexVector3f(0.0f, 1.0f, 0.0f), (2.0f * RandomUnit() - 1.0f) * fFade);
            Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), (2.0f * RandomUnit() - 1.0f) * fFade);
        }
    }
    m_spNoise->Update(fDt);
    if (m_fClock > 2.5f)
    {
        const float v = (m_fClock - 1.0f) * 0.25f - 1.0f;
        // Begins at about 0.61 when the clock passes 2.5 s and reaches 1 at 5 s, where it is held;
        // the parabola would fall again after that.
        const float fFade = m_fClock >= 5.0f ? 1.0f : 1.0f - v * v;
        const OrvexVector3f n = *m_spNoise->GetValue();
        IncGlobalPosition(m_pProjectile->GetGlobalUpDirection() * (0.04f * n.y * fFade) +
                          m_pProjectile->GetGlobalSideDirection() * (0.03f * n.z * fFade));
    }
    // Comes last because the placement and the noise above can both put the camera below the
    // ground.
    CBaseCamera::Update(fDt);
}
