// The player HUD's interactive crosshair: the aiming mark a quick-play match may switch off.
// For now the shell its callers switch: it keeps whether it is shown; its drawing comes with
// the player's HUD. Main thread only.
#pragma once

class CInteractiveCrosshair
{
public:
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }

private:
    bool m_bActive = true;
};
