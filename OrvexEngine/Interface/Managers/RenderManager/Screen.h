// A drawing target of the engine layer: its extent in 2D reference units, the engine-layer
// camera it shows (null when none) and its render context (which 3D-engine render context
// draws it; owned). The render manager builds one CMainScreen per screen of the engine's
// screens descriptor and owns it.
#pragma once

#include <memory>

class CCamera;
class CRenderContext;

class CScreen
{
public:
    CScreen(float fWidth, float fHeight);
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    CCamera* GetCamera() const { return m_pCamera; }
    void SetCamera(CCamera* pCamera) { m_pCamera = pCamera; }
    // The screen's render context (for a CMainScreen a CMainRenderContext).
    CRenderContext* GetRenderContext() const { return m_pRenderContext.get(); }

protected:
    std::unique_ptr<CRenderContext> m_pRenderContext;

private:
    CCamera* m_pCamera = nullptr; // not owned
    float m_fWidth;               // reference units
    float m_fHeight;              // reference units
};

// The screen drawn through the 3D engine's main render context.
class CMainScreen : public CScreen
{
public:
    CMainScreen(float fWidth, float fHeight);
};
