// The plane control of the crashing (a plane sliding or sinking after it hit the ground or the
// water) state. For now it holds the plane where it is. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CCrashingPlaneControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;
};
