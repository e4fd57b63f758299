/*
 * Keeps a camera's field of view and reaches the 3D engine's context camera through the entity
 * implementation of the same face. CreateContextCamera makes that engine object and hands it to
 * the entity, and the Euler-angles calls look it up again each time through GetContextCamera, so
 * no second pointer to it is kept here. ReadCameraView copies the field of view and the world pose
 * out for a renderer node.
 */
#include "OrvexEngine/Implementation/Objects/CameraImpl.h"

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"

#include <string>

// Stops the build when the class outgrows the storage reserved for it, so a new field may call for
// a larger kSize.
static_assert(sizeof(CCameraImpl) <= TFaceStorage<CCameraImpl>::kSize, "CCameraImpl does not fit its face");

namespace
{
void ReportNotImplemented(const char* szMethod, int iLine)
{
    // The string made by to_string lives until the whole call has returned, so its c_str() stays
    // valid throughout.
    OrvexReport(__FILE__, szMethod, iLine, "Not implemented yet - file: %s, line %s\n", __FILE__, std::to_string(iLine).c_str());
}
} // namespace

CCameraImpl::CCameraImpl(CCamera* pFace, CEntity3DImpl* pEntityImpl)
    : TImplementation<CCamera, CEntity3DImpl>(pFace, pEntityImpl), m_vFieldOfView(0.0f, 0.0f)
{
}

bool CCameraImpl::ReadCameraView(const CCamera* pCamera, float& fFovX, float& fFovY, VisVector_cl& vPosition,
                                 VisMatrix3x3_cl& mRotation)
{
    // The outputs keep their old values here, so a caller must test the result before using them.
    if (!pCamera)
        return false;
    const OrvexVector2f& vFieldOfView = pCamera->GetFieldOfView();
    fFovX = vFieldOfView.x;
    fFovY = vFieldOfView.y;
    const OrvexVector3f& vWorld = pCamera->GetGlobalPosition();
    vPosition = VisVector_cl(vWorld.x, vWorld.y, vWorld.z);
    const OrvexMatrix3x3& mWorld = pCamera->GetGlobalOrientationMatrix();
    // Copies the nine elements in storage order without transposing, so both matrix types must
    // keep the same layout.
    for (int i = 0; i < 9; ++i)
        mRotation.m_f[i] = mWorld.m_f[i];
    return true;
}

VisContextCamera_cl* CCameraImpl::GetContextCamera(const CCamera* pCamera)
{
    // Every camera face makes its entity's engine object a context camera.
    return pCamera ? dynamic_cast<VisContextCamera_cl*>(pCamera->GetCameraImpl()->GetBase()->GetEngineObject()) : nullptr;
}

void CCameraImpl::SetUseEulerAngles(const CCamera* pCamera, bool bUse)
{
    // A camera without a context camera is passed over without a report.
    if (VisContextCamera_cl* pContextCamera = GetContextCamera(pCamera))
        pContextCamera->SetUseEulerAngles(bUse);
}

bool CCameraImpl::GetUseEulerAngles(const CCamera* pCamera)
{
    const VisContextCamera_cl* pContextCamera = GetContextCamera(pCamera);
    return pContextCamera && pContextCamera->GetUseEulerAngles();
}

const OrvexMatrix4x4& CCameraImpl::GetProjectionMatrix() const
{
    ReportNotImplemented("CCameraImpl::GetProjectionMatrix", __LINE__);
    return m_mMatrix;
}

const OrvexMatrix4x4& CCameraImpl::GetViewMatrix() const
{
    ReportNotImplemented("CCameraImpl::GetViewMatrix", __LINE__);
    return m_mMatrix;
}

const OrvexMatrix4x4& CCameraImpl::GetInvViewMatrix() const
{
    ReportNotImplemented("CCameraImpl::GetInvViewMatrix", __LINE__);
    return m_mMatrix;
}

void CCameraImpl::CreateContextCamera()
{
    // The entity takes the counted reference; the camera is deleted when the entity lets go.
    GetBase()->InitWithEngineObject(new VisContextCamera_cl());
    // Replaces a field of view set earlier, so a caller's own value has to be set after this call.
    m_vFieldOfView.Set(kDefaultHorizontalFieldOfView, 0.0f);
}

void CCameraImpl::ShowMirrorsForFrames(int iFrames)
{
    VisMirrorManager_cl::SetMirrorsVisibleNextFrame(iFrames);
}
