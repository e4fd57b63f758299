// The follow order keeps a plane at a point fixed to another object: escorting, flying as a
// wingman and keeping formation use it. The point is the followed object's position plus an
// offset in its heading frame (forward, horizontal left, world up). Speed is matched through two
// radii around the point, compared as squares; the plane climbs away from obstacles and from the
// ground (the two measures taken on alternate re-evaluations), keeps clear of the followed plane
// and, while its pilot does not evade, slows down behind members of its own group. It never
// finishes by itself.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstddef>
#include <functional>

// Whether two script paths name the same file: separators ('\\' and '/') and letter case do not
// matter.
bool IsSameScriptPath(const char* szA, const char* szB);
// Whether the running mission's script is one of the paths (false without a mission).
bool IsMissionScriptOneOf(const char* const* pszScripts, size_t uCount);

class CFollowOrder_PP : public CFollowOrder
{
public:
    // Nearer than this (squared) to a flying followed plane the plane turns away from it.
    static constexpr float KEEP_CLEAR_SQUARED = 2500.0f;
    // A group member this near the point this far ahead slows the plane down.
    static constexpr float MEMBER_AHEAD = 40.0f;
    static constexpr float MEMBER_NEAR = 30.0f;
    // The two missions whose followers take no danger measures.
    static const char* const NO_DANGER_MISSIONS[2];

    CFollowOrder_PP(ICockpit* pCockpit, CActionSet* pActionSet);

    // A zero offset follows the object itself and always watches the ground; with an offset the
    // ground is watched only behind a human player's plane.
    void Init(CInteractiveObject* pFollowed, float fInnerRadius, float fOuterRadius, float x, float y, float z,
              float w) override;
    int32_t GetState() override { return STATE_RUNNING; }
    // Leaves the buttons alone.
    CAction* SelectButtonAction(int32_t iLastResult) override;
    CAction* SelectThrottleAction(int32_t iLastResult) override;
    CAction* SelectSteerAction(int32_t iLastResult) override;

    // The followed object's position, plus the offset in its heading frame when one was given.
    OrvexVector3f GetFollowPoint() const;
    // The pilot's answer whether it evades (no slow-down behind group members while it does);
    // without one the plane never slows down for them.
    void SetEvadeQuery(std::function<bool()> query) { m_EvadeQuery = std::move(query); }

    bool IsWithoutDangerChecks() const { return m_bNoDangerChecks; }
    float GetDanger() const { return m_fDanger; }
    float GetGroundMeasure() const { return m_fGroundMeasure; }
    float GetObstacleMeasure() const { return m_fObstacleMeasure; }
    bool IsWatchingGround() const { return m_bWatchGround; }
    float GetLookAheadTime() const { return m_fLookAhead; }
    float GetFollowDistanceSquared() const { return m_fFollowDistanceSquared; }
    float GetAlignmentLimit() const { return m_fAlignmentLimit; }
    float GetInnerRadiusSquared() const { return m_fInnerSquared; }
    float GetOuterRadiusSquared() const { return m_fOuterSquared; }
    CInteractiveObject* GetFollowed() const { return m_pFollowed; }

private:
    bool IsFollowedFlying() const;
    float GetFollowedSpeed() const;
    bool IsMemberAhead() const;

    float m_fInnerSquared = 0.0f;
    float m_fOuterSquared = 0.0f;
    float m_fFollowDistanceSquared = 0.0f;
    float m_fLookAhead = 2.0f;
    bool m_bNoDangerChecks;
    CInteractiveObject* m_pFollowed = nullptr; // not owned
    OrvexVector3f m_vOffset;
    float m_fHeadingCosine = 0.0f;
    float m_fAlignmentLimit;
    bool m_bUseOffset = true;
    SOrderPlaneRecord m_Record;
    float m_fDanger = 0.0f;
    float m_fGroundMeasure = 0.0f;
    float m_fObstacleMeasure = 0.0f;
    bool m_bMeasureToggle = false;
    bool m_bWatchGround = false;
    std::function<bool()> m_EvadeQuery;
};
