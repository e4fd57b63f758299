/*
 * Feeds a ribbon from the shared wing-tip pool according to how fast the plane flies and turns.
 * Update works out a strength each frame: above zero it borrows a ribbon or goes on feeding the
 * one it holds, at zero it hands it back. AttachTo must have stored a parent before a ribbon can
 * be borrowed, and from then on the ribbon's owner pointer follows AttachTo and Detach. Release
 * only marks the component; the next Update or the destructor returns the ribbon.
 */
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/VaporTrailComponent.h"

#include "Game/Objects/Planes/BasePlane.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/Trails/VaporTrail.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float TRAIL_SPEED_START = 0.4f;     // speed ratio where the trail begins
// 1 / (1 - 0.4), so speed ratios from 0.4 to 1 map to 0 to 1.
constexpr float TRAIL_SPEED_SCALE = 1.6666666f;
constexpr float TRAIL_SPEED_WEIGHT = 0.55f;
constexpr float TRAIL_TURN_SCALE = 0.5f;
constexpr float TRAIL_TURN_WEIGHT = 0.7f;

float Clamp01(float f) { return std::min(std::max(f, 0.0f), 1.0f); }

// The dot product with each column multiplies by the transpose. For a pure rotation that is the
// inverse, so a world vector comes out in the rotated object's own frame.
OrvexVector3f TransposedTimes(const OrvexMatrix3x3& m, const OrvexVector3f& v)
{
    const OrvexVector3f c0 = m.GetColumn(0);
    const OrvexVector3f c1 = m.GetColumn(1);
    const OrvexVector3f c2 = m.GetColumn(2);
    return OrvexVector3f(c0.x * v.x + c0.y * v.y + c0.z * v.z, c1.x * v.x + c1.y * v.y + c1.z * v.z,
                         c2.x * v.x + c2.y * v.y + c2.z * v.z);
}
} // namespace

CVaporTrailComponent::CVaporTrailComponent(int32_t iVisualPart, const OrvexVector3f& vLocalOffset,
                                           CPlaneShapeModel_XPW* pOwnerModel)
    : m_pOwnerModel(pOwnerModel), m_iVisualPart(iVisualPart), m_vLocalOffset(vLocalOffset)
{
    if (m_pOwnerModel)
        m_vAttachmentPoint = m_pOwnerModel->GetPosition() + m_pOwnerModel->GetRotation() * m_vLocalOffset;
}

CVaporTrailComponent::~CVaporTrailComponent() { GiveBack(); }

void CVaporTrailComponent::GiveBack()
{
    // The pool owns its ribbons: once it is gone (the world ended first) they are too.
    if (m_pTrail && CWingTipTrailsManager::GetInstance())
    {
        // The owner is cleared first, so no ribbon lies in the pool pointing at this plane's
        // parts.
        m_pTrail->m_pOwner = nullptr;
        CWingTipTrailsManager::ReturnTrailToPool(m_pTrail);
    }
    m_pTrail = nullptr;
}

float CVaporTrailComponent::Intensity(float fSpeedRatio, float fRotationRate)
{
    const float k1 = Clamp01(fRotationRate * TRAIL_TURN_SCALE);
    // The speed term is not clamped on its own, so below ratio 0.4 it counts against the turn: a
    // plane at rest turning at 1 rad/s gets -0.367 + 0.35, clamped to 0. At ratio 0.7 without a
    // turn e is 0.275, and e * e leaves about 0.076 of the maximum opacity.
    const float e = Clamp01((fSpeedRatio - TRAIL_SPEED_START) * TRAIL_SPEED_SCALE * TRAIL_SPEED_WEIGHT + k1 * TRAIL_TURN_WEIGHT);
    return CWingTipTrailsManager::GetMaxOpacity() * e * e;
}

void CVaporTrailComponent::Release()
{
    CAttachableComponent::Release();
    m_bReleased = true;
    if (m_pTrail)
        m_pTrail->m_pOwner = nullptr;
}

void CVaporTrailComponent::Update(float fDeltaTime)
{
    if (m_bReleased)
    {
        GiveBack();
        return;
    }
    const CBasePlane* pPlane = m_pOwnerModel ? m_pOwnerModel->GetPlane() : nullptr;
    if (!pPlane)
        return;
    // The plane's own speed, not what its engine aims at: a diving plane at idle trails, a
    // parked one at full throttle does not.
    const OrvexVector3f& w = pPlane->GetAngularVelocity();
    const float fRate = std::max(std::max(std::fabs(w.x), std::fabs(w.y)), std::fabs(w.z));
    const float fMax = pPlane->GetMaxSpeed();
    const float g = Intensity(fMax > 0.0f ? pPlane->GetSpeed() / fMax : 0.0f, fRate);
    if (!m_pTrail)
    {
        if (g <= 0.0f || !m_bAllowed || !m_pParent)
            return;
        m_pTrail = CWingTipTrailsManager::GetTrailFromPool();
        if (!m_pTrail)
            return;
        // A pooled ribbon may have served another wing tip, so owner, offset and opacity are all
        // set before its first Emit.
        m_pTrail->m_pOwner = m_pParent;
        m_pTrail->m_vLocalOffset = m_vParentOffset;
        m_pTrail->Break();
        m_pTrail->m_fOpacity = g;
        m_pTrail->Emit(fDeltaTime);
        return;
    }
    if (g > 0.0f && m_bAllowed)
    {
        m_pTrail->m_fOpacity = g;
        m_pTrail->Emit(fDeltaTime);
        return;
    }
    GiveBack();
}

void CVaporTrailComponent::AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW*)
{
    if (!pParent)
        return;
    // Turns the stored world point into the parent's frame. The point dates from the constructor
    // or the last Detach, so the offset fits only if the model has not moved since.
    m_vParentOffset =
        TransposedTimes(pParent->GetGlobalOrientationMatrix(), m_vAttachmentPoint - pParent->GetGlobalPosition());
    m_pParent = pParent;
    if (m_pTrail)
    {
        m_pTrail->m_pOwner = pParent;
        m_pTrail->m_vLocalOffset = m_vParentOffset;
    }
}

void CVaporTrailComponent::Detach()
{
    m_pParent = nullptr;
    // Takes the world point afresh, so that the next AttachTo measures its offset from where the
    // plane is now.
    if (m_pOwnerModel)
        m_vAttachmentPoint = m_pOwnerModel->GetPosition() + m_pOwnerModel->GetRotation() * m_vLocalOffset;
    if (m_pTrail)
        m_pTrail->m_pOwner = nullptr;
}
