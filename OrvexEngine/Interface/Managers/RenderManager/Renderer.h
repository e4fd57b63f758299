// The render manager's 2D renderer: draws the engine layer's prioritised 2D drawables of every
// screen viewport, last viewport first, once per normal frame after the 3D scene. Owned by the
// render manager; main thread only.
#pragma once

class CRenderManager;

class CRenderer
{
public:
    explicit CRenderer(CRenderManager& renderManager) : m_RenderManager(renderManager) {}
    virtual ~CRenderer() = default;
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Draws the 2D lists of every screen viewport.
    void Render();

private:
    CRenderManager& m_RenderManager;
};
