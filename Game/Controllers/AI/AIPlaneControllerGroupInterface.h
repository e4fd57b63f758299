// The group controller's view of an AI pilot: the orders a group order hands its members and
// what it reads of them. CAIPlaneController implements it; each operation forwards to the pilot's
// operation of the same meaning (the queue argument, where the pilot's has one, false).
#pragma once

#include "Game/Objects/Buildings/Airport/Airport.h"

#include <cstdint>

class COrder;
class CEntity3D;
class CInteractiveObject;
class CPath3D;
class ICockpit;

class IAIController_GroupInterface
{
public:
    virtual ~IAIController_GroupInterface() = default;
    virtual bool IsFollowingGroupOrders() const = 0;
    virtual void SetCurrentOrderAsSecondary() = 0;
    virtual void OrderAttack(ICockpit* pTarget) = 0;
    virtual void OrderKamikaze(ICockpit* pTarget) = 0;
    virtual void OrderEscort(CInteractiveObject* pObject, float x, float y, float z, float w) = 0;
    virtual void OrderFollow(CInteractiveObject* pObject, float x, float y, float z, float w) = 0;
    // The follow-path order given the path, or none.
    virtual COrder* OrderFollowPath(CPath3D* pPath, float a, float b, int32_t c) = 0;
    virtual void OrderFlyTo(float x, float y, float z, float w, float fSpeed) = 0;
    virtual void OrderGroundAttack(CInteractiveObject* pObject) = 0;
    virtual void OrderGroundKamikaze(CInteractiveObject* pObject) = 0;
    virtual void OrderTakeOff(IAirport* pAirport, IAirport::IRunway* pRunway, IAirport::IRunwayBoundry* pBoundary) = 0;
    virtual void OrderLand(IAirport* pAirport) = 0;
    virtual void OrderKeepAlive(const float afCentre[4], const float afHalfSizes[4]) = 0;
    virtual void OrderKeepClose(CInteractiveObject* pObject) = 0;
    virtual void OrderBombingRun(CInteractiveObject* pTarget, bool bFlyMode, float a, float b) = 0;
};

class IAIPlaneControllerGroupInterface : public IAIController_GroupInterface
{
public:
    virtual void SetFormationSlot(int32_t iSlot) = 0;
    virtual int32_t GetFormationSlot() const = 0;
    virtual int32_t GetOrderType() const = 0;
    // The type with the overlay bit of the running mode or'ed in (FORCE_PATH, else AVOID, else
    // EVADE).
    virtual int32_t GetOrderTypeBits() const = 0;
    virtual ICockpit* GetCockpit() const = 0;
};
