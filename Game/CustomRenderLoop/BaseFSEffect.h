// A full-screen effect the game's render loop can draw over a view after its lens flares
// (CCustomRenderLoop_Xbox360_PS3_Win32::SetFullScreenEffect). The loop owns the effect it is
// given. The PC game sets none; the effects of the other platform's loop (a corner fade, a
// bloom) are not made here. Main thread only.
#pragma once

class IBaseFSEffect
{
public:
    virtual ~IBaseFSEffect() = default;
    // Called once when the loop takes the effect.
    virtual void Init() = 0;
    // Draws the effect over the current render context.
    virtual void Draw() = 0;
    // Fades the effect: a negative value lowers its amount by that much a second, any other
    // sets it.
    virtual void Fade(float fValue) = 0;
    // Sets the effect's amount at once (0 to 1).
    virtual void SetAmount(float fAmount) = 0;
};
