// Formations: how a group order arranges its pilots around a leader. The leader flies the group
// order's own task (the order's GiveOrder); every other member escorts the leader at its slot's
// offset, and the slots are re-arranged when members are destroyed, fall idle or are busy with
// something else (their order-type bits meet the formation's mask, which always holds EVADE and
// AVOID). Four shapes: none, V, left wing and right wing.
//
// Entry 0 is the leader's place; a formation made without a leader keeps it empty, and no
// operation ever orders, tests or chooses that empty place. Slot numbers live in the pilots
// (SetFormationSlot). The formation never owns its members or its owner. Main thread only.
#pragma once

#include "Game/Controllers/AI/AIGroupController.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <initializer_list>

class CBasePlane;
class IAIPlaneControllerGroupInterface;

class CFormation
{
public:
    enum EKind : int32_t
    {
        KIND_NONE = 0,
        KIND_V = 1,
        KIND_LEFT_WING = 2,
        KIND_RIGHT_WING = 3
    };
    // Or'ed into every formation's mask: EVADE and AVOID make a member busy.
    static constexpr int32_t ALWAYS_BUSY_BITS = 0x8080;
    // The spacing behind a bomber leader (plane class 1) and behind any other.
    static constexpr float BOMBER_SPACING = 75.0f;
    static constexpr float SPACING = 60.0f;
    // Each member's follow point lies this far ahead of its place.
    static constexpr float FOLLOW_AHEAD = 50.0f;

    // With a leader: its slot 0 and the owner's order for it; the spacing from its plane class.
    CFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader, int32_t iMask,
               int32_t iKind);
    virtual ~CFormation() = default;
    CFormation(const CFormation&) = delete;
    CFormation& operator=(const CFormation&) = delete;

    // Every frame, by the owning order: re-arranges when a member is destroyed or idle, or the
    // leader is busy while others are not.
    virtual void Update();
    int32_t GetKind() const { return m_iKind; }
    // The next slot; placed at once beside the leader while its plane is not enabled.
    virtual void AddMember(IAIPlaneControllerGroupInterface* pMember);
    // The last entry takes its place (not renumbered until the next re-arrangement); its index,
    // or -1 when it is no member. A leader removed leaves the lead to the front entry.
    virtual int RemoveMember(IAIPlaneControllerGroupInterface* pMember);
    // Moves the member's plane to its slot beside the leader's plane (or the reference plane
    // without a leader), with the reference's throttle and orientation.
    virtual void PlaceMember(IAIPlaneControllerGroupInterface* pMember, CBasePlane* pReference);
    // The slot's offset in the leader's frame (x forward, y left, z up).
    virtual OrvexVector3f GetSlotOffset(int32_t iSlot) const = 0;
    // 3 x (v mod 3, v mod 5, v mod 6 - 3) with v = 10 x slot.
    virtual OrvexVector3f GetSlotJitter(int32_t iSlot) const;
    virtual void Rearrange() = 0;
    // Exchanges two entries (their slots stay); indices outside the members are reported and
    // change nothing.
    virtual void Swap(int i, int j);

    IAIPlaneControllerGroupInterface* GetLeader() const { return m_pLeader; }
    // The order the formation asks for its leader's (or free members') plane order.
    CAIGroupController::IGroupOrder* GetOwner() const { return m_pOwner; }
    void SetOwner(CAIGroupController::IGroupOrder* pOwner) { m_pOwner = pOwner; }
    CBasePlane* GetLeaderPlane() const;
    int GetMemberCount() const { return m_vMembers.GetCount(); }
    IAIPlaneControllerGroupInterface* GetMember(int iIndex) const { return m_vMembers[iIndex]; }
    float GetSpacing() const { return m_fSpacing; }
    int32_t GetMask() const { return m_iMask; }
    bool IsRearrangePending() const { return m_bRearrangePending; }
    // Re-arrangements run since the mission started, over every formation (the run's summary).
    static int64_t GetRearrangeCount() { return s_iRearranges; }
    static void ResetRearrangeCount() { s_iRearranges = 0; }

