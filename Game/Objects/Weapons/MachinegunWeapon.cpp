/*
 * Prepares the bullets of a gun with up to MAX_BARRELS barrels and keeps its fire rate,
 * overheating, aim and focus distance. Fire builds one parameter set per barrel from the owner's
 * axes and the mount points, then announces the shot through the fired event. Update has to run
 * between shots: it counts down the cooldown Fire sets, turns Fire's heating flag into heat, and
 * refreshes the aim direction Fire reads. m_BulletParams is the template copied over the barrels
 * at each shot, so a lasting change belongs there and not in a barrel's own set. The measured
 * focus distance serves GetAimPoint, while the shots converge at the fixed start focus distance.
 */
#include "Game/Objects/Weapons/MachinegunWeapon.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// A plane within this distance (squared) of the nose line shortens the focus.
constexpr float kMachinegunFocusLineDistanceSquared = 625.0f;
// Interactive bodies the focus trace meets.
constexpr uint32_t kMachinegunFocusObjectGroups = 0x190;
// The crosshair's ray is this long before the camera's offset is taken off.
constexpr float kMachinegunCrosshairRayLength = 300.0f;

// Divides each non-zero component by the length when the length is not 0.
OrvexVector3f MachinegunNormalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    // A zero vector comes back unchanged, which keeps the divisions below away from 0; the result
    // has length 1 or 0.
    if (fLength == 0.0f)
        return v;
    OrvexVector3f vOut = v;
    if (vOut.x != 0.0f)
        vOut.x /= fLength;
    if (vOut.y != 0.0f)
        vOut.y /= fLength;
    if (vOut.z != 0.0f)
        vOut.z /= fLength;
    return vOut;
}
} // namespace

CMachinegunWeapon::CMachinegunWeapon(CInteractiveObject* pOwner, int iTracerInterval, float fFireInterval, float fDamage)
    : CBaseWeapon(pOwner), m_fFireInterval(fFireInterval), m_iTracerInterval(iTracerInterval)
{
    m_BulletParams.m_iBulletType = EWT_MACHINEGUN;
    if (const CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        const CPhysicsData& tuning = pGlobalData->m_physicsData;
        m_BulletParams.m_fLifeTime = tuning.GetBulletTTL(EWT_MACHINEGUN);
        m_BulletParams.m_fDamage = tuning.GetBalisticDamage(EWT_MACHINEGUN);
        m_BulletParams.m_fExplosionDamage = tuning.GetExplosionDamage(EWT_MACHINEGUN);
        m_BulletParams.m_fExplosionRange = tuning.GetExplosionRange(EWT_MACHINEGUN);
        m_BulletParams.m_fSpeed = tuning.GetBulletSpeed(EWT_MACHINEGUN, true);
        m_fTimeToLock = tuning.GetMachinegunTimeToLock();
        m_fLockTime = tuning.GetMachinegunLockTime();
        m_fStartFocusDistance = tuning.GetFocusDistance(EWT_MACHINEGUN);
    }
    // -1 stands for "keep the tuning's damage"; any other value, 0 included, replaces it.
    if (fDamage != -1.0f)
        m_BulletParams.m_fDamage = fDamage;
    // Both focus values begin at the start distance, so nothing glides until a measurement finds
    // something nearer.
    m_fFocusDistance = m_fTargetFocusDistance = m_fStartFocusDistance;
    m_iWeaponType = EWT_MACHINEGUN;
    for (SBulletParams& barrel : m_aBarrels)
        barrel = m_BulletParams;
    // The second player's guns measure their focus on other frames than the first's.
    if (pOwner && pOwner->GetDesc().m_iPlayer == 2)
        m_fFocusRefreshTimer = SECOND_PLAYER_FOCUS_OFFSET;
}

bool CMachinegunWeapon::IsOwnerPlane() const { return m_pOwner && m_pOwner->GetDesc().m_eObjectType == EOT_PLANE; }

bool CMachinegunWeapon::IsOwnerPlayer() const { return m_pOwner && m_pOwner->GetDesc().m_iPlayer != 0; }

