// A control that takes pointer events from the start: the base of the button widgets
// (check box, image and text buttons).
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"

class CBaseButton : public CControl
{
public:
    // Enabled, unlike a plain control.
    CBaseButton(float fWidth, float fHeight);
};
