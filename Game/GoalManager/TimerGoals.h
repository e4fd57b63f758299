// The timer goal, which counts a period down and can repeat, and the goals on where one object
// is: in or out of the clouds of a cloud layer, in or out of a player's view, far enough along
// a path, crossing into or out of a named box. All fire once except a repeating timer. A goal
// whose object (or path, or box) was not found, or whose object has been freed since, is
// deleted without a call-back at its next check. Main thread.
#pragma once

#include "Game/GoalManager/Goal.h"
#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <string>

class CCloudsSystem;
class CPath3D;
class CVNAABox;
class OrvexAabb3d;

// Tests before it counts down: it fires at the first check at which the time has already run
// out, so a period of 0 fires at the second check and a negative one at the first; a paused
// manager or a frame time of 0 does not count down. Each expiry is one call-back; repeat count
// n fires n times (1 or less: once), 0 every period for as long as the goal lives.
class CTimerGoal : public IGoal
{
public:
    CTimerGoal(float fPeriod, int32_t iRepeat)
        : m_fPeriod(fPeriod), m_fRemaining(fPeriod), m_iRepeat(iRepeat), m_bEndless(iRepeat == 0),
          m_iRepeatGiven(iRepeat)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CTimerGoal"; }
    // "k of n" for a timer that repeats n times, "k" for an endless one, empty for one that
    // fires once: k the expiries so far.
    std::string DescribeCallBack() const override;

    float GetRemaining() const { return m_fRemaining; }

private:
    float m_fPeriod;    // s
    float m_fRemaining; // s
    int32_t m_iRepeat;
    bool m_bEndless;
    int32_t m_iRepeatGiven;
    int32_t m_iExpiries = 0;
};

// In (entering) or out of a cloud of the layer: the cube of half-size 5 around the object's
// position touches a cloud. A layer the cloud system does not have holds no cloud.
class CGoalIObjectEnterLeaveCloud : public IGoal
{
public:
    static constexpr float HALF_SIZE = 5.0f;

    CGoalIObjectEnterLeaveCloud(bool bEntering, CCloudsSystem* pClouds, CInteractiveObject* pObject, int32_t iLayer);
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CGoalIObjectEnterLeaveCloud"; }

    // The layer names one of the system's layers.
    static bool HasLayer(const CCloudsSystem* pClouds, int32_t iLayer);

protected:
    // Whether the box is in a cloud of the goal's layer (the cloud system's answer).
    virtual bool IsInCloud(const OrvexAabb3d& box);

private:
    bool m_bEntering;
    CCloudsSystem* m_pClouds; // the mission world's
    TGoalTarget<CInteractiveObject> m_Object;
    OrvexVector3f m_vBoxMin;
    OrvexVector3f m_vBoxMax;
    int32_t m_iLayer;
};

// What a player's view is: its camera's world position, axes (forward, side, up) and field of
// view (horizontal, vertical; radians).
struct SGoalView
{
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vForward;
    OrvexVector3f m_vSide;
    OrvexVector3f m_vUp;
    OrvexVector2f m_vFieldOfView;
};

// In (entering) or out of view: selector 0 or 1 the view of that player, 2 or more both
// players' views (the enter goal when both see the object, the leave goal when neither does).
// A view is the camera's frustum narrowed to 77 % of its horizontal and 83 % of its vertical
// angle times the multiplier, from 0 to the distance; the object is in it when the sphere of
// radius 1 around its world position reaches inside. A player without a screen or camera sees
// nothing. Selector -1 asks the whole window's screen (0); a selector below that names no
// screen and sees nothing.
class CEnterLeaveFrustumGoal : public IGoal
{
public:
    static constexpr float HORIZONTAL_SHARE = 0.77f;
    static constexpr float VERTICAL_SHARE = 0.83f;
    static constexpr float SPHERE_RADIUS = 1.0f;

    CEnterLeaveFrustumGoal(int32_t iPlayer, bool bEntering, CInteractiveObject* pObject, float fFovScale,
                           float fDistance)
        : m_iPlayer(iPlayer), m_bEntering(bEntering), m_Object(pObject), m_fFovScale(fFovScale),
          m_fDistance(fDistance)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CEnterLeaveFrustumGoal"; }

    // The sphere reaches inside the view narrowed as the goal narrows it.
    static bool IsInView(const SGoalView& view, float fFovScale, float fDistance, const OrvexVector3f& vCentre,
                         float fRadius);

protected:
    // The view of the player's screen (the render manager's screen viewport player + 1 and its
    // camera); false when there is none (and for a player below -1).
    virtual bool GetPlayerView(int32_t iPlayer, SGoalView& view) const;

private:
    bool PlayerSees(int32_t iPlayer, const OrvexVector3f& vCentre) const;

    int32_t m_iPlayer;
    bool m_bEntering;
    TGoalTarget<CInteractiveObject> m_Object;
    float m_fFovScale;
    float m_fDistance;
};

// The object on the path (its current path, by its kind's motion control: a ground vehicle's,
// a ship's, or a plane's follow-path control) at or beyond the progress (0 at the start, 1 at
// the end).
class CPathProgressGoal : public IGoal
{
public:
    CPathProgressGoal(CInteractiveObject* pObject, CPath3D* pPath, float fProgress)
        : m_Object(pObject), m_pPath(pPath), m_fProgress(fProgress)
    {
    }
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CPathProgressGoal"; }

    // The object's current path and its position along it; false (no path, -1) for an object
    // that follows none or has no path control.
    static bool GetObjectPath(CInteractiveObject& object, CPath3D*& pPath, float& fPosition);

private:
    TGoalTarget<CInteractiveObject> m_Object;
    CPath3D* m_pPath; // the mission's
    float m_fProgress;
};

// The object's world position passing into (entering) or out of the box between two checks;
// the first position is taken when the goal is made, so an object already in the box must leave
// it before its enter goal can fire. The box's faces are inside.
class CAABoxGoal : public IGoal
{
public:
    CAABoxGoal(CInteractiveObject* pObject, CVNAABox* pBox, bool bEntering);
    void Check(float fDt) override;
    const char* GetClassName() const override { return "CAABoxGoal"; }

private:
    TGoalTarget<CInteractiveObject> m_Object;
    CVNAABox* m_pBox; // the mission's
    bool m_bEntering;
    bool m_bWasInside = false;
};
