// The 2D renderer: one draw list per screen index 0 to 4 (the screen viewports of the render
// manager, Managers/RenderManager/RenderManager.h), each an OrvexPriorityQueue of the visible
// 2D drawables (Managers/RenderManager/Drawable2D.h) that name that screen. Once per normal
// frame, after the 3D views and before the overlays, Render draws every screen viewport from
// the last index down to 0, and within a screen from the highest priority value to the lowest,
// so a lower value is drawn on top and, among equal priorities, the newest drawable.
//
// The 2D lock guards the lists: registering, unregistering, re-sorting by priority and the
// drawing loop take it, so drawables may be made and changed on any thread, but Draw runs
// with it held. Owned by the render manager; drawables must not outlive it.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

class CDrawable2D;
class CRenderManager;
class IVRender2DInterface;

class CRenderer
{
public:
    // Screens with a draw list: the whole window and up to four players' views.
    static constexpr int SCREEN_LIST_COUNT = 5;

    explicit CRenderer(CRenderManager& renderManager);
    // Frees the lists; a drawable still registered is taken out of them first, so that it
    // keeps no pointer to them (it is not destroyed).
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Inserts the drawable into the list of each of its screens 0 to 4 (others are skipped).
    void AddDrawable(CDrawable2D* pDrawable);
    // Takes it out of the list of each of its screens 0 to 4.
    void RemoveDrawable(CDrawable2D* pDrawable);
    // Draws the lists of every screen viewport, last first; the render manager's current screen
    // index is the screen drawn meanwhile and is restored afterwards.
    void Render();

    // The screens a new drawable is put on: {0}.
    const CVectorSimple<int>& GetDefaultScreens() const { return m_vDefaultScreens; }
    // The draw list of a screen 0 to 4 (lowest priority first); the index is not checked.
    const OrvexPriorityQueue& GetList(int iScreen) const { return *m_apLists[iScreen]; }

    // The renderer of the engine object's render manager, or null while there is none.
    static CRenderer* GetEngineRenderer();
    // The 2D interface of the screen being drawn, null outside Render: sprites and texts draw
    // through it and draw nothing while it is null.
    static IVRender2DInterface* GetCurrent2DInterface();
    // The 2D lock (re-entrant), process-wide.
    static CRITICAL_SECTION& Get2DLock();

private:
    CRenderManager& m_RenderManager;
    OrvexPriorityQueue* m_apLists[SCREEN_LIST_COUNT]; // owned
    CVectorSimple<int> m_vDefaultScreens{5, 1.5f};
};
