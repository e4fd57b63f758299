// The orders that lead a plane along a route. CFollowPathOrder_PP flies through the points of a
// scene path one after another at a wanted speed and finishes after the last one (the pilot's
// "FOLLOW_PATH"); CFollowPointOrder_PP keeps steering at an object's present position and never
// finishes (the pilot's keep-close leash). Both climb away from obstacles ahead: the path order
// only on its way to the first point, the point order all the time.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CAllAction_DoNothing;
class CDirectionSteerAction;
class CEntity3D;
class CPath3D;
class CSteerAction_SetSoftDirection_PP;

// An order along a path: the path, the wanted speed, the squared distance at which a point counts
// as reached and the index of the first point.
class CFollowPathOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(CPath3D* pPath, float fSpeed, float fSquaredReachRadius, int32_t iStartIndex) = 0;
    // The index of the point the order heads for.
    virtual int32_t GetIndex() const = 0;
};

class CFollowPathOrder_PP : public CFollowPathOrder
{
public:
    // Near enough to a point to steer straight at it instead of easing towards it (squared).
    static constexpr float NEAR_SQUARED_DISTANCE = 250000.0f;
    static constexpr float CLIMB_HEIGHT = 1000.0f;
    // The do-nothing action's time once the path is over, s.
    static constexpr float IDLE_TIME = 10.0f;
    // Points reached that each order says in the run log; further ones are counted only.
    static constexpr int32_t MAX_LOGGED_POINTS = 20;

    CFollowPathOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // A path without points has nothing to fly: the order is finished at once (reported).
    void Init(CPath3D* pPath, float fSpeed, float fSquaredReachRadius, int32_t iStartIndex) override;
    int32_t GetIndex() const override { return m_iIndex; }
    // The target becomes the point of the index in world terms; an index outside the path keeps
    // the target it had. Beyond the first point the level flag tells whether the target moved.
    void SetPoint(int32_t iIndex);

    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    // Releases the guns.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // 1 once past the last point.
    int32_t GetState() override { return m_bFinished ? STATE_FINISHED : STATE_RUNNING; }

    const OrvexVector3f& GetTargetPoint() const { return m_vTarget; }
    float GetSquaredReachRadius() const { return m_fSquaredReach; }
    float GetSpeed() const { return m_fSpeed; }
    float GetObstacle() const { return m_fObstacle; }
    bool IsLevelling() const { return m_bLevel; }
    bool IsAvoiding() const { return m_bAvoiding; }
    bool IsFresh() const { return m_bFresh; }
    // Tests: the last obstacle measure, as a probe would have left it.
    void SetObstacle(float fObstacle) { m_fObstacle = fObstacle; }

protected:
    // The climb away from an obstacle on the way to point 0, or none.
    CAction* SelectClimb(int32_t iLastResult);
    // Moves on to the next point once the present one is reached; true when the path is over.
    bool AdvancePoint();
    // The steering towards the present point (the bombers' path order steers its own way).
    virtual CAction* SelectTowardsPoint(int32_t iLastResult);

    CPath3D* m_pPath = nullptr; // not owned
    float m_fSquaredReach = 0.0f;
    int32_t m_iIndex = 0;
    OrvexVector3f m_vTarget;
    bool m_bFresh = false;
    bool m_bLevel = false;
    float m_fSpeed = 0.0f;
    float m_fObstacle = 0.0f;
    bool m_bFinished = false;
    bool m_bObstacleAhead = false;
    bool m_bAvoiding = false;
    float m_fLookAhead = 2.0f;
    CAllAction_DoNothing* m_pIdle; // the set's
    SOrderPlaneRecord m_Record;
    CSteerAction_SetSoftDirection_PP* m_pSoftDirection; // the set's
    int32_t m_iLoggedPoints = 0;
};

// The path order of the bombers: the same points, climbs and speeds, but it steers straight at
// each point (level) or, at a point repeated, eases towards it without levelling; it never keeps
// an action past a selection.
class CBomberFollowPathOrder_PP : public CFollowPathOrder_PP
{
public:
    CBomberFollowPathOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

protected:
    CAction* SelectTowardsPoint(int32_t iLastResult) override;

private:
    CDirectionSteerAction* m_pDirection; // the set's
};

// An order that stays with an object at a speed.
class CFollowPointOrder : public CBaseOrder
{
public:
    using CBaseOrder::CBaseOrder;
    virtual void Init(CEntity3D* pObject, float fSpeed, bool bLevel) = 0;
};

class CFollowPointOrder_PP : public CFollowPointOrder
{
public:
    CFollowPointOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    void Init(CEntity3D* pObject, float fSpeed, bool bLevel) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectButtonAction(int32_t iLastResult) override;
    // Never finishes: the pilot replaces it.
    int32_t GetState() override { return STATE_RUNNING; }

    CEntity3D* GetObject() const { return m_pObject; }
    float GetSpeed() const { return m_fSpeed; }
    float GetObstacle() const { return m_fObstacle; }
    bool IsAvoiding() const { return m_bAvoiding; }

private:
    CEntity3D* m_pObject = nullptr; // not owned
    bool m_bFresh = false;
    bool m_bLevel = false;
    float m_fSpeed = 0.0f;
    float m_fObstacle = 0.0f;
    bool m_bObstacleAhead = false;
    bool m_bAvoiding = false;
    float m_fLookAhead = 2.0f;
    SOrderPlaneRecord m_Record;
    CSteerAction_SetSoftDirection_PP* m_pSoftDirection; // the set's
};

// The throttle both route orders share: faster towards an obstacle being climbed away from,
// otherwise the wanted speed (held for 100 s once the plane flies exactly at it).
CAction* SelectRouteThrottle(CActionSet& set, CAction* pCurrent, const CBasePlane& plane, int32_t iLastResult,
                             float fSpeed, float fObstacle, float fMinSpeed);
