/*
 * Flies one plane as its AI pilot by turning an order type into an order object and running it on
 * the cockpit's controls. Update settles who has the controls, then goes to AirUpdate or
 * GroundUpdate by plane state. In the air, Dispatch maps m_iOrderType to an object in m_Orders and
 * may rewrite the type when the target lands or takes off; avoidance, a leash and evasion can take
 * its place for a while. On the ground, m_iPhase steps through landing or take-off. A finished
 * order leads to FallBackToPatrol, which also returns the pilot to its group.
 */
#include "Game/Controllers/AI/AIPlaneController.h"

#include "Game/Controllers/AI/AIPlaneTypes.h"
#include "Game/Controllers/AI/Orders_PP/AceAttackOrder.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/BombOrders.h"
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/LandingOrders.h"
#include "Game/Controllers/AI/Orders_PP/SpareOrders.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// The aerobatic index of each IMMELMANN order operation's manoeuvre.
constexpr int32_t AEROBATIC_COUNT = 8;
// Avoiding ends after this much (randomly advanced) avoid clock.
constexpr float AVOID_TIME_LIMIT = 3.0f;

// Null before the global data exists or while no terrain is set; callers then keep their default
// box.
const STerrainInfo* PilotTerrain()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
}


// Saves the square root, so limits compared with it must be squared too: 100 stands for 10 units.
float PilotSquaredDistance(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const OrvexVector3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
} // namespace

// --- Construction ------------------------------------------------------------------------------

