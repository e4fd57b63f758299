// The events a local player publishes that the achievements listen to, and their records: a
// kill of an object of another side (with the player's plane and the bullet, null when the kill
// came from no bullet), another plane destroyed by colliding with the player's plane, and the
// plane the player flies changing. The player object (CPlayer) fires them; achievements
// subscribe while they are started. Main thread.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CBasePlane;
class CInteractiveObject;
class IBullet;

struct SPlayerKillInfo
{
    int32_t m_iPlayer = 0;
    CBasePlane* m_pPlane = nullptr;            // the player's plane; null when the player has none
    CInteractiveObject* m_pVictim = nullptr;
    IBullet* m_pBullet = nullptr;              // null: not by a bullet
    // The kill camera started on the victim: the kill counts now, while it still flies, and the
    // camera brings it down.
    bool m_bKillCameraVictim = false;
};

struct SPlayerPlaneChangeInfo
{
    CBasePlane* m_pNewPlane = nullptr;         // null: the player let go of its plane
    CBasePlane* m_pPreviousPlane = nullptr;    // null: it had none
};

class CPlayerEvents
{
public:
    virtual ~CPlayerEvents() = default;
    // The plane the player flies; null when none.
    virtual CBasePlane* GetPlane() const = 0;

    TFunctorArrayOneArg<const SPlayerKillInfo&>& GetKillEvent() { return m_KillEvent; }
    TFunctorArrayOneArg<CInteractiveObject*>& GetCollisionKillEvent() { return m_CollisionKillEvent; }
    TFunctorArrayOneArg<const SPlayerPlaneChangeInfo&>& GetPlaneChangeEvent() { return m_PlaneChangeEvent; }

private:
    TFunctorArrayOneArg<const SPlayerKillInfo&> m_KillEvent{5};
    TFunctorArrayOneArg<CInteractiveObject*> m_CollisionKillEvent{5};
    TFunctorArrayOneArg<const SPlayerPlaneChangeInfo&> m_PlaneChangeEvent{5};
};
