// The IO manager: holds the curtain that covers the screen during a storage error. Update runs
// on the main thread, SecondaryUpdate on the engine's secondary thread; the curtain is changed
// under the manager's lock, so the secondary thread never updates a curtain being deleted.
// Owned by the engine object.
#pragma once

#include "Platform/Win32/CriticalSection.h"

#include <cstdint>

class COverlayCurtain;

class CIOManager
{
public:
    CIOManager();
    virtual ~CIOManager();
    CIOManager(const CIOManager&) = delete;
    CIOManager& operator=(const CIOManager&) = delete;

    // Nothing to do on this platform.
    void Update(float fDt);
    // Updates the current error curtain when there is one.
    void SecondaryUpdate(float fDt);
    // The current error curtain, or null.
    COverlayCurtain* GetCurrentCurtain() const;
    // Initialises the new curtain (owned from now on), hides it at once and makes it current;
    // the previous one, which should be hidden, is de-initialised and deleted.
    void ChangeIOErrorCurtain(COverlayCurtain* pCurtain);

    // The storage error screens by kind (4 the storage is corrupt, 5 an unknown storage error):
    // so far the kind shown is recorded (and logged); there is no screen of its own yet.
    void ShowErrorScreen(int32_t iKind);
    // The kind last shown, -1 for none.
    int32_t GetShownErrorScreen() const { return m_iShownErrorScreen; }

private:
    mutable CRITICAL_SECTION m_Lock;
    COverlayCurtain* m_pCurrentCurtain = nullptr; // owned
    int32_t m_iShownErrorScreen = -1;
};
