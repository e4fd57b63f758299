// Process-wide frame flags shared by the main loop, the engine frame, the idle frame, the
// secondary update and the scene manager. They are read and written from the main and the
// secondary thread without a lock, so each one is an atomic.
#pragma once

#include <atomic>

struct SOrvexFrameFlags
{
    // A normal 3D frame is being rendered by the 3D-engine application.
    std::atomic<bool> m_bFrameInProgress{false};
    // 3D rendering is switched off (the engine's SetRenderingEnabled(false)).
    std::atomic<bool> m_bRenderingDisabled{false};
    // Set by the scene manager's first scene change; until then every frame is black.
    std::atomic<bool> m_bRenderingAllowed{false};
    // The idle frame is drawing the paused image.
    std::atomic<bool> m_bPausedFrameInProgress{false};
    // A paused frame was drawn since the last normal frame.
    std::atomic<bool> m_bPausedFrameDrawn{false};
    // Set while the engine layer runs inside a host without the engine-layer application
    // (the scene editor); the application's Run clears it before the plug-ins initialise.
    std::atomic<bool> m_bStandAlone{true};
};

// The one set of flags of the process.
SOrvexFrameFlags& GetOrvexFrameFlags();
