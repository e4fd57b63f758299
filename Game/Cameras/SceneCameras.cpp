/*
 * Moves four kinds of scene camera along paths or relative to objects. InitFromScene turns the
 * stored names into pointers and, for the two cameras tied to an object's frame, measures their
 * offset, so it has to run while the camera still stands where the scene put it. Each Update
 * returns early when a pointer is missing; otherwise it sets the position, normally turns the
 * camera through SceneCameraLookAt, and then runs the base update. The path cameras also feed a
 * CSceneCameraShowing: Start on activation, Note after each move, Finish on deactivation.
 */
#include "Game/Cameras/SceneCameras.h"

#include "Game/Cameras/CameraGeometry.h"
#include "Game/Objects/Collisional/TwoWayPath3D.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// A wrapper over the scene's path of that name; none when the scene has no such path.
std::unique_ptr<CTwoWayPath3D> SceneCameraPath(IObjectAccess* pObjects, const OrvexString& sName, int32_t iReverse)
{
    CPath3D* pPath = pObjects && !sName.IsEmpty() ? pObjects->GetPath(sName.AsChar()) : nullptr;
    return pPath ? std::unique_ptr<CTwoWayPath3D>(new CTwoWayPath3D(pPath, iReverse)) : nullptr;
}

CInteractiveObject* SceneCameraObject(IObjectAccess* pObjects, const OrvexString& sName)
{
    return pObjects && !sName.IsEmpty() ? pObjects->GetInteractiveObject(sName.AsChar()) : nullptr;
}

// Where along the path the camera is: elapsed / travel time, the end for a time of 0 or less.
float SceneCameraParameter(float fElapsed, float fTravelTime)
{
    return fTravelTime > 0.0f ? std::min(fElapsed / fTravelTime, 1.0f) : 1.0f;
}
} // namespace

void SceneCameraLookAt(CEntity3D& camera, const OrvexVector3f& vFrom, const OrvexVector3f& vAt, const OrvexVector3f& vUp)
{
    const OrvexVector3f d = CameraGeometry::Normalise(vAt - vFrom);
    // The second cross product makes a true up axis at right angles to the view and the side:
    // looking along x with z up gives side y, then up z. vUp must not run along the view
    // direction, which would leave no side axis.
    const OrvexVector3f vSide = CameraGeometry::Normalise(vUp.Cross(d));
    camera.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(d, vSide, d.Cross(vSide)));
}

// ---- CSceneCameraShowing

void CSceneCameraShowing::Start()
{
    if (m_bOn)
        return;
    m_bOn = true;
    // The start place is left for the first Note, because only an update moves the camera; a
    // showing without one logs nothing.
    m_bStarted = false;
}

void CSceneCameraShowing::Note(const OrvexVector3f& vPosition, float fDt)
{
    if (!m_bOn)
        return;
    if (!m_bStarted)
    {
        m_bStarted = true;
        m_vFrom = vPosition;
        m_fTime = 0.0f;
    }
    m_fTime += fDt;
}

void CSceneCameraShowing::Finish(const OrvexString& sCamera, const OrvexString& sPath, const OrvexVector3f& vPosition)
{
    if (m_bOn && m_bStarted)
        OrvexRunLog("scene camera %s: travelled %s from (%.0f, %.0f, %.0f) to (%.0f, %.0f, %.0f) in %.1f s", sCamera.AsChar(),
                    sPath.AsChar(), m_vFrom.x, m_vFrom.y, m_vFrom.z, vPosition.x, vPosition.y, vPosition.z, m_fTime);
    m_bOn = false;
}

// ---- CLookAtEntityCamera

CLookAtEntityCamera::CLookAtEntityCamera() = default;
// Defined here because the header only declares CTwoWayPath3D, and unique_ptr needs the full type
// to delete it.
CLookAtEntityCamera::~CLookAtEntityCamera() = default;

