// The spinning icon in the top-right corner that tells the player the profile is being
// written. The profile storage starts it before a save and stops it after; a thread of its
// own shows and turns the icon: for at least 1 s, and for at least 3 s once the save has
// lasted 1 s, so that a short save is still seen. One display thread at a time; Start while
// the icon spins only renews the request.
//
// Start and Stop come from the saving thread, the display thread changes the icon while the
// main thread draws it: the flags are atomic, the start decision and the display thread's
// decision to end are taken under the same lock, and the destructor ends the display thread
// and waits for it before anything it uses goes.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Useful/Thread.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>

class CTexture;

class CStorageAccessIndicator : public CThread
{
public:
    // The icon and turning speed the profile storage uses.
    static constexpr const char* PROFILE_ICON = "Orvex/smiglo01.dds";
    static constexpr float PROFILE_SPEED = 3.1415f; // rad/s
    // The icon is drawn over everything but the saving indicator's own icons.
    static constexpr int ICON_PRIORITY = 99999;
    // A 640-pixel-wide video mode drawn with the wide overlay reference size stretches the
    // picture; the icon is widened by this to stay round.
    static constexpr float NARROW_MODE_STRETCH = 1.3318334f;
    // ms: how long the icon shows at least, and at least once the save has lasted the first.
    static constexpr uint64_t SHORT_DISPLAY_MS = 1000;
    static constexpr uint64_t LONG_DISPLAY_MS = 3000;
    // ms between two turns of the icon
    static constexpr unsigned int STEP_MS = 5;

    // ms of a steady clock
    using CClock = uint64_t (*)();

    // Loads the icon (owned) and places it, hidden, near the top-right corner. The display
    // times are measured with the clock (null: the process's steady clock).
    CStorageAccessIndicator(const char* szTexturePath, float fRotationSpeed, CClock pClock = nullptr);
    // Ends the display thread at once and waits for it; then the icon and its texture go.
    ~CStorageAccessIndicator() override;

    // A save begins: the icon shows (a display thread starts unless one runs).
    void Start() override;
    // The save has ended; the display thread ends once the icon has shown long enough.
    void Stop() { m_bActive.store(false); }
    // Per-frame hook (main thread): the display thread turns the icon, so the frame is only
    // counted.
    void Update(float fDt)
    {
        (void)fDt;
        ++m_iFramesUpdated;
    }
    int32_t GetFramesUpdated() const { return m_iFramesUpdated; }

    bool IsActive() const { return m_bActive.load(); }
    // Whether a display thread is showing the icon.
    bool IsDisplaying() const { return m_bRunning.load(); }
    const COverlaySprite2D& GetIcon() const { return m_Icon; }

protected:
    // The display thread.
    void Run() override;

private:
    CClock m_pClock;
    CRITICAL_SECTION m_LockA; // serialises the starts
    std::atomic<bool> m_bActive{false};
    std::atomic<bool> m_bRunning{false};
    CRITICAL_SECTION m_LockB; // the display thread's tests and the start decision
    std::atomic<bool> m_bClosing{false};
    float m_fRotationSpeed; // rad/s
    int32_t m_iFramesUpdated = 0; // main thread
    CTexture* m_pTexture = nullptr; // owned
    COverlaySprite2D m_Icon;
};
