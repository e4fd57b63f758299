/*
 * Names the order types and runs one step of an order's three control channels. Each channel pairs
 * a running action with a select method of the concrete order: UpdateActions picks the channels by
 * mask, and UpdateChannel runs the action or asks the select for one. Actions and last results
 * stay in the order between steps, so a channel carries on where it stopped.
 */
#include "Game/Controllers/AI/Orders_PP/Order.h"

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/Controller.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"

const char* GetPlaneOrderTypeName(int32_t iType)
{
    // The value is matched whole, not bit by bit: ATTACK with EVADE on top is 0x82 and falls to
    // the default.
    switch (iType)
    {
    case EPOT_KEEP_ALIVE: return "KEEP_ALIVE";
    case EPOT_ATTACK: return "ATTACK";
    case EPOT_KILL: return "KILL";
    case EPOT_FOLLOW: return "FOLLOW";
    case EPOT_FLYTO: return "FLYTO";
    case EPOT_KEEP_CLOSE: return "KEEP_CLOSE";
    case EPOT_GROUNDATTACK: return "GROUNDATTACK";
    case EPOT_EVADE: return "EVADE";
    case EPOT_LAND: return "LAND";
    case EPOT_TAKEOFF: return "TAKEOFF";
    case EPOT_BOMBING_RUN: return "BOMBING_RUN";
    case EPOT_KAMIKAZE: return "KAMIKAZE";
    case EPOT_GROUND_KAMIKAZE: return "GROUND_KAMIKAZE";
    case EPOT_FOLLOW_PATH: return "FOLLOW_PATH";
    case EPOT_GROUND_KILL: return "GROUND_KILL";
    case EPOT_AVOID: return "AVOID";
    case EPOT_FLYING_ATTACK: return "FLYING_ATTACK";
    case EPOT_ROUND_ATTACK: return "ROUND_ATTACK";
    case EPOT_RACE_FLY_TO: return "RACE_FLY_TO";
    case EPOT_ACE_ATTACK: return "ACE_ATTACK";
    case EPOT_FORCE_PATH: return "FORCE_PATH";
    case EPOT_IMMELMANN: return "IMMELMANN";
    default: return "UNKNOWN";
    }
}

// The cockpit must not be null, because its plane is read here; derived constructors already use
// m_pPlane in their initialisers.
CBaseOrder::CBaseOrder(ICockpit* pCockpit, CActionSet* pActionSet)
    : COrder(pCockpit), m_pActionSet(pActionSet), m_pPlane(pCockpit->GetPlane())
{
}

void CBaseOrder::UpdateActions(float fDeltaTime, int32_t iChannelMask)
{
    UpdateChannel(fDeltaTime, (iChannelMask & CPlaneController::CONTROL_BUTTONS) != 0, m_pButtonAction,
                  m_iLastButtonResult, &COrder::SelectButtonAction);
    UpdateChannel(fDeltaTime, (iChannelMask & CPlaneController::CONTROL_THROTTLE) != 0, m_pThrottleAction,
                  m_iLastThrottleResult, &COrder::SelectThrottleAction);
    // Steer comes last, so what a steer select measures reaches the throttle select only in a
    // later step.
    UpdateChannel(fDeltaTime, (iChannelMask & CPlaneController::CONTROL_STEERING) != 0, m_pSteerAction,
                  m_iLastSteerResult, &COrder::SelectSteerAction);
}

void CBaseOrder::UpdateChannel(float fDeltaTime, bool bInMask, CAction*& pAction, int32_t& iLastResult,
                               SelectFunction select)
{
    // The select still runs here and may change the order's state; only its answer is dropped, and
    // the last result stays.
    if (!bInMask)
    {
        (this->*select)(SELECT_OUTSIDE_MASK);
        return;
    }
    if (!pAction)
    {
        pAction = (this->*select)(SELECT_AGAIN);
        return;
    }
    iLastResult = pAction->ExecuteTimed(fDeltaTime);
    if (iLastResult != CAction::RESULT_RUNNING)
        pAction = (this->*select)(iLastResult);
}
