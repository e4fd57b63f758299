#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"

#include "OrvexEngine/Implementation/Engine/OrvexApplicationImpl.h"
#include "OrvexEngine/Implementation/Objects/ObjectsFrameImpl.h"
#include "OrvexEngine/Implementation/Objects/WorldImpl.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
void ClearEditorContainersOfThePlugin() { GetOrvexEnginePlugin()->ClearEditorContainers(); }
} // namespace

void OrvexEnginePlugin_cl::OnInitEnginePlugin()
{
    CObjectsFrameImpl::Register();
    CWorldImpl::SetEditorContainersClearer(&ClearEditorContainersOfThePlugin);
    OrvexRunLog("engine-layer plug-in: entities, cameras and the camera manager registered with the frame");
}

void OrvexEnginePlugin_cl::OnDeInitEnginePlugin()
{
    CWorldImpl::SetEditorContainersClearer(nullptr);
    CObjectsFrameImpl::Unregister();
}

OrvexEnginePlugin_cl* GetOrvexEnginePlugin()
{
    // Never destroyed: the engine may de-initialise its plug-ins while the process ends.
    static OrvexEnginePlugin_cl* s_pPlugin = new OrvexEnginePlugin_cl;
    return s_pPlugin;
}

void RegisterOrvexEnginePlugin() { COrvexApplicationImpl::SetEngineLayerPlugin(GetOrvexEnginePlugin()); }
