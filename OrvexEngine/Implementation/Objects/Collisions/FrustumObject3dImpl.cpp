/*
 * Gives an object a view volume in two levels: a cube around the apex first, then the frustum
 * itself. SetView builds the pair in the object's own space at once and marks the world pair out
 * of date. The world pair is rebuilt on the next request for it, from the owner's current position
 * and orientation. Both pairs come from MakeVolumes.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/FrustumObject3dImpl.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/FrustumConversion.h"
#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CFrustumObject3dImpl) <= TFaceStorage<CFrustumObject3dImpl>::kSize, "CFrustumObject3dImpl does not fit its face");

namespace
{
// The engine takes its fields of view in degrees.
const float kRadiansToDegrees = 360.0f / (2.0f * 3.14159265f);
} // namespace

CFrustumObject3dImpl::CFrustumObject3dImpl(CFrustumObject3d* pFace, CCollisionalObject3dImpl* pOwner)
    : TImplementation<CFrustumObject3d, CCollisionalObject3dImpl>(pFace, pOwner),
      m_LocalBox(OrvexAabb3d()),
      m_GlobalBox(OrvexAabb3d()),
      m_LocalFrustum(OrvexFrustum()),
      m_GlobalFrustum(OrvexFrustum())
{
    // The sets are filled once, with the addresses of the member volumes. MakeVolumes later
    // rewrites those members in place and adds nothing to the sets.
    m_aLocalSets[0].AddBoundingVolume(&m_LocalBox);
    m_aLocalSets[1].AddBoundingVolume(&m_LocalFrustum);
    m_aGlobalSets[0].AddBoundingVolume(&m_GlobalBox);
    m_aGlobalSets[1].AddBoundingVolume(&m_GlobalFrustum);
}

void CFrustumObject3dImpl::SetView(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, float fFovX, float fFovY,
                                   float fFarDistance)
{
    m_vPosition = vPosition;
    m_mOrientation = mOrientation;
    m_fFovX = fFovX;
    m_fFovY = fFovY;
    m_fFarDistance = fFarDistance;
    // Must follow the assignments above, since MakeVolumes reads the angles and the far distance
    // from the members.
    MakeVolumes(m_vPosition, m_mOrientation, m_LocalBox, m_LocalFrustum);
    OnMatrixChange();
}

void CFrustumObject3dImpl::MakeVolumes(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, CAabb3dBoundingVolume& box,
                                       CFrustumBoundingVolume& frustum) const
{
    // The cube reaches the far distance along each axis whatever the orientation: an apex at x =
    // 10 with distance 100 spans -90 to 110.
    const OrvexVector3f vReach(m_fFarDistance, m_fFarDistance, m_fFarDistance);
    box.GetBox().m_vMin = vPosition - vReach;
    box.GetBox().m_vMax = vPosition + vReach;
    VisFrustum_cl engineFrustum;
    const float* m = mOrientation.m_f;
    // Angles are kept in radians and converted only here; about 1.5708 becomes 90 degrees.
    engineFrustum.Set(VisVector_cl(vPosition.x, vPosition.y, vPosition.z),
                      VisMatrix3x3_cl(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), m_fFovX * kRadiansToDegrees,
                      m_fFovY * kRadiansToDegrees, m_fFarDistance);
    frustum.GetFrustum() = OrvexFrustumFromEngine(engineFrustum);
}

// Only drops the world volumes, so several moves between two queries cost one rebuild.
void CFrustumObject3dImpl::OnMatrixChange()
{
    m_abValid[0] = false;
    m_abValid[1] = false;
}

// Guards the array accesses of both getters: -1 or 2 is reported and gives them null.
bool CFrustumObject3dImpl::CheckLevel(int iLevel) const
{
    if (iLevel >= 0 && iLevel < kLevelCount)
        return true;
    ORVEX_REPORT("CFrustumObject3dImpl::GetBoundingVolumes", "No level %d: the view has levels 0 and 1", iLevel);
    return false;
}

CBoundingVolumeSet* CFrustumObject3dImpl::GetGlobalBoundingVolumes(int iLevel)
{
    if (!CheckLevel(iLevel))
        return nullptr;
    if (!m_abValid[iLevel])
    {
        // Both levels come from the view's world place; one computation serves both.
        const CCollisionalObject3dImpl* pObject = GetBase();
        // The view's offset turns with the object before the object's position is added. Without
        // rotation, an object at (10, 0, 0) and an offset of (0, 0, 2) give (10, 0, 2).
        const OrvexVector3f vApex = pObject->GetPosition() + m_vPosition.Transform(pObject->GetOrientation());
        MakeVolumes(vApex, pObject->GetOrientation() * m_mOrientation, m_GlobalBox, m_GlobalFrustum);
        m_abValid[0] = true;
        m_abValid[1] = true;
    }
    return &m_aGlobalSets[iLevel];
}

// Needs no validity check, because these volumes do not depend on the object's placement and
// SetView rebuilds them immediately.
CBoundingVolumeSet* CFrustumObject3dImpl::GetLocalBoundingVolumes(int iLevel)
{
    if (!CheckLevel(iLevel))
        return nullptr;
    return &m_aLocalSets[iLevel];
}
