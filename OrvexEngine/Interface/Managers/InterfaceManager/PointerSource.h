// What the interface manager asks of a pointer (a mouse, a pad steering a cursor): where the
// pointer is, whether it is active, and what each of its buttons did this frame. The interface
// manager holds up to four sources, one per pointer index; the engine layer's own sources over
// the input devices are in InterfaceManager/DevicePointerSource.h.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"

class IPointerSource
{
public:
    virtual ~IPointerSource() = default;
    // The pointer's position in 2D reference units of the whole window (origin at its centre,
    // y up) for that pointer index.
    virtual void GetPointerPosition(int iPointer, OrvexVector2f& vPosition) = 0;
    // An inactive source ends the interface manager's update for this frame.
    virtual bool IsActive() = 0;
    // The event kind of that button (0 to 7) this frame: 0 nothing, 1 pressed, 2 held,
    // 3 released, 4 activated (CClickable::EButtonEvent). Asked once per button per frame.
    virtual int GetButtonEvent(int* piButton) = 0;
};
