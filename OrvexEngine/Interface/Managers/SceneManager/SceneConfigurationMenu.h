// The developer's scene configuration menu as the scene manager sees it: while it is open the
// current scene gets no per-frame update. Nothing in the program creates one; its pages,
// texts and input belong to the debug screens.
#pragma once

class CSceneConfigurationMenu
{
public:
    CSceneConfigurationMenu() = default;
    virtual ~CSceneConfigurationMenu() = default;
    CSceneConfigurationMenu(const CSceneConfigurationMenu&) = delete;
    CSceneConfigurationMenu& operator=(const CSceneConfigurationMenu&) = delete;

    // Closed at construction.
    void SetOpen(bool bOpen) { m_bOpen = bOpen; }
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen = false;
};