void CLookAtEntityCamera::SetNames(const char* szPath, const char* szTarget, float fParameter, int32_t iReverse)
{
    m_sPathName = szPath ? szPath : "";
    m_sTargetName = szTarget ? szTarget : "";
    m_fParameter = fParameter;
    m_iReverse = iReverse;
}

void CLookAtEntityCamera::InitFromScene(IObjectAccess* pObjects)
{
    m_pPath = SceneCameraPath(pObjects, m_sPathName, m_iReverse);
    m_pWatched = SceneCameraObject(pObjects, m_sTargetName);
}

void CLookAtEntityCamera::Activate()
{
    CBaseCamera::Activate();
    m_Showing.Start();
}

void CLookAtEntityCamera::Deactivate()
{
    CBaseCamera::Deactivate();
    m_Showing.Finish(GetName(), m_sPathName, GetGlobalPosition());
}

void CLookAtEntityCamera::Update(float fDt)
{
    if (!m_pWatched || !m_pPath)
        return;
    // The step is added only while short of the end. On a closed path the whole travel time is
    // then taken off, which keeps the overshoot: with a travel time of 10, elapsed 10.02 becomes
    // 0.02. An open path holds at the end, and a travel time of 0 or less holds elapsed at 0.
    if (m_fElapsed < m_fParameter)
        m_fElapsed += fDt;
    else if (m_pPath->GetPath() && m_pPath->GetPath()->IsClosed() && m_fParameter > 0.0f)
        m_fElapsed -= m_fParameter;
    else
        m_fElapsed = std::max(m_fParameter, 0.0f);
    const OrvexVector3f vPosition = m_pPath->GetPointAt(SceneCameraParameter(m_fElapsed, m_fParameter));
    SetGlobalPosition(vPosition);
    SceneCameraLookAt(*this, vPosition, m_pWatched->GetGlobalPosition(), OrvexVector3f(0.0f, 0.0f, 1.0f));
    CBaseCamera::Update(fDt);
    m_Showing.Note(GetGlobalPosition(), fDt);
}

// ---- CLookAtPathCamera

CLookAtPathCamera::CLookAtPathCamera() = default;
CLookAtPathCamera::~CLookAtPathCamera() = default;

void CLookAtPathCamera::SetNames(const char* szPath, const char* szLookAtPath, float fParameter, int32_t iReverse)
{
    m_sPathName = szPath ? szPath : "";
    m_sLookAtPathName = szLookAtPath ? szLookAtPath : "";
    m_fParameter = fParameter;
    m_iReverse = iReverse;
}

void CLookAtPathCamera::InitFromScene(IObjectAccess* pObjects)
{
    m_pPath = SceneCameraPath(pObjects, m_sPathName, m_iReverse);
    m_pLookAtPath = SceneCameraPath(pObjects, m_sLookAtPathName, m_iReverse);
    // The wrappers are separate objects even for one path, so the paths inside them are compared.
    m_uSamePath = m_pPath && m_pLookAtPath && m_pPath->GetPath() == m_pLookAtPath->GetPath() ? 1 : 0;
}

void CLookAtPathCamera::Activate()
{
    CBaseCamera::Activate();
    m_Showing.Start();
}

void CLookAtPathCamera::Deactivate()
{
    CBaseCamera::Deactivate();
    m_Showing.Finish(GetName(), m_sPathName, GetGlobalPosition());
}

