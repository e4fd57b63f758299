// The plane control of the falling (a plane going down after a lethal hit) state. For now it
// holds the plane where it is. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CFallingPlaneControl : public CStillPlaneControl
{
public:
    using CStillPlaneControl::CStillPlaneControl;
};