// Null for an owner that is no plane or does not implement the interface, so callers have to check
// it.
IMachinegunOwner* CMachinegunWeapon::GetPlaneOwner() const
{
    return IsOwnerPlane() ? dynamic_cast<IMachinegunOwner*>(m_pOwner) : nullptr;
}

// An owner without the plane interface counts as AI-controlled, which keeps the lock and its
// sounds away from it.
int CMachinegunWeapon::GetControlKind() const
{
    const IMachinegunOwner* pPlane = GetPlaneOwner();
    return pPlane ? pPlane->GetControlOwnerKind() : IMachinegunOwner::ECOK_AI;
}

const char* CMachinegunWeapon::OwnerName() const
{
    const OrvexString* pName = m_pOwner ? m_pOwner->GetName() : nullptr;
    return pName ? pName->AsChar() : "?";
}

void CMachinegunWeapon::PlaySound(const char* szEvent) const { PlayWeaponSound(szEvent, nullptr); }

// Adds a barrel and spreads the tracer counters of all barrels anew, so that they do not show
// their tracers on the same shot. Adding a barrel therefore restarts the counts of those already
// mounted.
const SWeaponMountPoint& CMachinegunWeapon::AddMountPoint(const OrvexVector3f& vPosition, int iValue)
{
    // m_aBarrels has a fixed size, so a surplus point is reported and the last one mounted is
    // returned in its place.
    if (m_MountPoints.GetCount() >= MAX_BARRELS)
    {
        ORVEX_REPORT("CMachinegunWeapon::AddMountPoint", "a machine gun has at most %d barrels; mount point ignored",
                     MAX_BARRELS);
        return m_MountPoints[m_MountPoints.GetCount() - 1];
    }
    // The life time is taken from the template now and kept per barrel; Fire writes it over the
    // template's value, so a later change of the template's life time does not reach this barrel.
    // The list must stay parallel to m_MountPoints.
    m_BarrelLifeTimes.PushBack(m_BulletParams.m_fLifeTime);
    const SWeaponMountPoint& point = CBaseWeapon::AddMountPoint(vPosition, iValue);
    const int iCount = m_MountPoints.GetCount();
    // With an interval of 5, two barrels get a step of 4 and counters 0 and 4; three get a step of
    // 2 and counters 0, 2 and 4. Fire counts up before it tests, so a counter of 4 shows its
    // tracer on the first shot and a counter of 0 on the fifth.
    float fStep = static_cast<float>(m_iTracerInterval - 1);
    if (iCount > 1)
        fStep /= static_cast<float>(iCount - 1);
    // Keeps neighbouring counters at least 1 apart when the interval is smaller than the number of
    // barrels.
    if (fStep < 1.0f)
        fStep = 1.0f;
    m_ShotCounters.Clear();
    for (int i = 0; i < iCount; ++i)
        m_ShotCounters.PushBack(static_cast<int>(static_cast<float>(i) * fStep));
    return point;
}

// With no current barrel this is the template itself, and what is written there reaches all
// barrels at the next shot. What is written to a barrel's own set lasts only until Fire copies the
// template over it.
SBulletParams* CMachinegunWeapon::GetBulletParams()
{
    if (m_iCurrentBarrel < 0 || m_iCurrentBarrel >= MAX_BARRELS)
        return &m_BulletParams;
    return &m_aBarrels[m_iCurrentBarrel];
}

// Only the template changes, so this takes effect from the next Fire. There the flags also decide
// for the shots that are not due as tracer or trail.
void CMachinegunWeapon::SetBulletDisplay(bool bShowBullets, bool bShowStreak)
{
    m_BulletParams.m_bShowAtFirstUpdate = bShowBullets;
    m_BulletParams.m_bTrailAtFirstUpdate = bShowStreak;
}

