// Goals on positions: two objects, an object and a group, two groups, or an object and the
// players' planes coming closer than a distance; two objects moving apart to at least a
// distance; an object or a group member reaching the inside of a sphere around a point. The
// distance goals square their distance once (a negative distance counts as the same positive
// one) and measure with or without the third coordinate (the 3D flag); the position goals
// always use all three. Strictly closer for the distance and position goals, at or beyond for
// the leave-area goal. Each fires once. A goal whose object or group was not found, or whose
// object has been freed since, is deleted without a call-back at its next check. Main thread.
#pragma once

#include "Game/GoalManager/Goal.h"
#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class IInteractiveObjectsGroup;

// The square of a - b, without the third coordinate when b3D is false.
float GoalSquaredDistance(const OrvexVector3f& vA, const OrvexVector3f& vB, bool b3D);

// Both objects alive and closer than the distance.
class CDistanceGoal : public IGoal
{
public:
    CDistanceGoal(CInteractiveObject* pA, CInteractiveObject* pB, float fDistance, bool b3D)
        : m_A(pA), m_B(pB), m_fSquaredDistance(fDistance * fDistance), m_b3D(b3D)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CDistanceGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_A;
    TGoalTarget<CInteractiveObject> m_B;
    float m_fSquaredDistance;
    bool m_b3D;
};

// The living object closer than the distance to a living member of the group.
class CDistanceGOGoal : public IGoal
{
public:
    CDistanceGOGoal(CInteractiveObject* pObject, IInteractiveObjectsGroup* pGroup, float fDistance, bool b3D)
        : m_Object(pObject), m_pGroup(pGroup), m_fSquaredDistance(fDistance * fDistance), m_b3D(b3D)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CDistanceGOGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_Object;
    IInteractiveObjectsGroup* m_pGroup; // the mission's group tree's
    float m_fSquaredDistance;
    bool m_b3D;
};

// A living member of group A closer than the distance to a living member of group B.
class CDistanceGGGoal : public IGoal
{
public:
    CDistanceGGGoal(IInteractiveObjectsGroup* pA, IInteractiveObjectsGroup* pB, float fDistance, bool b3D)
        : m_pA(pA), m_pB(pB), m_fSquaredDistance(fDistance * fDistance), m_b3D(b3D)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CDistanceGGGoal"; }

private:
    IInteractiveObjectsGroup* m_pA; // the mission's group tree's
    IInteractiveObjectsGroup* m_pB;
    float m_fSquaredDistance;
    bool m_b3D;
};

// The living object closer than the distance to player 0's plane, or to player 1's when the
// mission has a second player (the running mission's players, looked up at every check).
class CPlayersDistanceGoal : public IGoal
{
public:
    CPlayersDistanceGoal(CInteractiveObject* pObject, float fDistance, bool b3D)
        : m_Object(pObject), m_fSquaredDistance(fDistance * fDistance), m_b3D(b3D)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CPlayersDistanceGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_Object;
    float m_fSquaredDistance;
    bool m_b3D;
};

// The two objects at or beyond the distance, dead or not.
class CLeaveAreaGoal : public IGoal
{
public:
    CLeaveAreaGoal(CInteractiveObject* pA, CInteractiveObject* pB, float fDistance, bool b3D)
        : m_A(pA), m_B(pB), m_fSquaredDistance(fDistance * fDistance), m_b3D(b3D)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CLeaveAreaGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_A;
    TGoalTarget<CInteractiveObject> m_B;
    float m_fSquaredDistance;
    bool m_b3D;
};

// The object's world position strictly inside the sphere, dead or not.
class CPositionGoal : public IGoal
{
public:
    CPositionGoal(CInteractiveObject* pObject, const OrvexVector3f& vPoint, float fRadius)
        : m_Object(pObject), m_vPoint(vPoint), m_fRadius(fRadius)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CPositionGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_Object;
    OrvexVector3f m_vPoint;
    float m_fRadius;
};

// A member's own position (relative to its parent) strictly inside the sphere, dead or not.
class CPositionGroupGoal : public IGoal
{
public:
    CPositionGroupGoal(IInteractiveObjectsGroup* pGroup, const OrvexVector3f& vPoint, float fRadius)
        : m_pGroup(pGroup), m_vPoint(vPoint), m_fRadius(fRadius)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CPositionGroupGoal"; }

private:
    IInteractiveObjectsGroup* m_pGroup; // the mission's group tree's
    OrvexVector3f m_vPoint;
    float m_fRadius;
};