void CLookAtPathCamera::Update(float fDt)
{
    if (!m_pPath || !m_pLookAtPath)
        return;
    if (m_fParameter > m_fElapsed)
        m_fElapsed += fDt;
    else
        m_fElapsed = std::max(m_fParameter, 0.0f);
    const float t = SceneCameraParameter(m_fElapsed, m_fParameter);
    const OrvexVector3f vPosition = m_pPath->GetPointAt(t);
    SetGlobalPosition(vPosition);
    // On one shared path the camera looks 0.05 of the path ahead, since looking at the same t
    // would aim at its own position.
    const float u = m_uSamePath ? std::min(t + 0.05f, 1.0f) : t;
    const OrvexVector3f vAt = m_pLookAtPath->GetPointAt(u);
    const OrvexVector3f d = vAt - vPosition;
    const bool bTooClose = std::fabs(d.x + d.y + d.z) < 1.1920929e-7f;
    // The cap at 1 shrinks the lead near the end: at t 0.97 it is 0.03 and the camera still turns,
    // at 0.99 it is 0.01 and the last orientation is kept.
    const bool bLastStretch = m_uSamePath && u - t < 0.02f;
    if (!bTooClose && !bLastStretch)
        SceneCameraLookAt(*this, vPosition, vAt, OrvexVector3f(0.0f, 0.0f, 1.0f));
    CBaseCamera::Update(fDt);
    m_Showing.Note(GetGlobalPosition(), fDt);
}

// ---- CAttachToEntityCamera

void CAttachToEntityCamera::SetEntityName(const char* szName, uint8_t /*uUnused*/, int32_t /*iUnused*/)
{
    m_sEntityName = szName ? szName : "";
}

void CAttachToEntityCamera::InitFromScene(IObjectAccess* pObjects)
{
    m_pFollowed = SceneCameraObject(pObjects, m_sEntityName);
    if (!m_pFollowed)
        return;
    m_vOffset = GetGlobalPosition() - m_pFollowed->GetGlobalPosition();
    // The transpose of a rotation is its inverse; Update multiplies by it to get the turn made
    // since this moment.
    m_mStart = m_pFollowed->GetGlobalOrientationMatrix().GetTransposed();
}

void CAttachToEntityCamera::Update(float fDt)
{
    if (!m_pFollowed)
        return;
    // Right after InitFromScene this is no turn and the offset is unchanged. Once the object has
    // turned so that x goes to y, an offset of (10, 0, 0) becomes (0, 10, 0).
    const OrvexMatrix3x3 m = m_pFollowed->GetGlobalOrientationMatrix() * m_mStart;
    const OrvexVector3f vPosition = m_pFollowed->GetGlobalPosition() + m_vOffset.Transform(m);
    SetGlobalPosition(vPosition);
    SceneCameraLookAt(*this, vPosition, m_pFollowed->GetGlobalPosition(), m_pFollowed->GetGlobalUpDirection());
    CBaseCamera::Update(fDt);
}

// ---- CActivatedOnTargetCamera

void CActivatedOnTargetCamera::SetTargetName(const char* szName, uint8_t /*uUnused*/, int32_t /*iUnused*/)
{
    m_sTargetName = szName ? szName : "";
}

void CActivatedOnTargetCamera::InitFromScene(IObjectAccess* pObjects)
{
    m_pObject = SceneCameraObject(pObjects, m_sTargetName);
    if (!m_pObject)
        return;
    m_vOffset = GetGlobalPosition() - m_pObject->GetGlobalPosition();
    m_mStart = m_pObject->GetGlobalOrientationMatrix().GetTransposed();
}

void CActivatedOnTargetCamera::Activate()
{
    if (!m_pObject)
        return;
    // Worked out once per activation: Update puts the camera back at this place and only turns it.
    // Before the first Activate it is (0, 0, 0).
    m_vPlacement = m_pObject->GetGlobalPosition() + m_vOffset.Transform(m_pObject->GetGlobalOrientationMatrix() * m_mStart);
    OrvexRunLog("scene camera %s: switched on at (%.0f, %.0f, %.0f), watching %s", GetName().AsChar(), m_vPlacement.x,
                m_vPlacement.y, m_vPlacement.z, m_sTargetName.AsChar());
}

void CActivatedOnTargetCamera::Update(float fDt)
{
    if (!m_pObject)
        return;
    SetGlobalPosition(m_vPlacement);
    SceneCameraLookAt(*this, m_vPlacement, m_pObject->GetGlobalPosition(), OrvexVector3f(0.0f, 0.0f, 1.0f));
    CBaseCamera::Update(fDt);
}
