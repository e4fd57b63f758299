/*
 * Gives one oriented box two levels of collision volume, a coarse cube and the box itself, each in
 * the object's frame and in world space. The setters write the local box, have ResizeCube derive
 * the local cube from it and then signal a change. OnMatrixChange marks both world volumes stale,
 * and GetGlobalBoundingVolumes recomputes just the level asked for, through a table of update
 * methods indexed by level.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/Obb3dObjectImpl.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

static_assert(sizeof(CObb3dObjectImpl) <= TFaceStorage<CObb3dObjectImpl>::kSize, "CObb3dObjectImpl does not fit its face");

CObb3dObjectImpl::CObb3dObjectImpl(CObb3dObject* pFace, CCollisionalObject3dImpl* pOwner)
    : TImplementation<CObb3dObject, CCollisionalObject3dImpl>(pFace, pOwner), m_LocalCube(OrvexAabb3d()), m_GlobalCube(OrvexAabb3d())
{
    // The sets point at this object's own members, so they are filled once and later changes to
    // the volumes show through them.
    m_aLocalSets[0].AddBoundingVolume(&m_LocalCube);
    m_aLocalSets[1].AddBoundingVolume(&m_LocalBox);
    m_aGlobalSets[0].AddBoundingVolume(&m_GlobalCube);
    m_aGlobalSets[1].AddBoundingVolume(&m_GlobalBox);
    m_apUpdate[0] = &CObb3dObjectImpl::UpdateCube;
    m_apUpdate[1] = &CObb3dObjectImpl::UpdateBox;
}

void CObb3dObjectImpl::SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vPosition,
                              const OrvexMatrix3x3& mOrientation)
{
    GetBase()->ResetProperties();
    OrvexObb3d& local = m_LocalBox.GetBox();
    local.m_vMin = vMin;
    local.m_vMax = vMax;
    local.m_vPosition = vPosition;
    local.m_mOrientation = mOrientation;
    // The world box needs its own copy of the corners, because UpdateBox writes only its position
    // and orientation.
    m_GlobalBox.GetBox().m_vMin = vMin;
    m_GlobalBox.GetBox().m_vMax = vMax;
    ResizeCube();
    m_GlobalCube.GetBox() = m_LocalCube.GetBox();
    OnMatrixChange();
}

OrvexVector3f CObb3dObjectImpl::GetLocalCentre() const
{
    // The corners need not be symmetric about the position. Corners (0, 0, 0) and (2, 4, 6) have
    // the middle (1, 2, 3), which becomes (1, -2, 3) before the turn.
    const OrvexObb3d& box = m_LocalBox.GetBox();
    const OrvexVector3f vMid = (box.m_vMin + box.m_vMax) * 0.5f;
    // The box's y extent runs along its right direction, which is minus its y axis.
    return box.m_vPosition + OrvexVector3f(vMid.x, -vMid.y, vMid.z).Transform(box.m_mOrientation);
}

void CObb3dObjectImpl::ResizeCube()
{
    const OrvexObb3d& box = m_LocalBox.GetBox();
    const OrvexVector3f vHalf = (box.m_vMax - box.m_vMin) * 0.5f;
    const float r = std::max(vHalf.x * kCubeFactor, std::max(vHalf.y * kCubeFactor, vHalf.z * kCubeFactor));
    m_EnclosingCube.m_vMin.Set(-r, -r, -r);
    m_EnclosingCube.m_vMax.Set(r, r, r);
    const OrvexVector3f vCentre = GetLocalCentre();
    m_LocalCube.GetBox().m_vMin = vCentre + m_EnclosingCube.m_vMin;
    m_LocalCube.GetBox().m_vMax = vCentre + m_EnclosingCube.m_vMax;
}

void CObb3dObjectImpl::SetLocalPosition(const OrvexVector3f& vPosition)
{
    m_LocalBox.GetBox().m_vPosition = vPosition;
    ResizeCube();
    GetFace()->OnMatrixChange();
}

void CObb3dObjectImpl::SetLocalOrientation(const OrvexMatrix3x3& mOrientation)
{
    m_LocalBox.GetBox().m_mOrientation = mOrientation;
    // The cube's size does not depend on the turn, but its centre does when the corners are not
    // symmetric about the position.
    ResizeCube();
    GetFace()->OnMatrixChange();
}

void CObb3dObjectImpl::SetExtents(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    m_LocalBox.GetBox().m_vMin = vMin;
    m_LocalBox.GetBox().m_vMax = vMax;
    m_GlobalBox.GetBox().m_vMin = vMin;
    m_GlobalBox.GetBox().m_vMax = vMax;
    ResizeCube();
    OnMatrixChange();
}

void CObb3dObjectImpl::OnMatrixChange()
{
    m_abValid[0] = false;
    m_abValid[1] = false;
}

bool CObb3dObjectImpl::CheckLevel(int iLevel) const
{
    if (iLevel >= 0 && iLevel < kLevelCount)
        return true;
    ORVEX_REPORT("CObb3dObjectImpl::GetBoundingVolumes", "No level %d: the box has levels 0 and 1", iLevel);
    return false;
}

CBoundingVolumeSet* CObb3dObjectImpl::GetGlobalBoundingVolumes(int iLevel)
{
    if (!CheckLevel(iLevel))
        return nullptr;
    if (!m_abValid[iLevel])
        (this->*m_apUpdate[iLevel])();
    return &m_aGlobalSets[iLevel];
}

CBoundingVolumeSet* CObb3dObjectImpl::GetLocalBoundingVolumes(int iLevel)
{
    if (!CheckLevel(iLevel))
        return nullptr;
    // Local volumes are never stale: the setters rewrite them at once.
    return &m_aLocalSets[iLevel];
}

// The cube around the box's world centre: the object's position plus the box's centre turned
// with the object.
void CObb3dObjectImpl::UpdateCube()
{
    const CCollisionalObject3dImpl* pObject = GetBase();
    const OrvexVector3f vCentre = pObject->GetPosition() + GetLocalCentre().Transform(pObject->GetOrientation());
    // The enclosing cube is centred on zero, so moving it to the world centre is enough; the cube
    // itself is never turned.
    m_GlobalCube.GetBox().m_vMin = vCentre + m_EnclosingCube.m_vMin;
    m_GlobalCube.GetBox().m_vMax = vCentre + m_EnclosingCube.m_vMax;
    m_abValid[0] = true;
}

void CObb3dObjectImpl::UpdateBox()
{
    const CCollisionalObject3dImpl* pObject = GetBase();
    const OrvexObb3d& local = m_LocalBox.GetBox();
    OrvexObb3d& global = m_GlobalBox.GetBox();
    // The box's own turn applies first, then the object's; swapping the factors would give another
    // orientation.
    global.m_mOrientation = pObject->GetOrientation() * local.m_mOrientation;
    global.m_vPosition = pObject->GetPosition() + local.m_vPosition.Transform(pObject->GetOrientation());
    m_abValid[1] = true;
}
