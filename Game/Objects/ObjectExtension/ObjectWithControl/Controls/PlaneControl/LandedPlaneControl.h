// The plane control of the landed (rolling and standing on the ground) state. For now it holds
// the plane where it is. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CLandedPlaneControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;
};
