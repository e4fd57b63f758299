// The AI pilot's skill and its evasion when shot at.
#include "Game/Controllers/AI/AIPlaneController.h"

#include "Game/Controllers/AI/Orders_PP/AceAttackOrder.h"
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"
#include "Game/Controllers/AI/Orders_PP/OrderKinds.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "Platform/Win32/Rand.h"

#include <cstring>

namespace
{

// An attacker nearer than this is placed in front of or behind the plane.
constexpr float EVASION_NEAR = 300.0f;
// Cosines of the half-angles of two cones along the plane's heading: 0.86 is about 31 degrees off
// the nose and 0.7 about 46 degrees off the tail, so the rear cone is the wider one.
constexpr float FRONT_COSINE = 0.86f;
constexpr float BACK_COSINE = 0.7f;

// The record's weights of one table in the order of the evasion manoeuvres.
void CumulativeThresholds(const int32_t aiWeights[SPilotSkillDesc::MANOEUVRES_COUNT], int32_t aiOut[])
{
    // Position i is the EV_ value that ChooseEvasion picks, and the entry is the record's column
    // for it. Reordering one side alone would give a manoeuvre another one's weight.
    static const int32_t ORDER[CAIPlaneController::EV_COUNT] = {
        SPilotSkillDesc::BASIC,    SPilotSkillDesc::IMMELMANN, SPilotSkillDesc::REVERSE_IMMELMANN,
        SPilotSkillDesc::INNER_LOOP, SPilotSkillDesc::OUTER_LOOP, SPilotSkillDesc::H_ZIGZAG,
        SPilotSkillDesc::V_ZIGZAG, SPilotSkillDesc::BARREL_ROLL, SPilotSkillDesc::TILT};
    // 64 bits wide, so adding one more weight to a held sum cannot overflow before the clamp.
    int64_t iSum = 0;
    for (int i = 0; i < CAIPlaneController::EV_COUNT; ++i)
    {
        iSum += aiWeights[ORDER[i]];
        // Weights come from a file: a sum outside int is held at its limit.
        iSum = iSum > INT32_MAX ? INT32_MAX : (iSum < INT32_MIN ? INT32_MIN : iSum);
        // Running totals give each manoeuvre the span from the previous total up to its own:
        // weights 40, 10, 20 become 40, 50, 70, and a roll of 45 lands in the second span.
        aiOut[i] = static_cast<int32_t>(iSum);
    }
}
} // namespace

// A null record keeps the skill already in force. The evasion delay is not redrawn here, so one
// drawn under the old reaction times stays until the next DrawEvasionDelay.
void CAIPlaneController::SetPilotSkill(const SPilotSkillDesc* pSkill)
{
    if (!pSkill)
        return;
    m_Skill = *pSkill;
    m_bHasSkill = true;
    m_fEvadeReactionMin = pSkill->m_Evade.m_fReactionTimeMin;
    m_fEvadeReactionMax = pSkill->m_Evade.m_fReactionTimeMax;
    m_fEvadeProbability = pSkill->m_Evade.m_fPropability;
    m_fBiasMin = pSkill->m_Evade.m_fMinBias;
    m_fBiasMax = pSkill->m_Evade.m_fMaxBias;
    m_fAttackReactionMin = pSkill->m_Attack.m_fReactionTimeMin;
    m_fAttackReactionMax = pSkill->m_Attack.m_fReactionTimeMax;
    m_fAttackProbability = pSkill->m_Attack.m_fPropability;
    m_fAttackMinDistance = pSkill->m_Attack.m_fMinDistance;
    m_fAttackMaxTime = pSkill->m_Attack.m_fMaxTime;
    CumulativeThresholds(pSkill->m_aiEvadeBack, m_aaiThresholds[TABLE_BACK]);
    CumulativeThresholds(pSkill->m_aiEvadeFront, m_aaiThresholds[TABLE_FRONT]);
    CumulativeThresholds(pSkill->m_aiEvadeOther, m_aaiThresholds[TABLE_OTHER]);
}

void CAIPlaneController::SetSkillLevel(int32_t iLevel)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iLevel < 0 || iLevel >= AI_SKILL_COUNT)
        return;
    SetPilotSkill(pGlobalData->m_gameData.GetAISkillDesc(iLevel));
    m_iSkillLevel = iLevel;
}

// A wingman's level rises as the difficulty falls and ignores the offset: difficulty 0 gives 4,
// and 2 gives 2. For the others the sum counts, and a sum outside 0 to 4 becomes the middle level
// 2 instead of the nearest end, so 3 + 2 = 5 yields 2, not 4.
int32_t CAIPlaneController::ComputeSkillLevel(int32_t iDifficulty, int32_t iOffset, bool bWingman)
{
    if (bWingman && iDifficulty >= 0 && iDifficulty <= 2)
        return 4 - iDifficulty;
    const int32_t iLevel = iDifficulty + iOffset;
    return iLevel == 0 || iLevel == 1 || iLevel == 3 || iLevel == 4 ? iLevel : 2;
}

