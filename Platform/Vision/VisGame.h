// The engine's game world as the frame drives it: the frame counter and the update phases
// that run entities (message queue, think functions, update loop, ...), each recorded in the
// frame record; and the making of entities by class name and the loading of their models.
// Main thread only.
#pragma once

#include "Platform/Vision/VisMath.h"

#include <atomic>
#include <cstdint>

class VDynamicMesh;
class VisBaseEntity_cl;

class VisGame_cl
{
public:
    // Starts a new frame: frame counter + 1.
    void IncFrameCounter();
    // Frames counted since InitEngine.
    unsigned int GetFrameCounter() const;

    // A new entity of the class (registered with the type manager, "VisBaseEntity_cl" or a
    // class derived from it) at the position, showing the model file when one is given.
    // Null, with a warning, for an unknown class or one that is not an entity; a model that
    // cannot be loaded leaves the entity without one. The entity comes without references:
    // its holder takes one (the last release deletes it). szVariables is accepted and unused.
    VisBaseEntity_cl* CreateEntity(const char* szClassName, const VisVector_cl& vPosition,
                                   const char* szModelFile = nullptr, const char* szVariables = nullptr);
    // The first entity alive whose key is szKey (compared exactly), or null; null or "" finds
    // nothing.
    VisBaseEntity_cl* SearchEntity(const char* szKey) const;
    // The dynamic mesh of that model file (Platform/Vision/Resources/VisModelFile.h), loaded on
    // first use and then shared; with bUnique a mesh of its own, shared with nobody. Null when
    // it cannot be loaded: reported as a warning naming the file and its fault
    // (VisGetLastResourceError) when bReport is set.
    VDynamicMesh* LoadDynamicMesh(const char* szFileName, bool bReport, bool bUnique = false);

    void ProcessMessageQueue();
    void FreeRemovedEntities();
    void RunPreThinkFunction(float fTimeDelta);
    void RunThinkFunction(float fTimeDelta);
    void HandleAllLightSources(float fTimeDelta);
    void RunUpdateLoop();
    void ResetUpdatedEntitiesList();
    void HandleAllNodeTransitions();
    void UpdatePreRenderStatus();
    void UpdateProfiling();

    // Draws the box as a wireframe for this frame only, in the colour (0xAARRGGBB) and line
    // width (pixels): debugging aids of the program (tree nodes, collision volumes). Goes into
    // the frame record.
    void DrawBoundingBox(const VisBoundingBox_cl& box, uint32_t uColour, float fLineWidth = 1.0f);
    // Writes the text centred on a point of the world for this frame only, in the colour
    // (0xAARRGGBB); a debugging aid like the box. Goes into the frame record.
    void DrawMessage3D(const char* szText, const VisVector_cl& vPosition, uint32_t uColour = 0xFFFFFFFFu);

    // The application's physics module, when there is one, steps and hands back its results.
    void RunPhysics(float fTimeDelta);
    void FetchPhysicsResults();

private:
    friend class VisionTestAccess;
    friend class VisionApp_cl;

    std::atomic<unsigned int> m_uFrameCounter{0};
};

namespace Vision
{
extern VisGame_cl Game;
}
