// The base of every curtain: a full-screen overlay that covers the screen while scenes change.
// Curtains animate on the engine's secondary thread; the state is read from the main thread.
#pragma once

#include <atomic>
#include <cstdint>

class COverlayCurtain
{
public:
    enum ECurtainState : int32_t
    {
        CURTAIN_HIDDEN = 1,
        CURTAIN_FADING_OUT = 2,
        CURTAIN_COVERING = 3,
        CURTAIN_FADING_IN = 4,
    };

    COverlayCurtain() = default;
    virtual ~COverlayCurtain() = default;
    COverlayCurtain(const COverlayCurtain&) = delete;
    COverlayCurtain& operator=(const COverlayCurtain&) = delete;

    // The state (0 until Init and HideImmediately).
    virtual int32_t GetState() const { return m_iState.load(); }
    virtual void Init() = 0;  // creates the curtain's drawables
    virtual void DeInit() = 0;  // destroys them
    virtual void Update(float fDt) = 0;  // advances the fade
    virtual void FadeIn() = 0;  // starts covering
    virtual void FadeOut() = 0;  // starts uncovering
    virtual void HideImmediately() = 0;
    virtual void ShowImmediately() = 0;
    virtual void DoNothing() {}

protected:
    std::atomic<int32_t> m_iState{0};
};