int32_t CAIPlaneController::ComputeSkillLevel() const
{
    const CBasePlane* pPlane = GetOwnPlane();
    const IInteractiveObjectsGroup* pGroup = pPlane ? pPlane->GetDesc().m_pGroup : nullptr;
    // The name is checked before strcmp, which must not get a null pointer; a pilot without a
    // plane, group or group name is no wingman.
    const bool bWingman = pGroup && pGroup->GetName() && std::strcmp(pGroup->GetName(), "Wingmen") == 0;
    return ComputeSkillLevel(CDifficultySource::GetDifficulty(), m_iSkillOffset, bWingman);
}

void CAIPlaneController::DrawEvasionDelay()
{
    m_fEvasionDelay = RandomBetween(m_fEvadeReactionMin, m_fEvadeReactionMax);
}

// Handles one bullet in stages: a shooter on the plane's own side is only made to hold fire, an
// enemy may become the new attack target, and then an evasion may start. The last two are
// independent, so one bullet can cause both.
void CAIPlaneController::OnBullet(IBullet* pBullet)
{
    CBasePlane* pPlane = GetOwnPlane();
    if (!pBullet || !pPlane || !AIOwnsControls())
        return;
    IWeapon* pWeapon = pBullet->GetWeapon();
    CInteractiveObject* pShooter = pWeapon ? pWeapon->GetOwner() : nullptr;
    if (!pShooter)
        return;
    auto* pShooterPlane = dynamic_cast<CBasePlane*>(pShooter);
    if (pShooter->GetDesc().m_eConflictSide == pPlane->GetDesc().m_eConflictSide)
    {
        const CPlaneControllerManager* pManager = pShooterPlane ? pShooterPlane->GetControllerManager() : nullptr;
        if (CAIPlaneController* pPilot = pManager ? pManager->GetAIPilot() : nullptr)
        {
            const OrvexVector3f d = pShooterPlane->GetGlobalDirection() - pPlane->GetGlobalDirection();
            // The squared length of the difference of the two headings: with unit vectors 0 when
            // both fly the same way, 2 at a right angle and 4 head-on.
            pPilot->m_fHoldFireTime = d.x * d.x + d.y * d.y + d.z * d.z;
        }
        return;
    }
    // Under the ace-attack lock the ace attack order learns of the shooter.
    if (m_bAceAttackLock)
        if (auto* pAce = dynamic_cast<CAceAttackOrder_PP*>(m_Orders.m_spAceAttack.get()))
            pAce->AddAttacker(pShooter);
    // These exits come after the ace attack order has been told of the shooter, so it learns of
    // attackers even when the pilot may not react itself.
    if (m_iOrderType == EPOT_TAKEOFF || m_iOrderType == EPOT_FOLLOW_PATH || m_iOrderType == EPOT_FORCE_PATH ||
        (m_iOrderType == EPOT_LAND && m_pRunway) || GetControlBits() != CONTROL_ALL || !m_bEvadeEnabled ||
        m_iOrderType == EPOT_BOMBING_RUN || !IsFreeToFight())
        return;
    const int32_t iState = pPlane->GetPlaneState().m_iState;
    constexpr int32_t BUSY = EPOT_ATTACK | EPOT_GROUNDATTACK | EPOT_BOMBING_RUN | EPOT_KAMIKAZE |
                             EPOT_GROUND_KAMIKAZE | EPOT_FOLLOW_PATH | EPOT_RACE_FLY_TO | EPOT_ACE_ATTACK;
    // The order type is tested as a bit mask here. A shooter that is already m_pAttacker is
    // skipped, so its further bullets do not issue the attack order again; a different one gets a
    // fresh even chance with each bullet.
    if (pShooterPlane && pShooterPlane != m_pAttacker && m_iPlaneClass == 0 && (m_iOrderType & BUSY) == 0 &&
        (m_iOrderType == EPOT_KEEP_ALIVE || m_bFollowGroupOrders) && iState == EPS_FLYING)
        if (RandomUnit() < 0.5f)
        {
            OrderAttack(pShooterPlane, false);
            m_pAttacker = pShooterPlane;
        }
    // Until the drawn delay has run out, bullets cause no evasion roll, which keeps a burst from
    // rolling once per hit.
    if (m_fEvasionClock < m_fEvasionDelay || m_bEvading || m_bAceAttackLock)
        return;
    if (RandomUnit() <= m_fEvadeProbability)
    {
        m_pEvasionOrder = ChooseEvasion(pShooterPlane);
        m_bEvading = true;
        m_iManoeuvresLeft = 2;
        ++m_iEvasions;
        m_vEvasionStart = pPlane->GetGlobalPosition();
        if (auto* pFlyTo = dynamic_cast<CFlyToOrder*>(m_Orders.m_spEvasionFlyTo.get()))
            pFlyTo->Init(m_vEvasionStart.x, m_vEvasionStart.y, m_vEvasionStart.z, 1.0f, pPlane->GetPlaneSpeed(), true);
    }
    // Reset after a failed roll too, so the pilot waits out a new delay before the next chance.
    m_fEvasionClock = 0.0f;
    DrawEvasionDelay();
}

