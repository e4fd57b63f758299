/*
 * Passes the scene manager's two requests on to the 3D engine through one shared, stateless
 * object.
 */
#include "OrvexEngine/Implementation/Managers/SceneManager/SceneManagerEngineServicesImpl.h"

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "Platform/Vision/Resources/VisResource.h"

CSceneManagerEngineServicesImpl& CSceneManagerEngineServicesImpl::Get()
{
    static CSceneManagerEngineServicesImpl s_Services;
    return s_Services;
}

void CSceneManagerEngineServicesImpl::RefreshVisibilityCollectors()
{
    // With no interface registered the request is dropped without a report.
    if (CVisionApplication_XPW::IObjectsFrameInterface* pObjects = CVisionApplication_XPW::GetObjectsFrame())
        pObjects->RefreshVisibilityCollectors();
}

int CSceneManagerEngineServicesImpl::PurgeUnusedResources()
{
    int iPurged = 0;
    VisResourceSystem_cl& resources = Vision::ResourceSystem;
    // Each manager is asked once, in index order, and an empty slot is passed over; the sum covers
    // all of them.
    for (int i = 0; i < resources.GetResourceManagerCount(); ++i)
        if (VisResourceManager_cl* pManager = resources.GetResourceManagerByIndex(i))
            iPurged += pManager->PurgeUnusedResources();
    return iPurged;
}
