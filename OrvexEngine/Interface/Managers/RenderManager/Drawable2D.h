// The base of everything the engine layer draws in 2D over the 3D views: sprites, texts, Flash
// movies, HUD markers. A drawable has a priority (COrvexPrioritable: a lower value is drawn
// later, on top) and a list of screen indices (0 the whole window, 1 to 4 the players' views,
// Managers/RenderManager/RenderManager.h). A drawable is registered with the 2D renderer
// (Managers/RenderManager/Renderer.h) while it is visible: constructing one makes it visible,
// on screen 0, at priority 0, and the renderer draws it every frame from then on.
//
// Registration takes the 2D lock; changes of the screen list unregister and register again, so
// the drawable becomes the newest of its priority. Draw runs under the 2D lock and must not
// register or unregister drawables.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class OrvexString;

class IDrawable
{
public:
    virtual ~IDrawable() = default;
    // Draws into the screen being rendered; the 2D renderer passes 0.
    virtual void Draw(int iUnused) = 0;
};

class CDrawable2D : public IDrawable, public COrvexPrioritable
{
public:
    // Visible on the renderer's default screens ({0}) at priority 0, registered.
    CDrawable2D();
    // Unregisters a visible drawable.
    ~CDrawable2D() override;

    void Draw(int iUnused) override = 0;
    // Registers (true) or unregisters (false) the drawable when the flag changes.
    virtual void SetVisible(bool bVisible);
    // Adds the screen index unless the list has it already.
    virtual void AddScreen(int iScreen);
    // Removes the index (the last one takes its place) when the list has it.
    virtual void RemoveScreen(int iScreen);
    // The list becomes a copy of the given one.
    virtual void SetScreens(const CVectorSimple<int>& vScreens);
    // The list becomes {iScreen}.
    virtual void SetScreen(int iScreen);
    // One line describing the drawable, for diagnostics.
    virtual void GetDebugName(OrvexString& sName) const = 0;

    bool IsVisible() const { return m_bVisible; }
    const CVectorSimple<int>& GetScreens() const { return m_vScreens; }

private:
    void Register();
    void Unregister();

    bool m_bVisible = true;
    CVectorSimple<int> m_vScreens{5, 1.5f};
};