// Goes round the barrels: with two, 0 is followed by 1 and then 0 again. -1 means there are none,
// and counting on from it gives barrel 0.
void CMachinegunWeapon::AdvanceBarrel()
{
    const int iCount = m_MountPoints.GetCount();
    m_iCurrentBarrel = iCount > 0 ? (m_iCurrentBarrel + 1) % iCount : -1;
}

// Fires one round from all barrels, or does nothing while the gun cools down or is locked. A call
// makes at most one round, however much time has passed.
void CMachinegunWeapon::Fire()
{
    if (!m_pOwner)
        return;
    const int iControl = GetControlKind();
    const IMachinegunOwner* pPlane = GetPlaneOwner();
    const OrvexVector3f vForward = m_pOwner->GetGlobalDirection();
    const OrvexVector3f vSide = m_pOwner->GetGlobalSideDirection();
    const OrvexVector3f vUp = m_pOwner->GetGlobalUpDirection();
    // A vector from the owner to the point where the barrels converge, not a unit vector.
    // m_vAimDirection is as fresh as the last Update.
    const OrvexVector3f vAim = (!m_bVisible && iControl == IMachinegunOwner::ECOK_MANUAL && m_iControllerMode == 2)
                                   ? m_vAimDirection * m_fStartFocusDistance
                                   : vForward * m_fStartFocusDistance;

    // The lock does not hold back an AI-controlled gun; the cooldown holds for all.
    if (m_fCooldown > 0.0f || (m_bLocked && iControl != IMachinegunOwner::ECOK_AI))
    {
        // The timer spaces out the click while the trigger is held on a locked gun; Update runs it
        // down once heating has ended.
        if (m_fLockedSoundTimer <= 0.0f && m_bLocked && IsOwnerPlane() && iControl != IMachinegunOwner::ECOK_AI)
        {
            PlaySound("shots/gun locked");
            m_fLockedSoundTimer = LOCKED_CLICK_INTERVAL;
        }
        return;
    }

    const bool bNoseView = pPlane && pPlane->IsInNoseView();
    const int iCount = m_MountPoints.GetCount();
    const OrvexVector3f vOwnerPosition = m_pOwner->GetGlobalPosition();
    for (int i = 0; i < iCount && i < MAX_BARRELS; ++i)
    {
        const OrvexVector3f& p = m_MountPoints[i].m_vPosition;
        OrvexVector3f vOffset;
        // Mount points are x ahead, y to the side, z up. In the nose view the guns near the centre
        // line are put 3 below the owner whatever their z, and the others move 4 further outward.
        if (bNoseView && std::fabs(p.y) < 1.0f)
            vOffset = vSide * p.y + vForward * p.x + vUp * -3.0f;
        else if (bNoseView)
            vOffset = vSide * (p.y > 0.0f ? p.y + 4.0f : p.y - 4.0f) + vForward * p.x + vUp * p.z;
        else
            vOffset = vSide * p.y + vForward * p.x + vUp * p.z;

        SBulletParams& barrel = m_aBarrels[i];
        barrel = m_BulletParams;
        barrel.m_fLifeTime = m_BarrelLifeTimes[i];
        const float r1 = RandomFloat(1.0f);
        const float r2 = RandomFloat(1.0f);
        const float r3 = RandomFloat(1.0f);
        // Taking the offset off turns the owner's aim into the line from this muzzle to the shared
        // point: with a focus of 400, a barrel 4 to the side shoots 400 ahead and 4 inward. The
        // spread is added at that point, so the same value gives a smaller angle at a longer
        // focus.
        barrel.m_vDirection = MachinegunNormalised(vAim + OrvexVector3f(r1 * m_fSpread, r2 * m_fSpread, r3 * m_fSpread) - vOffset);
        const float fAhead = FIRE_AHEAD_MIN + FIRE_AHEAD_RANGE * RandomFloat(1.0f);
        barrel.m_vStartPosition = vOwnerPosition + vOffset + barrel.m_vDirection * fAhead;

        // One counter runs through all barrels. With a period of 3, after a reset two shots are
        // visual only and the third is not. The test is for equality, so the counter must not
        // already be past the period.
        if (m_iVisualOnlyCounter == m_iVisualOnlyPeriod)
        {
            barrel.m_bVisualOnly = false;
            m_iVisualOnlyCounter = 0;
        }
        else
            barrel.m_bVisualOnly = true;
        ++m_iVisualOnlyCounter;

        int& iCounter = m_ShotCounters[i];
        ++iCounter;
        const int n = m_iTracerInterval > 0 ? m_iTracerInterval : 1;
        const int f = m_iTrailPeriodFactor > 0 ? m_iTrailPeriodFactor : 1;
        int c = iCounter;
        // Shifts the barrels evenly within the trail period. With n = 5, f = 4 and two barrels the
        // period is 20 and barrel 1 is shifted by 10, so barrel 0 leaves a trail at counts 20 and
        // 40, barrel 1 at 10 and 30.
        if (f != 1)
            c = static_cast<int>(static_cast<float>(f) / static_cast<float>(iCount) * static_cast<float>(i) *
                                     static_cast<float>(n) +
                                 static_cast<float>(iCounter));
        barrel.m_bTrailAtLaunch = (c % (n * f) == 0) ? true : m_BulletParams.m_bTrailAtFirstUpdate;
        barrel.m_bVisibleAtLaunch = (iCounter % n == 0) ? true : m_BulletParams.m_bShowAtFirstUpdate;
    }

    // Tested after the barrels are prepared, so the round that trips the lock is still fired; the
    // next call is refused.
    if (m_fHeat >= m_fTimeToLock && !m_bLocked && IsOwnerPlane() && iControl != IMachinegunOwner::ECOK_AI)
    {
        m_bLocked = true;
        PlaySound("shots/gun overheat");
        OrvexRunLog("machine gun of %s: overheated after %.1f s of fire, locked", OwnerName(), m_fHeat);
    }
    // The barrels must be complete before this call, as listeners may read them. The cooldown is
    // not set yet, so a listener must not call Fire again.
    m_FiredEvent.Call(this);
    m_fCooldown = m_fFireInterval;
    // One shot heats for one fire interval. Steady fire thus adds up to the time spent firing,
    // whatever the rate of fire.
    if (IsOwnerPlayer() && IsOwnerPlane() && iControl != IMachinegunOwner::ECOK_AI)
    {
        m_bHeating = true;
        m_fHeatingTimeLeft = m_fFireInterval;
    }
}