protected:
    // An entry whose plane is destroyed (an empty place is not).
    static bool IsDestroyed(const IAIPlaneControllerGroupInterface* pMember);
    // An entry whose order-type bits meet the mask (an empty place is not).
    bool IsBusy(const IAIPlaneControllerGroupInterface* pMember) const;
    // The last entries whose planes are destroyed go.
    void DropTrailingDestroyed();
    // Entry 0 becomes the leader; unless busy it gets the owner's order and slot 0.
    void ChooseLeader();
    // A free member escorts the leader at its slot, or flies the owner's order without a leader.
    void OrderFree(IAIPlaneControllerGroupInterface* pMember, int32_t iSlot);
    // From the last entry down to 1: each member takes its slot; a free one is ordered, a busy
    // one marks a re-arrangement and trades places with the first free member the steps behind
    // it, whose new place is handled next. With bSkipPlayers a human player's plane only takes
    // its slot.
    void OrderMembers(std::initializer_list<int> steps, bool bSkipPlayers);
    // Counts a re-arrangement for the summary.
    static void CountRearrange() { ++s_iRearranges; }

    int32_t m_iMask;
    bool m_bRearrangePending = false;
    float m_fSpacing = SPACING;
    IAIPlaneControllerGroupInterface* m_pLeader = nullptr;
    CAIGroupController::IGroupOrder* m_pOwner; // not owned
    CVectorSimple<IAIPlaneControllerGroupInterface*> m_vMembers{5, 1.5f}; // not owned
    int32_t m_iKind;

private:
    static int64_t s_iRearranges;
};

// Every member flies the owner's order; the first live entry leads.
class CNoFormation : public CFormation
{
public:
    CNoFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader, int32_t iMask);
    void Update() override;
    void PlaceMember(IAIPlaneControllerGroupInterface* /*pMember*/, CBasePlane* /*pReference*/) override {}
    OrvexVector3f GetSlotOffset(int32_t /*iSlot*/) const override { return OrvexVector3f(0.0f, 0.0f, 0.0f); }
    void Rearrange() override;

private:
    bool m_bFirstUpdatePending = true;
};

// Odd slots on the right wing, even slots on the left, one spacing further back per pair.
class CVFormation : public CFormation
{
public:
    CVFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader, int32_t iMask)
        : CFormation(pOwner, pLeader, iMask, KIND_V)
    {
    }
    OrvexVector3f GetSlotOffset(int32_t iSlot) const override;
    void Rearrange() override;

private:
    // Live members on the odd (right) and even (left) slots.
    void CountWings(int& iRight, int& iLeft) const;
    // Moves one member from the wing of the parity (0 left, 1 right) to the other.
    void ShiftWing(int iFromParity);
};

// A single line of members back and to one side: +1 left, -1 right.
class CWingFormation : public CFormation
{
public:
    OrvexVector3f GetSlotOffset(int32_t iSlot) const override;
    void Rearrange() override;

protected:
    CWingFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader, int32_t iMask,
                   int32_t iKind, float fSide)
        : CFormation(pOwner, pLeader, iMask, iKind), m_fSide(fSide)
    {
    }

private:
    float m_fSide;
};

class CLeftWingFormation : public CWingFormation
{
public:
    CLeftWingFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader, int32_t iMask)
        : CWingFormation(pOwner, pLeader, iMask, KIND_LEFT_WING, 1.0f)
    {
    }
};

class CRightWingFormation : public CWingFormation
{
public:
    CRightWingFormation(CAIGroupController::IGroupOrder* pOwner, IAIPlaneControllerGroupInterface* pLeader,
                        int32_t iMask)
        : CWingFormation(pOwner, pLeader, iMask, KIND_RIGHT_WING, -1.0f)
    {
    }
};

// 1 V, 2 left wing, 3 right wing, anything else none; the caller owns the result.
CFormation* CreateFormation(int32_t iKind, CAIGroupController::IGroupOrder* pOwner,
                            IAIPlaneControllerGroupInterface* pLeader, int32_t iMask);
// From the text's first character: 'V' 1, 'L' 2, 'R' 3, anything else (and none) 0.
int32_t GetFormationType(const char* szText);
