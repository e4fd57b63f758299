// Goals on the state of one object: a plane landed, landed and stopped, crashed or done with
// its take-off; an object's health down to a threshold; an object's turrets all destroyed; a
// paratrooper landed on or off its landing place. Each fires once: its check sets the state,
// and the goal manager calls the script back and deletes the goal in the same update. None
// uses the frame time. A goal whose object was not found, or has been freed since, is deleted
// without a call-back at its next check. Main thread.
#pragma once

#include "Game/GoalManager/Goal.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/TurretsSetup.h"

#include <cstdint>

// Set while the plane is in the state N (EPlaneState) at a check; a plane that passes through
// the state between two checks is not seen.
template <int32_t N>
class CPlaneStateGoal : public IGoal
{
public:
    explicit CPlaneStateGoal(CBasePlane* pPlane) : m_Plane(pPlane) {}
    void Check(float fDt) override;
    const char* GetClassName() const override;

protected:
    // The plane, or null after the goal has been finished for the want of it.
    CBasePlane* LivePlane();

    TGoalTarget<CBasePlane> m_Plane;
    int32_t m_iStateWanted = N;
};

template <>
const char* CPlaneStateGoal<EPS_LANDED>::GetClassName() const;
template <>
const char* CPlaneStateGoal<EPS_CRASHED>::GetClassName() const;
// The two states the game watches, made in StateGoals.cpp.
extern template class CPlaneStateGoal<EPS_LANDED>;
extern template class CPlaneStateGoal<EPS_CRASHED>;

// Landed (state 1) and slower than 1.0.
class CLandedAndStopGoal : public CPlaneStateGoal<1>
{
public:
    static constexpr float STOPPED_SPEED = 1.0f;

    using CPlaneStateGoal<1>::CPlaneStateGoal;
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CLandedAndStopGoal"; }
};

// Out of Landed and Taking Off, and the AI pilot not running a take-off.
class CTakeOffGoal : public IGoal
{
public:
    explicit CTakeOffGoal(CBasePlane* pPlane) : m_Plane(pPlane) {}
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CTakeOffGoal"; }

private:
    TGoalTarget<CBasePlane> m_Plane;
};

// The object's health ratio at or below the threshold. A plane's ratio is its weakest critical
// part's (part 0 when no critical part is weaker); any other object's is its parts' health
// added up over its maximum, 0 as soon as a critical part is at 0. Threshold 0 on a dead
// object fires at once. An object without parts, or a ratio whose maximum is not above 0, has
// no ratio: its goal fires only once the object is dead (ratio 0).
class CHPGoal : public IGoal
{
public:
    CHPGoal(CInteractiveObject* pObject, float fThreshold) : m_Object(pObject), m_fThreshold(fThreshold) {}
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CHPGoal"; }

    // The ratio as the goal reads it; false when the object has none.
    static bool GetHealthRatio(const CInteractiveObject& object, float& fRatio);

private:
    TGoalTarget<CInteractiveObject> m_Object;
    float m_fThreshold;
};

// Every turret of the object destroyed (an empty set at once). The set is the plane's, ship's
// or ground vehicle's, taken when the goal is made; an object of another kind has none and
// its goal never fires. The object destroyed first: the goal goes without a call-back.
class CDestroyTurretsGoal : public IGoal
{
public:
    explicit CDestroyTurretsGoal(CInteractiveObject* pObject);
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CDestroyTurretsGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_Object;
    CTurretsSetup::CTurretList* m_pTurrets = nullptr; // the object's
};

// The paratrooper landed (state 4) on its landing place.
class CParatrooperLandedSuccessfullyGoal : public IGoal
{
public:
    explicit CParatrooperLandedSuccessfullyGoal(CParatrooper* pParatrooper) : m_Paratrooper(pParatrooper) {}
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CParatrooperLandedSuccessfullyGoal"; }

protected:
    // Landed: whether on target; false while not landed or when the goal went for want of it.
    bool Landed(bool& bOnTarget);

    TGoalTarget<CParatrooper> m_Paratrooper;
};

// The paratrooper landed (state 4) off its landing place.
class CParatrooperLandedFailedGoal : public CParatrooperLandedSuccessfullyGoal
{
public:
    using CParatrooperLandedSuccessfullyGoal::CParatrooperLandedSuccessfullyGoal;
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CParatrooperLandedFailedGoal"; }
};