// Mixes from the nose direction (factor 0) to vAim (factor 1). The mix is not normalised: halfway
// between directions 90 degrees apart its length is about 0.71.
OrvexVector3f CMachinegunWeapon::BlendAim(const OrvexVector3f& vAim) const
{
    if (m_fAimBlendFactor >= 1.0f || !m_pOwner)
        return vAim;
    const OrvexVector3f vForward = m_pOwner->GetGlobalDirection();
    return vForward + (vAim - vForward) * m_fAimBlendFactor;
}

void CMachinegunWeapon::Update(float fDeltaTime)
{
    if (!m_pOwner)
        return;
    const int iControl = GetControlKind();
    if ((iControl == IMachinegunOwner::ECOK_MANUAL || iControl == IMachinegunOwner::ECOK_SPLIT) && m_iControllerMode == 2)
    {
        m_vAimDirection = GetAimDirection();
        const CGlobalData* pGlobalData = CGlobalData::GetInstance();
        const float t = pGlobalData ? pGlobalData->m_session.m_frameTime : fDeltaTime;
        bool bChanged = false;
        if (iControl == IMachinegunOwner::ECOK_MANUAL && !m_bVisible)
        {
            if (m_fAimBlendTime > 0.0f)
            {
                m_fAimBlendTime = std::max(0.0f, m_fAimBlendTime - t);
                bChanged = true;
            }
        }
        else if (m_fAimBlendTime < AIM_BLEND_TIME)
        {
            m_fAimBlendTime = std::min(AIM_BLEND_TIME, m_fAimBlendTime + t);
            bChanged = true;
        }
        if (bChanged)
        {
            // The factor is 1 at a blend time of 0 or 1 and falls to 0 at 0.5; 0.75 gives 0.25.
            // The aim therefore swings to the nose and back out during a change.
            const float fHalf = 2.0f * m_fAimBlendTime - 1.0f;
            m_fAimBlendFactor = fHalf * fHalf;
        }
        m_vAimDirection = BlendAim(m_vAimDirection);
    }

    // Stands before the return below because guns of all owners need their cooldown, while heat
    // and focus are kept for players' planes only.
    if (m_fCooldown > 0.0f)
        m_fCooldown -= fDeltaTime;

    if (!IsOwnerPlane() || !IsOwnerPlayer())
        return;
    if (iControl != IMachinegunOwner::ECOK_AI)
    {
        // Covers the same share of the gap per second at any frame rate: about 9.5 % in 0.1 s, 63
        // % in 1 s.
        m_fFocusDistance += (1.0f - std::exp(-fDeltaTime)) * (m_fTargetFocusDistance - m_fFocusDistance);
        if (m_bHeating)
        {
            m_fHeat += fDeltaTime;
            m_fHeatingTimeLeft -= fDeltaTime;
            if (m_fHeatingTimeLeft <= 0.0f)
                m_bHeating = false;
        }
        else
        {
            if (m_fHeat > 0.0f)
                m_fHeat -= fDeltaTime;
            if (m_fLockedSoundTimer > 0.0f)
                m_fLockedSoundTimer -= fDeltaTime;
        }
        // With a time to lock of 10 and a lock time of 4, the gun is released when the heat has
        // fallen to 6, and then starts again from 0. Heat stops falling at about 0, so the lock
        // time must not exceed the time to lock.
        if (m_bLocked && m_fTimeToLock - m_fHeat >= m_fLockTime)
        {
            m_fHeat = 0.0f;
            m_bLocked = false;
            OrvexRunLog("machine gun of %s: cooled down, released", OwnerName());
        }
    }
    // The timer below runs on even when no measurement is made, so one follows at once when split
    // control ends.
    if (iControl != IMachinegunOwner::ECOK_SPLIT && m_fFocusRefreshTimer <= 0.0f)
    {
        m_fFocusRefreshTimer = FOCUS_REFRESH_INTERVAL;
        MeasureFocusDistance();
    }
    m_fFocusRefreshTimer -= fDeltaTime;
}

