// The engine layer's pointer sources (InterfaceManager/PointerSource.h) over its input
// devices: CMousePointerSource follows the mouse's cursor and buttons, CGamePadPointerSource
// steers a pointer with a pad's left stick and takes two of its buttons as the pointer's first
// and second buttons. Attach one to the interface manager's pointer index with
// COrvexInterfaceManager::SetPointerSource; the devices are not owned and must outlive the
// source.
//
// Buttons: a press is reported as event 1 in the next frame, then 2 while the button stays
// down, and its release as event 3 (or the event chosen with SetReleaseEvent, such as 4 for a
// pad button that activates); a press and release between two frames give 1 and then the
// release in the following frame. The devices report on their polling thread (the main thread,
// or the secondary thread while the engine is paused), so the button states are kept under a
// lock.
#pragma once

#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "OrvexEngine/Interface/Input/StandardGamePad.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/PointerSource.h"

#include <mutex>

class CDevicePointerSource : public IPointerSource
{
public:
    static constexpr int BUTTON_COUNT = 8;

    CDevicePointerSource() = default;
    CDevicePointerSource(const CDevicePointerSource&) = delete;
    CDevicePointerSource& operator=(const CDevicePointerSource&) = delete;

    int GetButtonEvent(int* piButton) override;
    // The event kind reported for a release of that pointer button (3 unless changed).
    void SetReleaseEvent(int iButton, int iEvent);

protected:
    // A device button of the pointer went down or up (any thread).
    void OnButtonChanged(int iButton, bool bDown);

private:
    struct SButton
    {
        bool m_bDown = false;
        bool m_bPressPending = false;   // a press not reported yet
        bool m_bReleasePending = false; // a release not reported yet
        int m_iReleaseEvent = 3;
    };

    std::mutex m_Mutex;
    SButton m_aButtons[BUTTON_COUNT];
};

// The mouse as pointer: its cursor mapped onto the whole window's 2D reference units, its
// buttons 0 to 2 as pointer buttons 0 to 2. Active while it has a mouse.
class CMousePointerSource : public CDevicePointerSource
{
public:
    explicit CMousePointerSource(CMouseWin32* pMouse);
    ~CMousePointerSource() override;

    void GetPointerPosition(int iPointer, OrvexVector2f& vPosition) override;
    bool IsActive() override { return m_pMouse != nullptr; }

private:
    void OnMouse(const CMouseWin32::SMouseEventInfo& info);

    CMouseWin32* m_pMouse; // not owned
};

// A pad as pointer: the left stick moves the pointer at a speed in reference units per second
// (from the engine's function caller, every frame), within the whole window; two pad buttons
// are the pointer's first and second buttons. Active while it has a pad.
class CGamePadPointerSource : public CDevicePointerSource
{
public:
    // reference units per second at full stick deflection
    static constexpr float DEFAULT_SPEED = 600.0f;
    // Pad buttons of the standard pad (CStandardGamePad): A and B.
    static constexpr int DEFAULT_FIRST_BUTTON = 5;
    static constexpr int DEFAULT_SECOND_BUTTON = 7;

    explicit CGamePadPointerSource(CStandardGamePad* pPad, int iFirstButton = DEFAULT_FIRST_BUTTON,
                                   int iSecondButton = DEFAULT_SECOND_BUTTON);
    ~CGamePadPointerSource() override;

    void GetPointerPosition(int iPointer, OrvexVector2f& vPosition) override;
    bool IsActive() override { return m_pPad != nullptr; }

    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    // Puts the pointer there (reference units).
    void SetPosition(const OrvexVector2f& vPosition);
    // Moves the pointer by the stick for fDt seconds (the function caller calls it every frame).
    void Update(float fDt);

private:
    void OnPadButton(const CStandardGamePad::SPadButtonEventInfo& info);

    CStandardGamePad* m_pPad; // not owned
    int m_iFirstButton;
    int m_iSecondButton;
    float m_fSpeed = DEFAULT_SPEED;
    std::mutex m_PositionMutex;
    OrvexVector2f m_vPosition;
};
