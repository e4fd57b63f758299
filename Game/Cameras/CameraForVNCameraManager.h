// What a camera manager needs of whatever it shows, a leaf camera or another manager: start
// it, stop it, ask whether it runs, step it once a frame and tell it whose screen it serves.
// Managers nest through it: a manager shows either one of its cameras or a sub-manager.
// Main thread only.
#pragma once

#include <cstdint>

class ICameraForVNCameraManager
{
public:
    virtual ~ICameraForVNCameraManager() = default;
    // It becomes the shown one.
    virtual void Activate() = 0;
    // It stops being shown.
    virtual void Deactivate() = 0;
    virtual bool IsActive() const = 0;
    // One frame, dt in seconds.
    virtual void Update(float fDt) = 0;
    // The player (and that player's screen) it serves.
    virtual void SetPlayerIndex(int32_t iIndex) = 0;
};