// Sets the target to the nearest thing found along the nose line: world, bodies, then planes, each
// replacing the last only when nearer. Without a manager the start distance stays. The owner must
// not be null; Update checks that before calling.
void CMachinegunWeapon::MeasureFocusDistance()
{
    const float fMaximum = m_fStartFocusDistance;
    float fTarget = fMaximum;
    const OrvexVector3f vOrigin = m_pOwner->GetGlobalPosition();
    const OrvexVector3f vForward = m_pOwner->GetGlobalDirection();
    CHitTestManager* pHitTests = CHitTestManager::GetInstance();
    if (pHitTests)
    {
        if (IHitTestWorld* pWorld = pHitTests->GetWorld())
        {
            SHitTestWorldHit hit;
            if (pWorld->TraceRay(vOrigin, vForward, fMaximum, true, true, true, hit))
                fTarget = hit.m_fDistance;
            float fObjectDistance = 0.0f;
            if (pWorld->TraceObjects(vOrigin, vForward, fMaximum, kMachinegunFocusObjectGroups, fObjectDistance) &&
                fObjectDistance < fTarget)
                fTarget = fObjectDistance;
        }
        IObjectAccess* pObjects = pHitTests->GetObjectAccess();
        for (CInteractiveObject* pPlane = pObjects ? pObjects->GetFirstObject(EOT_PLANE) : nullptr; pPlane;
             pPlane = pObjects->GetNextObject(pPlane))
        {
            if (pPlane == m_pOwner || !pPlane->IsEnabled() || pPlane->IsDestroyed())
                continue;
            const IHitTestShape* pShape = dynamic_cast<const IHitTestShape*>(pPlane);
            if (!pShape || !pShape->IsShapeActive())
                continue;
            const OrvexVector3f vToPlane = pPlane->GetGlobalPosition() - vOrigin;
            const float fAlong = vToPlane.Dot(vForward);
            // Pythagoras gives the squared distance from the nose line: for a plane 300 along it
            // and 20 aside, 90400 - 90000 = 400, which is below 625 and counts.
            const float fLineDistanceSquared = vToPlane.LengthSquared() - fAlong * fAlong;
            const float fDistance = vToPlane.Length();
            if (fLineDistanceSquared < kMachinegunFocusLineDistanceSquared && fDistance < fTarget)
                fTarget = fDistance;
        }
    }
    // The maximum is applied last, so it wins if the start distance is below MIN_FOCUS_DISTANCE.
    m_fTargetFocusDistance = std::min(std::max(fTarget, MIN_FOCUS_DISTANCE), fMaximum);
}

