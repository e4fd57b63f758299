/*
 * Builds the actions that one pilot's orders share and decides, once, which of them fills the
 * direction slot. The plane type is read only in the constructor, so the cockpit must already have
 * its plane by then.
 */
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"

#include "Game/Objects/Planes/BasePlane.h"

namespace
{
constexpr int32_t BOMBER_DIRECTION_TYPES[] = {4,  9,  11, 16, 17, 18, 20, 21,  23,  25,  26,  29,  34,  42,  46, 51,
                                              53, 58, 62, 69, 76, 96, 98, 102, 103, 104, 105, 115, 127, 128, 129};
} // namespace

// The speed actions receive this set while it is still being built. Its speed-violation flag is
// declared first and is already false, but the members declared after each of them do not exist
// yet.
CActionSet::CActionSet(ICockpit* pCockpit)
    : m_DoNothing(pCockpit), m_DisableStream(pCockpit), m_Button(pCockpit), m_KeepSpeed(pCockpit, this),
      m_ReachSpeed(pCockpit, this), m_SetThrottle(pCockpit), m_FakeThrottle(pCockpit, this), m_SetAltitude(pCockpit),
      m_pDirection(nullptr), m_KeepDirection(pCockpit), m_SetRotation(pCockpit), m_Aim(pCockpit),
      m_BomberDirection(pCockpit), m_PlainDirection(pCockpit), m_DirectionOnGround(pCockpit),
      m_LandedDirection(pCockpit), m_SoftDirection(pCockpit), m_CircleTurn(pCockpit), m_AceDirection(pCockpit),
      m_AceAim(pCockpit), m_FakeSteer(pCockpit)
{
    if (UsesBomberDirection(pCockpit->GetPlane()->GetPlaneType()))
        m_pDirection = &m_BomberDirection;
    else
        m_pDirection = &m_PlainDirection;
}

bool CActionSet::UsesBomberDirection(int32_t iPlaneType)
{
    for (int32_t iType : BOMBER_DIRECTION_TYPES)
        if (iType == iPlaneType)
            return true;
    return false;
}

void CActionSet::ResetTimers()
{
    // Kept by hand: an action missing from this list keeps its window. Both direction actions are
    // in it, so the slot is covered whichever one it points to.
    CAction* const apActions[] = {&m_DoNothing,       &m_DisableStream, &m_Button,          &m_KeepSpeed,
                                  &m_ReachSpeed,      &m_SetThrottle,   &m_SetAltitude,     &m_PlainDirection,
                                  &m_KeepDirection,   &m_SetRotation,   &m_Aim,             &m_BomberDirection,
                                  &m_DirectionOnGround, &m_LandedDirection, &m_SoftDirection, &m_CircleTurn};
    for (CAction* pAction : apActions)
        pAction->ResetTimer();
}
