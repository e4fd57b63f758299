// The stall of a player's plane: the control the flying manager makes beside the virtual
// steering control, with its stall event (one handler: the flying manager's, bound when the
// control is made). Nothing asks for it as the running control, so until a stall is flown it
// moves the plane as the simulation scheme's model does. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerPseudophysicsPlaneControl.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

// The phases of a stall.
enum EStallState : int32_t
{
    ESS_ENTRY = 0,
    ESS_FALLING_AWAY = 1,
    ESS_RECOVERY = 2,
    ESS_OUT = 3,
};

class CPlayerStallPlaneControl : public CPlayerPseudophysicsPlaneControl
{
public:
    explicit CPlayerStallPlaneControl(CBasePlane* pPlane) : CPlayerPseudophysicsPlaneControl(pPlane) {}

    // Fired with the phase the stall reaches; ESS_OUT hands the plane back to its model.
    TFunctorSingleOneArg<EStallState>& GetStallEvent() { return m_StallEvent; }

private:
    TFunctorSingleOneArg<EStallState> m_StallEvent;
};
