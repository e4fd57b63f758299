// The base of the mission's vehicles (ground vehicles, train carriages, ships, air vehicles).
// Only what the vehicles' models ask of it is here so far: its control extension, which keeps
// the vehicle's speed. The vehicles' set-up, their other extensions and their detail switch
// come with them.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/ObjectWithControl.h"

class CBaseVehicle : public CInteractiveObject, public TObjectWithControl<CInteractiveObject, IObjectControl>
{
public:
    CBaseVehicle() : TObjectWithControl<CInteractiveObject, IObjectControl>(this) {}
    void Update(float fDeltaTime) override { CInteractiveObject::Update(fDeltaTime); }
};
