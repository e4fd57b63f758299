// The render manager's implementation over the 3D engine: the size of the window, the 2D
// passes the 2D renderer draws each screen viewport in, the projection of world points through
// the current renderer node, the shadow settings, and the split-screen rendering of the two-
// and four-player layouts. CRenderManager is the face
// (OrvexEngine/Interface/Managers/RenderManager/RenderManager.h); it owns this. Main thread only.
//
// Split-screen rendering: each player's view is drawn by its own renderer node (node i for the
// player of screen viewport i + 1) into its own render target "<NodeiRT>" of that viewport's
// pixel size, and the main render context's render loop (CSplit2ScreenRenderLoop or
// CSplit4ScreenRenderLoop, OrvexEngine/Implementation/Managers/RenderManager/
// SplitScreenRenderLoop.h) puts the pictures into the viewports. Node 0 is the engine's forward
// rendering system made outside the render manager; nodes 1 to 3 are made here, each with a
// copy of node 0's post-processing.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CRenderManager;
class IVRender2DInterface;
class IVRendererNode;
class VTextureObject;
struct SScreenViewport;

class CRenderManagerImpl
{
public:
    explicit CRenderManagerImpl(CRenderManager* pFace) : m_pFace(pFace) {}
    CRenderManagerImpl(const CRenderManagerImpl&) = delete;
    CRenderManagerImpl& operator=(const CRenderManagerImpl&) = delete;

    // pixels; both 0 while the 3D engine's video is not initialised
    void GetWindowSize(int32_t& iWidth, int32_t& iHeight) const;

    // Sets the viewport of the engine's current render context (the main one when none is
    // current) to the screen viewport's rectangle, truncated to whole pixels, and begins the
    // engine's overlay pass over it; returns the pass's 2D interface.
    IVRender2DInterface* BeginScreen2D(const SScreenViewport& viewport);
    // Names the drawable whose draws follow on the screen's 2D interface, for the 3D engine's
    // frame record: its priority (nothing without an interface).
    static void NameScreen2DDrawable(IVRender2DInterface* p2D, int32_t iPriority);
    void EndScreen2D();

    // Projects the world point with the reference render context of the engine's current
    // renderer node into pixels of the back buffer: done, no current node, or a point the
    // camera cannot project (on its plane); the pixels are set only when done.
    enum EProjection
    {
        PROJECTION_DONE,
        PROJECTION_NO_NODE,
        PROJECTION_FAILED
    };
    EProjection ProjectWithCurrentNode(const OrvexVector3f& vPoint, float& fPixelX, float& fPixelY) const;

    // Builds the split-screen rendering of the face's layout (after every rebuild of the
    // viewports): renderer nodes 1 to 3 cleared; node 0 drawing into the main render context
    // again; then, for layouts 1 and 2, node 0 into "<Node0RT>" and node 1 into "<Node1RT>"
    // composed by a CSplit2ScreenRenderLoop on the main render context, for layout 3 nodes 0
    // to 3 composed by a CSplit4ScreenRenderLoop. The viewport-ready event is fired with each
    // node's index once that node is set up (with 0 alone for layout 0 and without node 0;
    // never for layouts 4 and 5). Without node 0 the main render context's loop is cleared;
    // a node 0 that is not a forward rendering system leaves everything as it is. At the end
    // the 3D objects take the visibility collectors of nodes 0 and 1 again.
    void SetUpSplitRendering();
    // Gives the node copies of node 0's tone-mapping, glow and depth-of-field post-processors
    // (their variables and active state), in node 0's order; other kinds are not copied.
    // Nothing when node 0 or the node is not a forward rendering system.
    void CopyPostProcessors(IVRendererNode* pTargetNode);

    // Shadows: off for static geometry and entities, casting and receiving, and the engine's
    // shadow option off. Done when the screens are made.
    void DisableShadows();
    // The direction of the fake shadows (x, y, z, w).
    void SetFakeShadowDirection(float fX, float fY, float fZ, float fW);
    // Gives the engine a fake-shadow colour of all-zero channels; the colour passed is not
    // used.
    void SetFakeShadowColor(const OrvexColorRGBAf& color);
    // DisableShadows.
    void ResetShadows() { DisableShadows(); }
    // Node 0's forward rendering system set up again as it was made (its render loop the
    // engine's own); then the viewport-ready event is fired with 0, so that the program's
    // loop is installed again. Without node 0 only the event is fired; a node 0 that is not a
    // forward rendering system is left as it is.
    void ResetMainViewRenderer();

    CRenderManager* GetFace() const { return m_pFace; }

private:
    // Node 0 draws into a new context with render target 0 of screen viewport 1's size, which
    // becomes its final target; false (reported) when that target cannot be made.
    bool SetUpFirstNode(IVRendererNode* pNode0, float fNear, float fFar);
    // A new forward rendering system in slot iNode, drawing into render target iNode of screen
    // viewport iNode + 1's size through a new context with a new camera; false (reported)
    // when that target cannot be made.
    bool SetUpPlayerNode(int iNode, float fNear, float fFar);
    // Render target iNode ("<NodeiRT>"): node 0's render-target configuration with the pixel
    // size of screen viewport iNode + 1. Null (reported) without that viewport or for a size
    // the engine refuses.
    VTextureObject* CreateNodeTarget(int iNode);

    CRenderManager* m_pFace;
};
