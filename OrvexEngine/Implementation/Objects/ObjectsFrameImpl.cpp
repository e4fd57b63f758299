/*
 * Passes the frame's requests about cameras, active entities and visibility on to the classes that
 * carry them out. Register hands the application a pointer to the one static object here, and
 * requests arrive through it until Unregister.
 */
#include "OrvexEngine/Implementation/Objects/ObjectsFrameImpl.h"

#include "OrvexEngine/Implementation/Objects/CameraImpl.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"

namespace
{
// Has static storage, so the pointer given to the application stays valid between Register and
// Unregister.
CObjectsFrameImpl s_ObjectsFrame;
} // namespace

bool CObjectsFrameImpl::ReadCameraView(const CCamera* pCamera, float& fFovX, float& fFovY, VisVector_cl& vPosition,
                                       VisMatrix3x3_cl& mRotation)
{
    return CCameraImpl::ReadCameraView(pCamera, fFovX, fFovY, vPosition, mRotation);
}

std::string CObjectsFrameImpl::ReadViewLabel(const CCamera* pCamera)
{
    return pCamera ? pCamera->GetViewLabel() : std::string();
}

VisContextCamera_cl* CObjectsFrameImpl::GetEngineCamera(CCamera* pCamera)
{
    // A null camera is answered with null here and does not reach CCameraImpl.
    return pCamera ? CCameraImpl::GetContextCamera(pCamera) : nullptr;
}

void CObjectsFrameImpl::SyncActiveEntities() { CEntity3DImpl::SyncActiveEntities(); }

void CObjectsFrameImpl::RefreshVisibilityCollectors() { CObject3DImpl::RefreshVisibilityCollectors(); }

void CObjectsFrameImpl::Register() { CVisionApplication_XPW::SetObjectsFrame(&s_ObjectsFrame); }

void CObjectsFrameImpl::Unregister()
{
    // Takes out only this object; another one installed in the meantime stays.
    if (IsRegistered())
        CVisionApplication_XPW::SetObjectsFrame(nullptr);
}

bool CObjectsFrameImpl::IsRegistered() { return CVisionApplication_XPW::GetObjectsFrame() == &s_ObjectsFrame; }