OrvexVector3f CMachinegunWeapon::GetAimDirection()
{
    if (!m_pOwner)
        return OrvexVector3f(1.0f, 0.0f, 0.0f);
    OrvexVector3f vDirection = m_pOwner->GetGlobalDirection();
    const IMachinegunOwner* pPlane = GetPlaneOwner();
    // A failed crosshair lookup leaves vDirection alone, so the nose direction remains the answer.
    if (pPlane && m_iControllerMode == 2)
        GetCrosshairDirection(*m_pOwner, *pPlane, vDirection);
    return vDirection;
}

// Returns false with vDirection untouched when there is no renderer, viewport or camera for the
// player.
bool CMachinegunWeapon::GetCrosshairDirection(const CInteractiveObject& owner, const IMachinegunOwner& plane,
                                              OrvexVector3f& vDirection)
{
    const int p = plane.GetManualPlayerIndex();
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    // Player index p looks through viewport p + 1, so the count must be above p + 1.
    if (!pRender || p < 0 || pRender->GetScreenViewportCount() <= p + 1)
        return false;
    const SScreenViewport* pViewport = pRender->GetScreenViewport(p + 1);
    CCamera* pCamera = pViewport ? pViewport->m_pCamera.Get() : nullptr;
    if (!pCamera)
        return false;
    const OrvexVector2f& vFov = pCamera->GetFieldOfView();
    const float tx = std::tan(vFov.x * 0.5f);
    const float ty = std::tan(vFov.y * 0.5f);
    float cx = 0.0f;
    float cy = 0.0f;
    plane.GetLookValue(cx, cy);
    // The tangents are the half sizes of the view at distance 1, so a look value of 1 is the edge
    // of the picture: with a 90 degree field of view tx is 1 and the ray leaves 45 degrees to the
    // side.
    const OrvexVector3f vLocal = MachinegunNormalised(OrvexVector3f(1.0f, -cx * tx, -cy * ty));
    const OrvexVector3f vWorld = pCamera->GetGlobalOrientationMatrix() * vLocal;
    vDirection = MachinegunNormalised(vWorld * kMachinegunCrosshairRayLength -
                                      (pCamera->GetGlobalPosition() - owner.GetGlobalPosition()));
    return true;
}

OrvexVector3f CMachinegunWeapon::GetAimPoint()
{
    if (!m_pOwner)
        return OrvexVector3f();
    const int iControl = GetControlKind();
    OrvexVector3f vDirection = m_pOwner->GetGlobalDirection();
    // Blends a fresh direction instead of using m_vAimDirection, which Update has already blended;
    // mixing that again would pull the point too far towards the nose.
    if ((iControl == IMachinegunOwner::ECOK_MANUAL || iControl == IMachinegunOwner::ECOK_SPLIT) && m_iControllerMode == 2)
        vDirection = BlendAim(GetAimDirection());
    // Uses the gliding focus distance, so the point moves smoothly when the measured target jumps.
    return m_pOwner->GetGlobalPosition() + vDirection * m_fFocusDistance;
}
