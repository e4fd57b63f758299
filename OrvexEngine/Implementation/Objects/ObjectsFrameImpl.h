// The engine layer's 3D objects as the frame draws them: the camera of each viewport is read
// through CCameraImpl and the active entities are synced through CEntity3DImpl. Registered with
// the frame once, by the engine layer's plug-in when the engine layer starts
// (OrvexEngine/EnginePlugin/OrvexEnginePlugin.h). Main thread only.
#pragma once

#include "OrvexEngine/Implementation/Engine/VisionApplication.h"

class CObjectsFrameImpl : public CVisionApplication_XPW::IObjectsFrameInterface
{
public:
    bool ReadCameraView(const CCamera* pCamera, float& fFovX, float& fFovY, VisVector_cl& vPosition,
                        VisMatrix3x3_cl& mRotation) override;
    std::string ReadViewLabel(const CCamera* pCamera) override;
    VisContextCamera_cl* GetEngineCamera(CCamera* pCamera) override;
    void SyncActiveEntities() override;
    void RefreshVisibilityCollectors() override;

    // Makes the frame draw the engine layer's 3D objects (Unregister: no longer).
    static void Register();
    static void Unregister();
    static bool IsRegistered();
};