CAIPlaneController::CAIPlaneController(ICockpit* pCockpit)
    : CAIPlaneControllerBackToFight_PP(nullptr),
      m_spActionSet(pCockpit && pCockpit->GetPlane() ? std::make_unique<CActionSet>(pCockpit) : nullptr)
{
    // The base setter is called by name, because this class's own SetCockpit would also rebuild
    // the action set and the orders, which the constructor does itself.
    CPlaneController::SetCockpit(pCockpit);
    CBasePlane* pPlane = GetOwnPlane();
    const int32_t iType = pPlane ? pPlane->GetPlaneType() : 0;
    // Class and model must be known before MakeOrders, which picks the bombing orders by them.
    m_iPlaneClass = GetAIPlaneClass(iType);
    m_iPlaneModel = GetAIPlaneModel(iType);

    // The patrol box: a player's plane may use the whole mission area, an AI plane keeps inside.
    const bool bPlayer = pPlane && pPlane->GetDesc().m_iPlayer != 0;
    if (const STerrainInfo* pTerrain = PilotTerrain())
    {
        // Lowering the top moves the centre down and shrinks the half height by the same amount,
        // so the floor stays at the terrain's minimum height. With heights 0 to 1000 and a top of
        // 800, the centre is 400 and the half height 400.
        const float fTop = bPlayer ? pTerrain->m_fMaxHeight : pTerrain->m_fMaxHeight - AI_BOX_CEILING_DROP;
        const float fMargin = bPlayer ? 0.0f : AI_BOX_MARGIN;
        m_PatrolBox.m_afCentre[0] = pTerrain->m_fCentreX;
        m_PatrolBox.m_afCentre[1] = pTerrain->m_fCentreY;
        m_PatrolBox.m_afCentre[2] = (fTop + pTerrain->m_fMinHeight) * 0.5f;
        m_PatrolBox.m_afHalfExtents[0] = pTerrain->m_fHalfSizeX - fMargin;
        m_PatrolBox.m_afHalfExtents[1] = pTerrain->m_fHalfSizeY - fMargin;
        m_PatrolBox.m_afHalfExtents[2] = (fTop - pTerrain->m_fMinHeight) * 0.5f;
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Halfway between the engine's slowest and fastest speed: 100 and 300 give 200. Without a
    // record for the plane type the member keeps its default.
    if (const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(iType) : nullptr)
        m_fPatrolSpeed = (pRecord->m_AIMotion.m_fEngineMaxSpeed + pRecord->m_AIMotion.m_fEngineMinSpeed) * 0.5f;

    MakeOrders();

    if (pCockpit)
    {
        pCockpit->GetBulletCreatedEvent().Add(this, &CAIPlaneController::OnBullet);
        m_bSubscribed = true;
    }
    // Switches evasion off for planes of a class other than 0, except models 5 and 15. Class 0
    // keeps the default.
    if (m_iPlaneClass != 0 && m_iPlaneModel != 5 && m_iPlaneModel != 15)
        m_bEvadeEnabled = false;
    DrawEvasionDelay();
}

CAIPlaneController::~CAIPlaneController()
{
    // Who keeps this pilot (its group's controller) lets it go first.
    m_GoneEvent.Fire(this);
    // The flag tells whether the handler was added; leaving it on a cockpit that outlives the
    // pilot would call a deleted object.
    if (m_bSubscribed)
        if (ICockpit* pCockpit = GetCockpit())
            pCockpit->GetBulletCreatedEvent().Remove(this, &CAIPlaneController::OnBullet);
    m_vWaiting.clear();
}

// Moves the pilot to another cockpit, or to none. The orders and the action set are tied to the
// cockpit they were made with, so they are thrown away and made anew, and the class and model are
// read again for the new plane.
void CAIPlaneController::SetCockpit(ICockpit* pCockpit)
{
    ICockpit* pOld = GetCockpit();
    if (pCockpit == pOld)
        return;
    // Has to happen before the base setter, after which GetCockpit gives the new cockpit.
    if (m_bSubscribed && pOld)
        pOld->GetBulletCreatedEvent().Remove(this, &CAIPlaneController::OnBullet);
    m_bSubscribed = false;
    CPlaneController::SetCockpit(pCockpit);
    // These are bare pointers into m_Orders and would dangle once the orders are replaced. The
    // orders and the fly-back manoeuvre go before the action set, because they were built with a
    // pointer to it.
    m_pCurrentOrder = m_pSecondaryOrder = m_pEvasionOrder = nullptr;
    m_Orders = SOrders();
    SetFlyBackManoeuvre(nullptr);
    m_spActionSet = pCockpit && pCockpit->GetPlane() ? std::make_unique<CActionSet>(pCockpit) : nullptr;
    const CBasePlane* pPlane = GetOwnPlane();
    const int32_t iType = pPlane ? pPlane->GetPlaneType() : 0;
    m_iPlaneClass = GetAIPlaneClass(iType);
    m_iPlaneModel = GetAIPlaneModel(iType);
    MakeOrders();
    if (pCockpit)
    {
        pCockpit->GetBulletCreatedEvent().Add(this, &CAIPlaneController::OnBullet);
        m_bSubscribed = true;
    }
}

void CAIPlaneController::MakeOrders()
{
    // Passed on even when it is null, so that the base layer does not keep the pointer to a
    // deleted action set.
    SetLayerActionSet(m_spActionSet.get());
    ICockpit* pCockpit = GetCockpit();
    CActionSet* pSet = m_spActionSet.get();
    // Without a cockpit or plane the slots stay empty. Dispatch then returns null orders, which
    // RunOrder skips.
    if (!pCockpit || !pSet)
        return;
    // In the order of SOrders; the kinds not made here leave their slots empty.
    m_Orders.m_spAttack = std::make_unique<CAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spKill = std::make_unique<CKillOrder_PP>(pCockpit, pSet);
    auto spFollow = std::make_unique<CFollowOrder_PP>(pCockpit, pSet);
    // Asks the pilot at the time of the call, so a later change of the evade setting is seen.
    // Capturing this is sound because the pilot owns the order.
    spFollow->SetEvadeQuery([this]() { return IsEvadeEnabled(); });
    m_Orders.m_spFollow = std::move(spFollow);
    m_Orders.m_spPatrolFlyTo = std::make_unique<CFlyToOrder_PP>(pCockpit, pSet);
    // Kept apart from the patrol fly-to, because Dispatch primes this one while the patrol one is
    // still flying the plane.
    m_Orders.m_spAttackFlyTo = std::make_unique<CAttackFlyToOrder_PP>(pCockpit, pSet);
    m_Orders.m_spRaceFlyTo = std::make_unique<CRaceFlyToOrder_PP>(pCockpit, pSet);
    m_Orders.m_spEvasionFlyTo = std::make_unique<CFlyToOrder_PP>(pCockpit, pSet);
    m_Orders.m_spKamikaze = std::make_unique<CKamikazeOrder_PP>(pCockpit, pSet);
    // The slot number is the m_iAerobaticIndex that Dispatch looks up for EPOT_IMMELMANN.
    m_Orders.m_aspAerobatic[0] = std::make_unique<CImmelmannOrder_AL>(pCockpit, pSet);
    m_Orders.m_aspAerobatic[1] = std::make_unique<CReverseImmelmannOrder_AL>(pCockpit, pSet);
    m_Orders.m_aspAerobatic[2] = std::make_unique<CInnerLoopOrder_AL>(pCockpit, pSet);
    m_Orders.m_aspAerobatic[3] = std::make_unique<COuterLoopOrder_AL>(pCockpit, pSet);
    m_Orders.m_spBasicEvade = std::make_unique<CSimplEvade_AL>(pCockpit, pSet);
    MakeMovementOrders();
    SetFlyBackManoeuvre(std::make_unique<CFlyBackOrder_AL>(pCockpit, pSet, this));
    MakeObjectAttackOrders();
}

// Relies on MakeOrders having checked the cockpit and action set, and on the class and model being
// set already.
void CAIPlaneController::MakeObjectAttackOrders()
{
    ICockpit* pCockpit = GetCockpit();
    CActionSet* pSet = m_spActionSet.get();
    m_Orders.m_spFlyingAttack = std::make_unique<CFlyingAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spAceAttack = std::make_unique<CAceAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spGroundAttack = std::make_unique<CGroundAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spGroundKill = std::make_unique<CGroundKillOrder_PP>(pCockpit, pSet);
    // Dive bombers dive on their targets; every other plane with bombs bombs in level passes.
    if (m_iPlaneModel == 5)
        m_Orders.m_spBombing = std::make_unique<CDiveBombingAttackOrder_PP>(pCockpit, pSet);
    else
        m_Orders.m_spBombing = std::make_unique<CBombAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spBombingFly = std::make_unique<CBombingFlyOrder_PP>(pCockpit, pSet);
    m_Orders.m_spRocket = std::make_unique<CRocketAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spTorpedo = std::make_unique<CTorpedoAttackOrder_PP>(pCockpit, pSet);
    m_Orders.m_spGroundKamikaze = std::make_unique<CGroundKamikazeOrder_PP>(pCockpit, pSet);
    // Only bombers (and the plane models 3, 17 and 18) fly bombing runs.
    if (m_iPlaneClass == 1 || m_iPlaneModel == 3 || m_iPlaneModel == 17 || m_iPlaneModel == 18)
        m_Orders.m_spBombingRun = std::make_unique<CBombingRunOrder_PP>(pCockpit, pSet);
    m_Orders.m_spRoundAttack = std::make_unique<CRoundGroundTurretAttackOrder_PP>(pCockpit, pSet);
}

// Works by exclusion: a ship whose type is not in the list counts as a torpedo target, so type 7
// passes and type 6 does not. Null and objects that are not ships fail the cast and give false.
bool CAIPlaneController::IsTorpedoShip(const CInteractiveObject* pObject)
{
    const auto* pShip = dynamic_cast<const CBaseShip*>(pObject);
    if (!pShip)
        return false;
    // Ships too small or too shallow for a torpedo run.
    constexpr int32_t NO_TORPEDO_SHIPS[] = {6, 17, 18, 20, 23, 24, 36, 40, 41, 42};
    for (int32_t iType : NO_TORPEDO_SHIPS)
        if (pShip->GetShipType() == iType)
            return false;
    return true;
}

// Applies the AI margins without looking at the plane, unlike the constructor, which gives a
// player's plane the full area. Without a terrain the box keeps its default values.
SAIPlaneArea CAIPlaneController::GetDefaultPatrolBox()
{
    SAIPlaneArea box;
    if (const STerrainInfo* pTerrain = PilotTerrain())
    {
        box.m_afCentre[0] = pTerrain->m_fCentreX;
        box.m_afCentre[1] = pTerrain->m_fCentreY;
        box.m_afCentre[2] = (pTerrain->m_fMaxHeight + pTerrain->m_fMinHeight - AI_BOX_CEILING_DROP) * 0.5f;
        box.m_afHalfExtents[0] = pTerrain->m_fHalfSizeX - AI_BOX_MARGIN;
        box.m_afHalfExtents[1] = pTerrain->m_fHalfSizeY - AI_BOX_MARGIN;
        box.m_afHalfExtents[2] = (pTerrain->m_fMaxHeight - pTerrain->m_fMinHeight) * 0.5f;
    }
    return box;
}

void CAIPlaneController::ResetActionTimers()
{
    if (m_spActionSet)
        m_spActionSet->ResetTimers();
}

// Accepts null, so Dispatch can hand back an empty slot unchecked. The mask names the controls the
// order may use in this call.
void CAIPlaneController::RunOrder(CBaseOrder* pOrder, float fDeltaTime, int32_t iMask)
{
    if (pOrder)
        pOrder->UpdateActions(fDeltaTime, iMask);
}

// A missing order counts as running, so that an empty slot is not taken for one that has finished
// or signalled.
int32_t CAIPlaneController::StateOf(CBaseOrder* pOrder)
{
    return pOrder ? pOrder->GetState() : COrder::STATE_RUNNING;
}

// Gives an empty string rather than null, because the result goes straight into %s.
const char* CAIPlaneController::GetPlaneName() const
{
    const CBasePlane* pPlane = GetOwnPlane();
    const OrvexString* pName = pPlane ? pPlane->GetName() : nullptr;
    return pName ? pName->GetBuffer() : "";
}

// The target named in the log line is the one held at the time of the call, so m_pTarget has to be
// set before the type for the line to show the new target.
void CAIPlaneController::SetType(int32_t iType)
{
    if (iType == m_iOrderType)
        return;
    const CBasePlane* pPlane = GetOwnPlane();
    if (pPlane && pPlane->GetDesc().m_iPlayer == 0)
    {
        if (m_iLoggedChanges < MAX_LOGGED_CHANGES)
        {
            const OrvexString* pTargetName = m_pTarget ? m_pTarget->GetName() : nullptr;
            if (pTargetName && pTargetName->GetLength() > 0)
                OrvexRunLog("AI %s: %s -> %s (%s)", GetPlaneName(), GetOrderTypeName(m_iOrderType),
                            GetOrderTypeName(iType), pTargetName->GetBuffer());
            else
                OrvexRunLog("AI %s: %s -> %s", GetPlaneName(), GetOrderTypeName(m_iOrderType), GetOrderTypeName(iType));
        }
        else if (m_iLoggedChanges == MAX_LOGGED_CHANGES)
            OrvexRunLog("AI %s: further order changes are not logged", GetPlaneName());
        // Counts on past the limit so that the closing notice appears once: with a limit of 3,
        // changes 1 to 3 are logged, the 4th gives the notice and the 5th nothing. A player's
        // plane is neither logged nor counted.
        ++m_iLoggedChanges;
    }
    m_iOrderType = iType;
}

// What the pilot is doing at the moment, with the enforced path ahead of avoidance and avoidance
// ahead of evasion. m_iOrderType itself is untouched by these, so the pilot's own order resumes
// when they end.
int32_t CAIPlaneController::GetEffectiveType() const
{
    if (m_bEnforcedPath)
        return EPOT_FORCE_PATH;
    if (m_bAvoiding)
        return EPOT_AVOID;
    if (m_bEvading)
        return EPOT_EVADE;
    return m_iOrderType;
}

// Same precedence as GetEffectiveType, but the pilot's own type stays in the value with the
// overriding one added as bits.
int32_t CAIPlaneController::GetOrderTypeBits() const
{
    if (m_bEnforcedPath)
        return m_iOrderType | EPOT_FORCE_PATH;
    if (m_bAvoiding)
        return m_iOrderType | EPOT_AVOID;
    if (m_bEvading)
        return m_iOrderType | EPOT_EVADE;
    return m_iOrderType;
}

CInteractiveObject* CAIPlaneController::GetAliveTarget() const
{
    return m_pTarget && m_pTarget->IsEnabled() && !m_pTarget->IsDestroyed() ? m_pTarget : nullptr;
}

// The taxi and line-up phases do not count: m_pCurrentOrder takes the start order when the
// take-off run begins.
bool CAIPlaneController::IsTakingOff() const
{
    return m_Orders.m_spStart && m_pCurrentOrder == m_Orders.m_spStart.get() &&
           m_Orders.m_spStart->GetState() != COrder::STATE_FINISHED;
}

std::string CAIPlaneController::Describe() const
{
    char szText[256];
    // A negative level is no number to show, so the text says whether a skill was named or the
    // default applies. snprintf cuts text that would overrun the buffer.
    if (m_iSkillLevel >= 0)
        std::snprintf(szText, sizeof(szText), "AI %s: %s, skill %d, %d evasions, %d turn-backs", GetPlaneName(),
                      GetOrderTypeName(m_iOrderType), static_cast<int>(m_iSkillLevel), static_cast<int>(m_iEvasions),
                      static_cast<int>(GetTurnBacks()));
    else
        std::snprintf(szText, sizeof(szText), "AI %s: %s, skill %s, %d evasions, %d turn-backs", GetPlaneName(),
                      GetOrderTypeName(m_iOrderType), m_bHasSkill ? "named" : "default", static_cast<int>(m_iEvasions),
                      static_cast<int>(GetTurnBacks()));
    return szText;
}

// --- Per frame ---------------------------------------------------------------------------------

void CAIPlaneController::Update(float fDeltaTime)
{
    ICockpit* pCockpit = GetCockpit();
    CBasePlane* pPlane = GetOwnPlane();
    if (!pCockpit || !pPlane)
        return;
    const int32_t iBits = GetControlBits();
    // An enforced path ignores who holds the controls and skips orders, clocks and hold-fire, but
    // the forced shooting at the end still applies.
    if (m_bEnforcedPath)
        RunOrder(m_Orders.m_spFakeSteer.get(), fDeltaTime, CONTROL_ALL);
    else
    {
        // Timers gathered under the old set of controls would carry over into the new one, so they
        // start again.
        if (iBits != m_iLastControlBits)
        {
            m_iLastControlBits = iBits;
            ResetActionTimers();
        }
        UpdateTurnBack(fDeltaTime);
        const int32_t iState = pPlane->GetPlaneState().m_iState;
        // Levelling takes the whole frame, forced shooting included; turn-backs have been updated
        // just before.
        if (m_bLeveling && iState != EPS_LANDED)
        {
            RunOrder(m_Orders.m_spLeveling.get(), fDeltaTime, CONTROL_ALL);
            return;
        }
        // With no controls held, or while not free to fight, the pilot does nothing. An avoidance
        // already under way is let through, so that it can be flown to its end.
        if (iBits == 0 || (!IsFreeToFight() && !m_bAvoiding))
        {
            m_fHoldFireTime = 0.0f;
            return;
        }
        // Compared once per frame, so two changes within one frame show as one, and a type that
        // changed and changed back is not noticed.
        if (m_iOrderType != m_iLastSeenType)
        {
            m_iPreviousType = m_iLastSeenType;
            m_iLastSeenType = m_iOrderType;
            ResetActionTimers();
        }
        // Flight covers the states strictly between EPS_TAKINGOFF and EPS_COUNT; taking off itself
        // is still handled by GroundUpdate.
        if (iState > EPS_TAKINGOFF && iState < EPS_COUNT)
            AirUpdate(fDeltaTime);
        else
            GroundUpdate(fDeltaTime);
        if (m_Orders.m_spClearButtons && m_Orders.m_spClearButtons->GetState() != COrder::STATE_FINISHED)
            RunOrder(m_Orders.m_spClearButtons.get(), fDeltaTime, GetControlBits());
        // Runs after the orders, so it overrides a trigger they pulled. With 0.05 s left and
        // frames of 0.02 s, the trigger is released for two frames (0.03 and 0.01 left), and the
        // third sets the time back to 0. Losing the buttons also ends the hold.
        m_fHoldFireTime -= fDeltaTime;
        if (m_fHoldFireTime > 0.0f && HoldsControl(CONTROL_BUTTONS))
            pCockpit->SetButton(CB_PRIMARY_FIRE, false);
        else
            m_fHoldFireTime = 0.0f;
    }
    // Comes after the hold-fire step and so wins over it.
    if (m_bForceShooting)
        pCockpit->SetButton(CB_PRIMARY_FIRE, true);
    // One request gives one press. Without ammunition the flag stays set and the press waits for a
    // later frame.
    if (m_bForceSecondaryShooting && pPlane->GetWeaponAmmo(pPlane->GetSecondWeapon()) > 0)
    {
        pCockpit->SetButton(CB_SECONDARY_FIRE, true);
        m_bForceSecondaryShooting = false;
    }
}

void CAIPlaneController::AirUpdate(float fDeltaTime)
{
    CBasePlane* pPlane = GetOwnPlane();
    m_fEvasionClock += RandomUnit() * fDeltaTime;
    // The attack clock runs at least at the ratio of the reaction bounds (none without a maximum).
    const float k = m_fAttackReactionMax != 0.0f ? fDeltaTime * (m_fAttackReactionMin / m_fAttackReactionMax) : 0.0f;
    // With reaction bounds 1 and 4 and a frame of 0.02 s, k is 0.005, so the clock gains between
    // 0.005 and 0.02 s. The random step keeps pilots with equal settings from reacting in step.
    m_fAttackClock += RandomBetween(k, fDeltaTime);
    m_fAvoidClock += RandomUnit() * fDeltaTime;
    if (m_iOrderType != EPOT_ACE_ATTACK)
        m_bAceAttackLock = false;

    // EPOT_KEEP_ALIVE means there is no secondary order. One that exists is dispatched on its own
    // type variable and given the buttons alone, so it can shoot while the primary order steers.
    if (m_iSecondaryType != EPOT_KEEP_ALIVE)
    {
        m_pSecondaryOrder = Dispatch(m_iSecondaryType, fDeltaTime, false);
        RunOrder(m_pSecondaryOrder, fDeltaTime, CONTROL_BUTTONS);
        if (!m_pSecondaryOrder || m_pSecondaryOrder->GetState() == COrder::STATE_FINISHED)
            m_iSecondaryType = EPOT_KEEP_ALIVE;
    }
    // In the air and no longer landing, the plane has no use for the runway, so it is freed for
    // others. Clearing the pointer also makes a later landing search again, since DispatchLand
    // takes a set runway as already reserved.
    if (m_pRunway && m_iOrderType != EPOT_LAND)
    {
        m_pRunway->ClearOccupant();
        m_pRunway = nullptr;
    }
    // A signal, unlike a finish, asks for a follow-up manoeuvre, chosen afresh against the current
    // attacker.
    if (m_bEvading && m_pEvasionOrder && m_pEvasionOrder->GetState() == COrder::STATE_SIGNAL)
        m_pEvasionOrder = ChooseEvasion(m_pAttacker);
    EvasionCourse();

    // The first case that applies flies the plane: avoidance, then the leash, then evasion, then
    // the pilot's own order.
    CBaseOrder* pRunning = nullptr;
    if (m_bAvoiding)
    {
        pRunning = m_Orders.m_spAvoidCollision.get();
        if (!pRunning || pRunning->GetState() == COrder::STATE_FINISHED || m_fAvoidClock > AVOID_TIME_LIMIT)
        {
            m_bAvoiding = false;
            m_fAvoidClock = 0.0f;
            // Makes Dispatch treat an interrupted attack as not yet running, so its start is
            // decided again.
            m_pCurrentOrder = nullptr;
            ResetActionTimers();
        }
    }
    else if (m_pLeashObject)
    {
        // Both leash bounds are compared with a squared distance. With a start of 40000 and a stop
        // of 10000, the plane turns back beyond 200 units and returns to its order within 100; the
        // gap keeps it from switching back and forth at one limit.
        const float d2 = PilotSquaredDistance(pPlane->GetGlobalPosition(), m_pLeashObject->GetGlobalPosition());
        if (!m_bLeashActive && d2 > m_fLeashStart)
        {
            ResetActionTimers();
            m_bLeashActive = true;
        }
        if (m_bLeashActive)
        {
            pRunning = m_Orders.m_spFollowPoint.get();
            if (d2 < m_fLeashStop)
                m_bLeashActive = false;
        }
        else
            pRunning = m_pCurrentOrder = Dispatch(m_iOrderType, fDeltaTime, true);
    }
    else if (m_bEvading)
        pRunning = m_pEvasionOrder;
    else
        pRunning = m_pCurrentOrder = Dispatch(m_iOrderType, fDeltaTime, true);

    // An avoidance that has just ended is not the end of the pilot's own order: the order it
    // broke off is dispatched again next frame. The avoid-collision order that has just reported
    // finished is left out of the fall-back to patrolling on purpose: taken for the end of the
    // running order, every near miss would drop a script's order (a fly-to, an attack, a path)
    // for a patrol of the default box.
    if (pRunning && pRunning != m_Orders.m_spAvoidCollision.get() && !m_bEvading && !m_bAvoiding &&
        pRunning->GetState() == COrder::STATE_FINISHED)
        FallBackToPatrol();
    // Patrolling counts as idle here, so a waiting order is taken up in the same frame in which
    // the previous one fell back to patrol.
    if (m_bQueueOn && m_iOrderType == EPOT_KEEP_ALIVE)
        ApplyFirstWaiting();
    RunOrder(pRunning, fDeltaTime, GetControlBits());
    // A living player target outlasts the orders: whenever the pilot is back on patrol it is
    // attacked again, until ClearPlayerTarget is called or the target is destroyed.
    if (m_iOrderType == EPOT_KEEP_ALIVE && m_pPlayerTarget && !m_pPlayerTarget->IsDestroyed())
        OrderAttack(m_pPlayerTarget, false);
}

void CAIPlaneController::FallBackToPatrol()
{
    // The patrol is given before the join event, because the event lets the group's running order
    // command the pilot at once, and a later patrol would overwrite that. The type is then read
    // again: a pilot still on EPOT_TAKEOFF does not rejoin.
    OrderKeepAliveInDefaultBox();
    if (!m_bFollowGroupOrders && m_iOrderType != EPOT_TAKEOFF)
    {
        m_bFollowGroupOrders = true;
        m_JoinEvent.Call(this);
    }
}

void CAIPlaneController::GroundUpdate(float fDeltaTime)
{
    CBasePlane* pPlane = GetOwnPlane();
    CBaseOrder* pRunning = nullptr;
    // Landing counts m_iPhase up from 0 (touch down) through 1 (find parking) to 2 (taxi), while
    // take-off below counts the same member down from 4 to 0. Other order types do nothing on the
    // ground.
    if (m_iOrderType == EPOT_LAND)
    {
        switch (m_iPhase)
        {
        case 0:
            pRunning = m_Orders.m_spLand.get();
            if (pRunning && pRunning->GetState() == COrder::STATE_FINISHED)
            {
                m_iPhase = 1;
                return;
            }
            break;
        case 1:
            // Takes at least two frames: the first looks for a free parking point and gives up the
            // runway, a later one starts the taxi. With no point free the search repeats next
            // frame, the runway already released.
            if (!m_pParkingPoint)
            {
                m_pParkingPoint = m_pAirport ? m_pAirport->GetFreeParkingPoint() : nullptr;
                if (m_pRunway)
                {
                    m_pRunway->ClearOccupant();
                    m_pRunway = nullptr;
                }
                if (m_pParkingPoint)
                    m_pParkingPoint->SetOccupant(pPlane);
                return;
            }
            InitTaxiToParking();
            pRunning = m_Orders.m_spGroundMovement.get();
            m_iPhase = 2;
            break;
        case 2:
            pRunning = m_Orders.m_spGroundMovement.get();
            break;
        default:
            pRunning = m_pCurrentOrder;
            break;
        }
    }
    else if (m_iOrderType == EPOT_TAKEOFF)
    {
        if (!m_pAirport)
        {
            OrderKeepAliveInDefaultBox();
            return;
        }
        switch (m_iPhase)
        {
        case 4:
            // Waits here, frame after frame, until the airport has a free runway.
            if (!m_pRunway)
            {
                m_pRunway = m_pAirport->GetFreeRunway();
                if (!m_pRunway)
                    return;
                const CVectorSimple<IAirport::IRunwayBoundry*>& boundaries = m_pRunway->GetBoundaries();
                m_pTakeOffBoundary = boundaries.GetCount() > 0 ? boundaries[0] : nullptr;
            }
            if (!m_pTakeOffBoundary)
                return;
            // Claimed before the taxi starts, so that the runway is marked as taken while the
            // plane is still on its way.
            m_pRunway->SetOccupant(pPlane);
            InitTaxiToRunway();
            m_iPhase = 3;
            break;
        case 3:
            pRunning = m_Orders.m_spGroundMovement.get();
            // The limit of 100 is a squared distance: within 10 units of the boundary's start the
            // taxi gives way to the line-up.
            if (CEntity3D* pStart = m_pTakeOffBoundary ? m_pTakeOffBoundary->GetStart() : nullptr)
                if (PilotSquaredDistance(pPlane->GetGlobalPosition(), pStart->GetGlobalPosition()) < 100.0f)
                {
                    m_iPhase = 2;
                    return;
                }
            break;
        case 2:
            pRunning = m_Orders.m_spPrepareToTakeOff.get();
            if (pRunning && pRunning->GetState() == COrder::STATE_FINISHED)
            {
                m_iPhase = 1;
                return;
            }
            break;
        case 1:
            // This phase lasts one frame. It begins the run, marks the runway as free again and
            // moves to phase 0, where the start order is run until it finishes.
            StartTakeOffRun();
            if (m_pRunway)
                m_pRunway->ClearOccupant();
            m_iPhase = 0;
            pRunning = m_pCurrentOrder = m_Orders.m_spStart.get();
            break;
        default:
            pRunning = m_pCurrentOrder = m_Orders.m_spStart.get();
            break;
        }
    }
    else
        return;
    // Shared end of landing and take-off: a plane that has parked or got away goes back to patrol
    // and to its group.
    if (pRunning && pRunning->GetState() == COrder::STATE_FINISHED)
        FallBackToPatrol();
    RunOrder(pRunning, fDeltaTime, GetControlBits());
}

// --- Dispatch ----------------------------------------------------------------------------------

CBaseOrder* CAIPlaneController::DispatchPatrol(CBaseOrder* pOrder, bool bKeepClose)
{
    CBasePlane* pPlane = GetOwnPlane();
    const bool bStopped = pOrder && pOrder->GetState() != COrder::STATE_RUNNING;
    // The distance test is left out when keeping close, where a new point is picked when the order
    // has stopped or a re-aim is asked for.
    const bool bNear = !bKeepClose && PilotSquaredDistance(pPlane->GetGlobalPosition(), m_vPatrolPoint) <
                                          PATROL_POINT_REACHED * PATROL_POINT_REACHED;
    if (bStopped || m_bReAim || bNear)
    {
        m_vPatrolPoint = bKeepClose ? PickKeepClosePoint() : PickPatrolPoint();
        // Re-aiming restarts the fly-to before it is returned, so AirUpdate does not see a
        // finished order and the patrol goes on from point to point.
        if (auto* pFlyTo = dynamic_cast<CFlyToOrder*>(pOrder))
            pFlyTo->Init(m_vPatrolPoint.x, m_vPatrolPoint.y, m_vPatrolPoint.z, 1.0f, m_fPatrolSpeed, true);
        if (!bKeepClose)
            ResetActionTimers();
        m_bReAim = false;
    }
    return pOrder;
}

void CAIPlaneController::PrimeAttackFlyTo()
{
    auto* pFlyTo = dynamic_cast<CFlyToOrder*>(m_Orders.m_spAttackFlyTo.get());
    const CBasePlane* pPlane = GetOwnPlane();
    if (!pFlyTo || !pPlane)
        return;
    const OrvexVector3f vPosition = pPlane->GetGlobalPosition();
    OrvexVector3f vPoint;
    // Aims at the middle of the mission area, or without one at a point 50 units behind the plane.
    if (const CVNAABox* pBox = GetMissionArea())
        vPoint = (pBox->GetMin() + pBox->GetMax()) * 0.5f;
    else
        vPoint = vPosition - pPlane->GetGlobalDirection() * 50.0f;
    // Keeps the point from lying above the plane: at height 300, a centre at 500 is lowered to
    // 300, while one at 200 stays.
    if (vPoint.z > vPosition.z)
        vPoint.z = vPosition.z;
    pFlyTo->Init(vPoint.x, vPoint.y, vPoint.z, 1.0f, pPlane->GetPlaneSpeed(), true);
}

CBaseOrder* CAIPlaneController::DispatchGroundAttack(int32_t& iType)
{
    const SInteractiveObjectDesc* pDesc = m_pTarget ? &m_pTarget->GetDesc() : nullptr;
    // Air vehicles and trains are settled by target type, before the plane's weapons are looked
    // at.
    if (pDesc && pDesc->m_eObjectType == EOT_AIRVEHICLE)
        return m_Orders.m_spFlyingAttack.get();
    if (pDesc && pDesc->m_eObjectType == EOT_TRAIN)
        return m_Orders.m_spGroundAttack.get();
    if (pDesc && pDesc->m_eObjectType == EOT_PLANE)
        if (const auto* pTargetPlane = dynamic_cast<const CBasePlane*>(m_pTarget))
            if (pTargetPlane->GetPlaneState().m_iState == EPS_FLYING)
                iType = EPOT_ATTACK;
    const CBasePlane* pPlane = GetOwnPlane();
    // Weapons are tried in the order torpedo, bomb, rocket, with the plain ground attack as the
    // last resort. A plane with torpedoes and bombs thus bombs a ship that IsTorpedoShip rejects.
    if (pDesc && pDesc->m_eObjectType == EOT_SHIP && pPlane->HasWeapon(EWT_TORPEDO) && m_Orders.m_spTorpedo &&
        IsTorpedoShip(m_pTarget))
        return m_Orders.m_spTorpedo.get();
    if (pPlane->HasWeapon(EWT_BOMB) && m_Orders.m_spBombing)
        return m_Orders.m_spBombing.get();
    if (pPlane->HasWeapon(EWT_ROCKET) && m_Orders.m_spRocket)
        return m_Orders.m_spRocket.get();
    return m_Orders.m_spGroundAttack.get();
}

CBaseOrder* CAIPlaneController::DispatchLand()
{
    if (!m_pAirport)
    {
        OrderKeepAliveInDefaultBox();
        return nullptr;
    }
    // A set runway means the approach was arranged in an earlier frame, so the search and the
    // reservation are not repeated.
    if (m_pRunway)
        return m_Orders.m_spLand.get();
    // The landing place is the land order's to choose.
    auto* pLand = dynamic_cast<CLandOrder*>(m_Orders.m_spLand.get());
    IAirport::IRunway* pRunway = pLand ? pLand->FindRunway(m_pAirport) : nullptr;
    if (pRunway && pRunway->GetBoundaries().GetCount() > 0)
    {
        m_pRunway = pRunway;
        m_pRunway->SetOccupant(GetOwnPlane());
        m_iPhase = 0;
        if (StartLanding())
            return m_Orders.m_spLand.get();
    }
    // None free (or none usable): the holding pattern.
    return DispatchPatrol(m_Orders.m_spPatrolFlyTo.get(), false);
}

CBaseOrder* CAIPlaneController::Dispatch(int32_t& iType, float fDeltaTime, bool bPrimary)
{
    (void)fDeltaTime;
    // Null when there is no target or it is not a plane; the state tests below are then skipped.
    const auto* pTargetPlane = dynamic_cast<const CBasePlane*>(m_pTarget);
    switch (iType)
    {
    case EPOT_KEEP_ALIVE:
        return DispatchPatrol(m_Orders.m_spPatrolFlyTo.get(), false);
    case EPOT_ATTACK:
        // The counterpart of the change in DispatchGroundAttack: together they swap the type as
        // the target lands or takes off. The primary type goes through SetType to be logged, a
        // secondary one is written directly.
        if (pTargetPlane && pTargetPlane->GetPlaneState().m_iState != EPS_FLYING)
        {
            if (bPrimary)
                SetType(EPOT_GROUNDATTACK);
            else
                iType = EPOT_GROUNDATTACK;
        }
        if (m_fAttackClock <= m_fAttackReactionMin)
        {
            // The reaction phase: the patrol flies on (re-aimed once it arrived, so that its end
            // does not end the attack) while the attack fly-to is only primed.
            PrimeAttackFlyTo();
            return DispatchPatrol(m_Orders.m_spPatrolFlyTo.get(), false);
        }
        if (m_pCurrentOrder && m_pCurrentOrder == m_Orders.m_spAttack.get())
        {
            // Ends an attack that has gone on too long by sending it back to the reaction phase.
            // With a minimum reaction of 2 and a maximum time of 10, a clock of 10.01 drops to 0
            // and the plane patrols until it is past 2 again. A maximum of 0 means no limit.
            if (m_fAttackMaxTime != 0.0f && m_fAttackClock > m_fAttackMaxTime)
                m_fAttackClock = 0.0f;
            return m_pCurrentOrder;
        }
        // With a time limit the attack starts without a draw. Otherwise, at a probability of 0.7,
        // a draw of 0.5 attacks, while 0.9 restarts the reaction phase and begins with an evasion.
        if (m_fAttackMaxTime != 0.0f || RandomUnit() < m_fAttackProbability)
            return m_Orders.m_spAttack.get();
        m_fAttackClock = 0.0f;
        return StartSimpleEvade();
    case EPOT_KILL:
        if (pTargetPlane && pTargetPlane->GetPlaneState().m_iState != EPS_FLYING &&
            pTargetPlane->GetPlaneState().m_iState != EPS_FALLING)
            iType = EPOT_GROUND_KILL;
        return m_Orders.m_spKill.get();
    case EPOT_FOLLOW:
        return m_Orders.m_spFollow.get();
    case EPOT_FLYTO:
        // Shares its object with the patrol but is not re-aimed here, so on arrival it finishes
        // and AirUpdate falls back to patrol.
        return m_Orders.m_spPatrolFlyTo.get();
    case EPOT_KEEP_CLOSE:
        return DispatchPatrol(m_Orders.m_spPatrolFlyTo.get(), true);
    case EPOT_GROUNDATTACK:
    {
        int32_t iNext = iType;
        CBaseOrder* pOrder = DispatchGroundAttack(iNext);
        // Compared through a copy, so that a change of the primary type goes through SetType and
        // is logged.
        if (iNext != iType)
        {
            if (bPrimary)
                SetType(iNext);
            else
                iType = iNext;
        }
        return pOrder;
    }
    case EPOT_LAND:
        return DispatchLand();
    case EPOT_TAKEOFF:
        return m_Orders.m_spStart.get();
    case EPOT_BOMBING_RUN:
        // Runs here ahead of the returned order, so two orders are updated in one frame: this one
        // and the follow or bombing-fly order that m_bFlyMode selects. For planes without a
        // bombing run the slot is empty and the call does nothing.
        RunOrder(m_Orders.m_spBombingRun.get(), fDeltaTime, CONTROL_ALL);
        if (m_bFlyMode)
        {
            if (bPrimary && StateOf(m_Orders.m_spBombingFly.get()) == COrder::STATE_SIGNAL)
                SetType(EPOT_KEEP_ALIVE);
            return m_Orders.m_spBombingFly.get();
        }
        return m_Orders.m_spFollow.get();
    case EPOT_KAMIKAZE:
        return m_Orders.m_spKamikaze.get();
    case EPOT_GROUND_KAMIKAZE:
        return m_Orders.m_spGroundKamikaze.get();
    case EPOT_FOLLOW_PATH:
        return m_Orders.m_spFollowPath.get();
    case EPOT_GROUND_KILL:
        if (m_pTarget && m_pTarget->GetDesc().m_eObjectType == EOT_AIRVEHICLE)
            return m_Orders.m_spFlyingAttack.get();
        if (pTargetPlane && (pTargetPlane->GetPlaneState().m_iState == EPS_FLYING ||
                             pTargetPlane->GetPlaneState().m_iState == EPS_FALLING))
            iType = EPOT_KILL;
        return m_Orders.m_spGroundKill.get();
    case EPOT_ROUND_ATTACK:
        return m_Orders.m_spRoundAttack.get();
    case EPOT_RACE_FLY_TO:
        return m_Orders.m_spRaceFlyTo.get();
    case EPOT_ACE_ATTACK:
        return m_Orders.m_spAceAttack.get();
    case EPOT_FORCE_PATH:
        return m_Orders.m_spFakeSteer.get();
    case EPOT_IMMELMANN:
        // An index outside the table keeps the order that is already flying.
        if (m_iAerobaticIndex >= 0 && m_iAerobaticIndex < AEROBATIC_COUNT)
            return m_Orders.m_aspAerobatic[m_iAerobaticIndex].get();
        return m_pCurrentOrder;
    default:
        // An unknown type is replaced by a patrol, which starts with the next dispatch; this frame
        // has no order to run.
        OrderKeepAliveInDefaultBox();
        return nullptr;
    }
}

// --- Point pickers -----------------------------------------------------------------------------

OrvexVector3f CAIPlaneController::PickPatrolPoint() const
{
    const float* c = m_PatrolBox.m_afCentre;
    const float* h = m_PatrolBox.m_afHalfExtents;
    OrvexVector3f p;
    p.x = c[0] + RandomBetween(-h[0], h[0]);
    p.y = c[1] + RandomBetween(-h[1], h[1]);
    // Uses the middle half of the box's height: a centre of 500 and a half height of 400 give 300
    // to 700.
    p.z = c[2] + 0.5f * RandomBetween(-h[2], h[2]);
    const CBasePlane* pPlane = GetOwnPlane();
    if (!pPlane)
        return p;
    const OrvexVector3f vPlane = pPlane->GetGlobalPosition();
    const float dx = p.x - vPlane.x;
    const float dy = p.y - vPlane.y;
    // Limits how steeply the point can lie. For a plane at height 0, a point at height 400 and 100
    // units away over the ground has d2 = 10000, so the limit is 5000: 400, 200 and 100 are too
    // high (10000 - 50 is still above it), and 50 passes.
    const float d2 = dx * dx + dy * dy;
    // Halving the height difference converges; the bound keeps a degenerate box from spinning.
    for (int i = 0; i < 64 && (p.z - vPlane.z) * (p.z - vPlane.z) - 50.0f > d2 * 0.5f; ++i)
        p.z = (p.z + vPlane.z) * 0.5f;
    return p;
}

OrvexVector3f CAIPlaneController::PickKeepClosePoint() const
{
    if (!m_pKeepCloseObject)
        return PickPatrolPoint();
    const OrvexVector3f o = m_pKeepCloseObject->GetGlobalPosition();
    const float* c = m_PatrolBox.m_afCentre;
    const float* h = m_PatrolBox.m_afHalfExtents;
    // The floor is the higher of the box's bottom and the terrain's lowest AI altitude, so a low
    // object does not draw the plane down to it.
    float fLowest = c[2] - h[2];
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iTerrain = pGlobalData ? pGlobalData->m_session.m_currentTerrain : TERRAIN_NONE;
    if (iTerrain >= 0 && iTerrain < TERRAIN_COUNT)
        fLowest = std::max(fLowest, pGlobalData->m_gameData.GetTerrainDesc(iTerrain)->m_fLowestAIAltitude);
    OrvexVector3f p;
    // Picks within 200 units of the object on each axis, cut off at the patrol box: with the
    // object at x = 950 and the box reaching from -1000 to 1000, x lies between 750 and 1000.
    p.z = RandomBetween(std::max(o.z - 200.0f, fLowest), std::min(o.z + 200.0f, c[2] + h[2]));
    p.y = RandomBetween(std::max(o.y - 200.0f, c[1] - h[1]), std::min(o.y + 200.0f, c[1] + h[1]));
    p.x = RandomBetween(std::max(o.x - 200.0f, c[0] - h[0]), std::min(o.x + 200.0f, c[0] + h[0]));
    return p;
}

