/*
 * Gives an entity a 3D-engine camera and keeps it registered with the render manager while an
 * engine is there. Construction makes the implementation, then the context camera, and joins the
 * camera list last; destruction leaves the list before the implementation goes. The view,
 * projection and field of view calls are forwarded to the implementation. The list calls
 * UpdateFieldOfView, which derived cameras override.
 */
#include "OrvexEngine/Interface/Objects/Camera.h"

#include "OrvexEngine/Implementation/Objects/CameraImpl.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

namespace
{
// The render manager's camera list, or null while there is no engine (or no render manager).
// Looked up each time: a camera may outlive the engine it was built under.
CFunctorArray* GetCameraList()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRenderManager ? &pRenderManager->GetLayoutChangedEvent() : nullptr;
}
} // namespace

const char* const CCamera::kInterfaceSource = "OrvexEngine/Interface/Objects/Camera";

CCamera::CCamera() : CEntity3D(kInterfaceSource)
{
    TFace<CCameraImpl>::ConstructImplementation(this, GetEntity3DImpl());
    // The context camera exists before the camera joins the list, so an update call from the list
    // finds a complete implementation.
    GetCameraImpl()->CreateContextCamera();
    JoinCameraList();
}

CCamera::~CCamera()
{
    GetCameraImpl()->OnDestroy();
    // The list holds a pointer to this camera, so it must be taken out before the implementation
    // is destroyed.
    LeaveCameraList();
    TFace<CCameraImpl>::DestroyImplementation();
}

const OrvexMatrix4x4& CCamera::GetProjectionMatrix() const
{
    return GetCameraImpl()->GetProjectionMatrix();
}

const OrvexMatrix4x4& CCamera::GetViewMatrix() const
{
    return GetCameraImpl()->GetViewMatrix();
}

const OrvexMatrix4x4& CCamera::GetInvViewMatrix() const
{
    return GetCameraImpl()->GetInvViewMatrix();
}

int32_t CCamera::GetProjectionType() const
{
    return GetCameraImpl()->GetProjectionType();
}

void CCamera::SetPerspective(float fFieldOfView, float fAspect, float fNear, float fFar)
{
    GetCameraImpl()->SetPerspective(fFieldOfView, fAspect, fNear, fFar);
}

void CCamera::SetOrthographic(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar)
{
    GetCameraImpl()->SetOrthographic(fLeft, fRight, fBottom, fTop, fNear, fFar);
}

void CCamera::SetFieldOfView(const OrvexVector2f& vFieldOfView)
{
    GetCameraImpl()->SetFieldOfView(vFieldOfView);
}

void CCamera::SetFieldOfView(float fX, float fY)
{
    GetCameraImpl()->SetFieldOfView(fX, fY);
}

void CCamera::SetFrustum(float fLeft, float fRight, float fBottom, float fTop, float fNear, float fFar)
{
    GetCameraImpl()->SetFrustum(fLeft, fRight, fBottom, fTop, fNear, fFar);
}

float CCamera::GetFieldOfViewValue(int32_t iSelector) const
{
    return GetCameraImpl()->GetFieldOfViewValue(iSelector);
}

const OrvexVector2f& CCamera::GetFieldOfView() const
{
    return GetCameraImpl()->GetFieldOfView();
}

void CCamera::SetUseEulerAngles(bool bUse)
{
    // A static function of the implementation class that takes the camera itself, unlike the calls
    // above, which go through the implementation object.
    CCameraImpl::SetUseEulerAngles(this, bUse);
}

bool CCamera::GetUseEulerAngles() const
{
    return CCameraImpl::GetUseEulerAngles(this);
}

void CCamera::JoinCameraList()
{
    // Without an engine or a render manager nothing is added, and the camera does not join later,
    // since the constructor is the one caller. UpdateFieldOfView is virtual, so the call reaches a
    // derived camera's override.
    if (CFunctorArray* pCameraList = GetCameraList())
        pCameraList->Add(this, &CCamera::UpdateFieldOfView);
}

void CCamera::LeaveCameraList()
{
    // The same object and method pair as in JoinCameraList, so that the entry added there is the
    // one removed. Nothing is done once the engine is gone.
    if (CFunctorArray* pCameraList = GetCameraList())
        pCameraList->Remove(this, &CCamera::UpdateFieldOfView);
}
