// The flying state's manager of flight models: the AI model, the player's models of the
// steering schemes, the bounce after a ground contact and the stall. For now the shell the
// plane control manager makes for a flying plane: it runs no model yet (the plane keeps its
// place) and holds the stall event the plane control manager relays. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControlManager.h"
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

class CFlyingControlManager : public CBasePlaneControlManager<4>
{
public:
    explicit CFlyingControlManager(CBasePlane* pPlane) : CBasePlaneControlManager<4>(pPlane) {}

    // One handler: the plane control manager's relay.
    TFunctorSingleOneArg<EStallState>& GetStallEvent() { return m_StallEvent; }
    // After a teleport: the player's model starts afresh.
    virtual void ResetPlayerControl() {}
    // After the steering settings change: the model of the scheme runs.
    virtual void SelectControlByMode() {}

protected:
    TFunctorSingleOneArg<EStallState> m_StallEvent;
};
