// The plane control of the taking-off (the run and the lift-off) state. For now it holds the
// plane where it is. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CTakingOffControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;
};
