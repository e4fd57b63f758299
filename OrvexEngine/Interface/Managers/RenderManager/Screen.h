// A drawing target of the engine layer: its extent in 2D reference units and the engine-layer
// camera it shows (null when none). The render manager builds one CMainScreen per screen of
// the engine's screens descriptor and owns it.
#pragma once

class CCamera;

class CScreen
{
public:
    CScreen(float fWidth, float fHeight) : m_fWidth(fWidth), m_fHeight(fHeight) {}
    virtual ~CScreen() = default;
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    CCamera* GetCamera() const { return m_pCamera; }
    void SetCamera(CCamera* pCamera) { m_pCamera = pCamera; }

private:
    CCamera* m_pCamera = nullptr; // not owned
    float m_fWidth;               // reference units
    float m_fHeight;              // reference units
};

// The screen drawn through the 3D engine's main render context.
class CMainScreen : public CScreen
{
public:
    CMainScreen(float fWidth, float fHeight) : CScreen(fWidth, fHeight) {}
};
