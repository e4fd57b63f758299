/*
 * Places two cameras through a pivot and its child: the pivot sits on the plane, the child holds
 * an offset and a facing in the pivot's frame, and its global placement drives the camera. The
 * fly-by camera moves its pivot only in ChoosePoint, so it stands still between jumps. The orbit
 * camera rebuilds its placement on each Update that has a plane to follow, and its Activate must
 * run first to set that plane and the unzoomed offset.
 */
#include "Game/Cameras/RandomPointInFrontOfPlaneCamera.h"

#include "Game/Cameras/CameraGeometry.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>

namespace
{
// +1 for an even draw of the generator, -1 for an odd one.
float FlyBySign()
{
    return (MsvcRand() % 2) == 0 ? 1.0f : -1.0f;
}
} // namespace

// ---- CRandomPointInFrontOfPlaneCamera

CRandomPointInFrontOfPlaneCamera::CRandomPointInFrontOfPlaneCamera()
{
    m_Pivot.AddChild(&m_Child);
}

CRandomPointInFrontOfPlaneCamera::~CRandomPointInFrontOfPlaneCamera()
{
    // m_Child is declared after m_Pivot and so is destroyed first; unlinking it here keeps the
    // pivot from holding a dead child.
    m_Pivot.RemoveChild(&m_Child);
}

void CRandomPointInFrontOfPlaneCamera::Activate()
{
    CBasePlaneCamera::Activate();
    m_fDistanceLeft = POINT_DISTANCE;
    if (m_pPlane)
    {
        SetGlobalPosition(m_pPlane->GetGlobalPosition());
        SetGlobalOrientation(m_pPlane->GetGlobalOrientationMatrix());
    }
}

void CRandomPointInFrontOfPlaneCamera::ChoosePoint()
{
    if (!m_pPlane)
        return;
    m_Pivot.SetGlobalPosition(m_pPlane->GetGlobalPosition());
    m_Pivot.SetGlobalOrientation(m_pPlane->GetGlobalOrientationMatrix());
    // Separate statements fix the order of the draws; within one expression it would be up to the
    // compiler.
    const float s1 = FlyBySign();
    const float u1 = RandomUnit();
    const float s2 = FlyBySign();
    const float u2 = RandomUnit();
    // Yaw is centred on PI so that the child faces back. With both amounts at 0, column 0 is (-1,
    // 0, 0), and times -150 it puts the child at (150, 0, 0) in the plane's frame, looking at the
    // plane.
    const float fYaw = CameraGeometry::PI + s1 * u1 * SPREAD;
    const float fPitch = s2 * u2 * SPREAD;
    const OrvexQuaternion q = OrvexQuaternion(0.0f, 0.0f, std::sin(fYaw / 2.0f), std::cos(fYaw / 2.0f)) *
                              OrvexQuaternion(0.0f, std::sin(fPitch / 2.0f), 0.0f, std::cos(fPitch / 2.0f));
    const OrvexMatrix3x3 m = q.GetRotationMatrix();
    m_Child.SetOrientation(m);
    m_Child.SetPosition(m.GetColumn(0) * -POINT_DISTANCE);
    SetGlobalPosition(m_Child.GetGlobalPosition());
    const OrvexVector3f f = m_Child.GetGlobalDirection();
    const OrvexVector3f vZ(0.0f, 0.0f, 1.0f);
    SetGlobalOrientation(OrvexMatrix3x3::FromColumns(f, vZ.Cross(f), vZ));
}

void CRandomPointInFrontOfPlaneCamera::Update(float fDt)
{
    CBasePlaneCamera::Update(fDt);
    if (m_pPlane)
    {
        m_fDistanceLeft -= m_pPlane->GetPlaneSpeed() * fDt;
        if (m_fDistanceLeft < 0.0f)
        {
            ChoosePoint();
            m_fDistanceLeft = POINT_DISTANCE;
        }
    }
    CBaseCamera::Update(fDt);
}

// ---- CRotateAroundPlaneCamera

CRotateAroundPlaneCamera::CRotateAroundPlaneCamera()
{
    m_Pivot.AddChild(&m_Child);
    PlaceChild();
}

CRotateAroundPlaneCamera::~CRotateAroundPlaneCamera()
{
    m_Pivot.RemoveChild(&m_Child);
}

void CRotateAroundPlaneCamera::PlaceChild()
{
    // The quaternion takes half angles, so 0.05 is a turn of 0.1 rad about y. The offset goes
    // through the same turn, so the child still faces the pivot.
    const OrvexQuaternion q(0.0f, -std::sin(0.05f), 0.0f, std::cos(0.05f));
    const OrvexMatrix3x3 r = q.GetRotationMatrix();
    m_Child.SetOrientation(r);
    m_Child.SetPosition(OrvexVector3f(-ORBIT_DISTANCE, 0.0f, 0.0f).Transform(r));
}

void CRotateAroundPlaneCamera::Activate()
{
    CBasePlaneCamera::Activate();
    m_pFollowed = m_pPlane;
    if (m_pPlane)
        m_Pivot.SetGlobalPosition(m_pPlane->GetGlobalPosition());
    m_Pivot.SetGlobalOrientation(OrvexMatrix3x3());
    // Update leaves the child's position zoomed, so it is put back before m_vOffset is read; after
    // a zoom of 2 the offset would otherwise start at a length of 100, not 50.
    PlaceChild();
    m_vOffset = m_Child.GetPosition();
    SetGlobalPosition(m_Child.GetGlobalPosition());
    SetGlobalOrientation(m_Child.GetGlobalOrientationMatrix());
    m_fZoom = 1.0f;
    m_fYaw = 0.0f;
    m_fPitch = 0.0f;
}

void CRotateAroundPlaneCamera::AddZoom(float fAmount)
{
    m_fZoom = std::min(std::max(m_fZoom + fAmount * 0.1f, MIN_ZOOM), MAX_ZOOM);
}

void CRotateAroundPlaneCamera::AddRotation(float fYaw, float fPitch)
{
    if (m_uInputLocked)
        return;
    m_fYaw += fYaw;
    m_fPitch += fPitch;
}

void CRotateAroundPlaneCamera::Update(float fDt)
{
    if (m_pFollowed)
    {
        m_Pivot.SetGlobalPosition(m_pFollowed->GetGlobalPosition());
        const OrvexQuaternion qYaw(0.0f, 0.0f, std::sin(m_fYaw / 2.0f), std::cos(m_fYaw / 2.0f));
        const OrvexQuaternion qPitch(0.0f, std::sin(m_fPitch / 2.0f), 0.0f, std::cos(m_fPitch / 2.0f));
        // Pitch acts first, then yaw about world z. The plane's own orientation is not used, so
        // the view does not roll with it.
        m_Pivot.SetGlobalOrientation(qYaw.GetRotationMatrix() * qPitch.GetRotationMatrix());
        m_Child.SetPosition(m_vOffset * m_fZoom);
        SetGlobalPosition(m_Child.GetGlobalPosition());
        SetGlobalOrientation(m_Child.GetGlobalOrientationMatrix());
    }
    CBaseCamera::Update(fDt);
}
