// The 3D-engine application of the game: each frame it updates the 3D engine with the engine
// object's time step, then renders the render contexts by priority, each renderer node with
// the engine-layer camera of its screen viewport, the 2D layers and the overlays. Until the
// first scene change every frame is black; while rendering is off or a paused frame is being
// drawn it runs the engine's idle frame instead. Main thread only.
#pragma once

#include "Platform/Vision/VisionApp.h"

#include <string>

class CCamera;
class IVRendererNode;
class VisContextCamera_cl;
class VisMatrix3x3_cl;
class VisVector_cl;

class CVisionApplication_XPW : public VisionApp_cl
{
public:
    // What the frame needs of the engine layer's 3D objects (entities and cameras live in a
    // library above this one). The engine layer's plug-in registers them once, at start-up.
    class IObjectsFrameInterface
    {
    public:
        virtual ~IObjectsFrameInterface() = default;
        // What a renderer node needs of an engine-layer camera: its field of view (radians,
        // horizontal and vertical), its world position and rotation. False: nothing to copy.
        virtual bool ReadCameraView(const CCamera* pCamera, float& fFovX, float& fFovY, VisVector_cl& vPosition,
                                    VisMatrix3x3_cl& mRotation) = 0;
        // What the camera shows, by name, for the frame record (CCamera::GetViewLabel); empty
        // for nothing named.
        virtual std::string ReadViewLabel(const CCamera* pCamera)
        {
            (void)pCamera;
            return std::string();
        }
        // The 3D engine's camera object of an engine-layer camera, which a render context
        // looks from; null for no camera.
        virtual VisContextCamera_cl* GetEngineCamera(CCamera* pCamera)
        {
            (void)pCamera;
            return nullptr;
        }
        // Pushes the world transform of every active engine-layer entity whose transform
        // changed into its 3D-engine object.
        virtual void SyncActiveEntities() = 0;
        // Stores the visibility collectors the 3D objects' was-visible test reads; the scene
        // manager asks once per frame, the render manager after it rebuilt the
        // split-screen nodes.
        virtual void RefreshVisibilityCollectors() {}
    };

    explicit CVisionApplication_XPW(const char* szAppName);
    ~CVisionApplication_XPW() override;

    // Deletes the object through its virtual destructor.
    void DeleteThis() override { delete this; }
    // The frame's update phases with the engine object's time step.
    void UpdateFrame() override;
    // Forwards to the engine.
    void OnLoadWorldStatus(int iStatus, float fPercentage) override;
    // The engine's InitEngine, then no physics module.
    bool InitEngine(VisAppConfig_cl* pConfig) override;
    // UpdateFrame and the frame's rendering; true while the engine does not want to quit.
    bool RunFrame() override;

    // The 3D objects the frame draws (not owned; null: no camera is copied and no entity
    // synced, as before any object library is there).
    static void SetObjectsFrame(IObjectsFrameInterface* pObjects);
    static IObjectsFrameInterface* GetObjectsFrame();

    // Render contexts below this priority are drawn before the renderer nodes, the others after.
    static constexpr float LATE_CONTEXT_PRIORITY = 1000000.0f;
    // Radians to degrees as the frame converts camera angles.
    static constexpr float RADIANS_TO_DEGREES = 57.295776f;
    // The renderer nodes draw with a field of view narrower than the camera's by these factors.
    static constexpr float HORIZONTAL_FOV_FACTOR = 0.77f;
    static constexpr float VERTICAL_FOV_FACTOR = 0.83f;
    // Value written into the loading-progress status's step at construction.
    static constexpr float LOADING_PROGRESS_STEP = 0.01f;

private:
    // Draws the contexts of the container whose priority p satisfies fLow <= p < fHigh.
    void RenderContexts(float fLow, float fHigh);
    void CopyCameraToNode(int iScreenIndex, IVRendererNode* pNode);
};

// The application object the engine-layer application creates.
class CVisionApplication : public CVisionApplication_XPW
{
public:
    explicit CVisionApplication(const char* szAppName) : CVisionApplication_XPW(szAppName) {}
    ~CVisionApplication() override = default;
};
