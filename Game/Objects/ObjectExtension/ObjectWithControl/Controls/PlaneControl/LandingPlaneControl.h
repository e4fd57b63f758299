// The plane control of the landing (the touchdown on a runway or a carrier and the roll after it)
// state. For now it holds the plane where it is. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CLandingPlaneControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;
};
