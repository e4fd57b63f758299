// The 3D engine's mouse cursor, Vision::Mouse: the pointer's position in pixels of the
// window's client area, (0, 0) at the top-left corner. The buttons are controls of the
// mouse device (VInputDeviceManagerPC::GetMouse). The wheel counts whole notches (positive
// away from the user) as they come, until the frame takes them. Fed by a backend or test
// access; read on any thread.
#pragma once

#include <atomic>

class VisMouse_cl
{
public:
    constexpr VisMouse_cl() = default;
    VisMouse_cl(const VisMouse_cl&) = delete;
    VisMouse_cl& operator=(const VisMouse_cl&) = delete;

    float GetX() const { return m_fX.load(std::memory_order_relaxed); }  // pixels from the left edge
    float GetY() const { return m_fY.load(std::memory_order_relaxed); }  // pixels from the top edge

    void SetPosition(float fX, float fY)
    {
        m_fX.store(fX, std::memory_order_relaxed);
        m_fY.store(fY, std::memory_order_relaxed);
    }

    // Notches turned since the last take.
    void AddWheelMovement(int iNotches) { m_iWheel.fetch_add(iNotches, std::memory_order_relaxed); }
    // The wheel's movement since the last take; the count starts again from 0.
    int TakeWheelMovement() { return m_iWheel.exchange(0, std::memory_order_relaxed); }

private:
    std::atomic<float> m_fX{0.0f};
    std::atomic<float> m_fY{0.0f};
    std::atomic<int> m_iWheel{0};
};

namespace Vision
{
extern VisMouse_cl Mouse;
}
