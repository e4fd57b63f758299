// The plane control of the crashed (the wreck) state. For now it holds the plane where it is.
// Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CCrashedPlaneControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;
};