// Starts a manoeuvre and returns its order, which m_Orders keeps. Without an attacker it goes
// straight to the basic evasion and leaves m_fEvasionTimeLimit and m_iLastEvasionTable as the
// previous choice set them.
CBaseOrder* CAIPlaneController::ChooseEvasion(CBasePlane* pAttacker)
{
    const CBasePlane* pPlane = GetOwnPlane();
    if (!pAttacker || !pPlane)
    {
        m_iLastEvasion = EV_BASIC;
        return StartBasicEvade();
    }
    const int32_t r = MsvcRand() % 100;
    m_fEvasionTimeLimit = 10.0f;
    const OrvexVector3f vPosition = pPlane->GetGlobalPosition();
    const OrvexVector3f vDirection = pPlane->GetGlobalDirection();
    const OrvexVector3f vToAttacker = pAttacker->GetGlobalPosition() - vPosition;
    const float fDistance = vToAttacker.Length();
    int32_t iTable = TABLE_OTHER;
    // A distance of zero must stay out, since the cosine divides by it. A zero heading makes the
    // dot product zero, which fails both sign tests below and leaves TABLE_OTHER.
    if (fDistance < EVASION_NEAR && fDistance > 0.0f)
    {
        const float fCos = vDirection.Dot(vToAttacker) / (fDistance * vDirection.Length());
        if (vDirection.Dot(vToAttacker) > 0.0f && fCos > FRONT_COSINE)
            iTable = TABLE_FRONT;
        else if (vDirection.Dot(vToAttacker) < 0.0f && -fCos > BACK_COSINE)
            iTable = TABLE_BACK;
    }
    m_iLastEvasionTable = iTable;
    const int32_t* t = m_aaiThresholds[iTable];
    // Stays the choice when the roll reaches no threshold: with weights adding up to 70, rolls 70
    // to 99 also end in the basic evasion.
    int32_t iEvasion = EV_BASIC;
    for (int i = 0; i < EV_COUNT; ++i)
        if (r < t[i])
        {
            iEvasion = i;
            break;
        }
    m_iLastEvasion = iEvasion;
    // The manoeuvres are started through their own start operations (the loops with 0, the
    // zigzag with 45 + 15u degrees against a threat behind and 30 + 30u otherwise, the vertical
    // zigzag with 30 + 15u, the barrel roll with 1, the tilt to a random side).
    static const int32_t AEROBATIC_OF[EV_COUNT] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};
    if (iEvasion == EV_H_ZIGZAG)
        m_fEvasionTimeLimit = 20.0f;
    // Aerobatic slots lie one below the EV_ values because the basic evasion has none; its -1 must
    // be caught before the array is indexed.
    const int32_t iIndex = AEROBATIC_OF[iEvasion];
    if (iIndex < 0)
        return StartBasicEvade();
    if (auto* pLoop = dynamic_cast<CLoopOrder_AL*>(m_Orders.m_aspAerobatic[iIndex].get()))
        pLoop->Start();
    else
        StartEvasionManoeuvre(iIndex, iTable);
    return m_Orders.m_aspAerobatic[iIndex].get();
}

// The order is returned even if it is not a CSimplEvade_AL, in which case it has not been started
// here.
CBaseOrder* CAIPlaneController::StartBasicEvade()
{
    auto* pEvade = dynamic_cast<CSimplEvade_AL*>(m_Orders.m_spBasicEvade.get());
    if (pEvade)
        pEvade->Start(RandomBetween(m_fBiasMin, m_fBiasMax));
    return m_Orders.m_spBasicEvade.get();
}

void CAIPlaneController::EndEvasion()
{
    m_fEvasionClock = 0.0f;
    m_bEvading = false;
    DrawEvasionDelay();
}

void CAIPlaneController::EvasionCourse()
{
    // An evading pilot without a manoeuvre order has nothing to fly: its evasion is over.
    const bool bEvasionFinished = !m_pEvasionOrder || m_pEvasionOrder->GetState() == COrder::STATE_FINISHED;
    // While no evasion runs, a failed condition, such as following a path, leads to EndEvasion on
    // each call. That holds the clock at zero, so the delay is counted afresh once the pilot may
    // evade again.
    const bool bGoesOn = (!m_pAttacker || !m_pAttacker->IsDestroyed()) && m_iOrderType != EPOT_FOLLOW_PATH &&
                         m_bEvadeEnabled && (!m_bEvading || !bEvasionFinished) && GetControlBits() == CONTROL_ALL &&
                         m_fEvasionClock <= m_fEvasionTimeLimit;
    if (bGoesOn)
        return;
    // Tested before the general ending, so a finished manoeuvre gets its follow-up even if the
    // time limit passed in the same call. From a count of 2, the first finish starts a basic
    // evasion and the second ends the evading.
    if (m_bEvading && m_pEvasionOrder && m_pEvasionOrder->GetState() == COrder::STATE_FINISHED)
    {
        --m_iManoeuvresLeft;
        m_fEvasionClock = 0.0f;
        if (m_iManoeuvresLeft <= 0)
        {
            m_bEvading = false;
            DrawEvasionDelay();
        }
        else
            m_pEvasionOrder = ChooseEvasion(nullptr);
        return;
    }
    EndEvasion();
}
