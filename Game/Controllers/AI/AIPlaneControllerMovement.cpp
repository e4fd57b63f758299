// The AI pilot's movement orders: making them, and the steps of the take-off and landing
// sequences, the evasion manoeuvres and the simple evade that give them their tasks.
#include "Game/Controllers/AI/AIPlaneController.h"

#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/EvasionManoeuvres.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/GroundOrders.h"
#include "Game/Controllers/AI/Orders_PP/LandingOrders.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "Platform/Win32/Rand.h"

#include <string>

namespace
{

// Gives null for an empty slot as well as for an order of another kind, so callers test the result
// and skip the step.
template <class TOrder>
TOrder* MovementOrder(const std::unique_ptr<CBaseOrder>& spOrder)
{
    return dynamic_cast<TOrder*>(spOrder.get());
}

// Aerobatic indices of the evasion manoeuvres.
constexpr int32_t ZIGZAG_INDEX = 4;
constexpr int32_t VERTICAL_ZIGZAG_INDEX = 5;
constexpr int32_t BARREL_ROLL_INDEX = 6;
constexpr int32_t TILT_INDEX = 7;
} // namespace

// Each assignment destroys the order that was in the slot, so m_pCurrentOrder must not point at
// one of them when this runs again. The follow-path slot is the exception.
void CAIPlaneController::MakeMovementOrders()
{
    ICockpit* pCockpit = GetCockpit();
    CActionSet* pSet = m_spActionSet.get();
    m_Orders.m_spFollowPoint = std::make_unique<CFollowPointOrder_PP>(pCockpit, pSet);
    // A follow-path order that is already there is kept, together with whatever path it was given.
    // The choice between bomber and ordinary kind is therefore made once, from the plane's class
    // and model at that moment.
    if (!m_Orders.m_spFollowPath)
    {
        if (FliesBomberPaths())
            m_Orders.m_spFollowPath = std::make_unique<CBomberFollowPathOrder_PP>(pCockpit, pSet);
        else
            m_Orders.m_spFollowPath = std::make_unique<CFollowPathOrder_PP>(pCockpit, pSet);
    }
    m_Orders.m_spGroundMovement = std::make_unique<CGroundMovementOrder_PP>(pCockpit, pSet);
    m_Orders.m_spPrepareToTakeOff = std::make_unique<CPrepareToTakeOffOrder_PP>(pCockpit, pSet);
    m_Orders.m_spSimpleEvade = std::make_unique<CSimpleEvadeOrder_PP>(pCockpit, pSet);
    m_Orders.m_spAvoidCollision = std::make_unique<CAvoidCollisionOrder_PP>(pCockpit, pSet);
    m_Orders.m_spStart = std::make_unique<CStartOrder_PP>(pCockpit, pSet);
    m_Orders.m_spLand = std::make_unique<CLandOrder_PP>(pCockpit, pSet);
    m_Orders.m_spLeveling = std::make_unique<CLevelingOrder_PP>(pCockpit, pSet);
    m_Orders.m_spFakeSteer = std::make_unique<CFakeSteerOrder_PP>(pCockpit, pSet);
    // These fill slots 4 to 7; slots 0 to 3 belong to the loops that StartLoop starts.
    m_Orders.m_aspAerobatic[ZIGZAG_INDEX] = std::make_unique<CZigzagOrder_AL>(pCockpit, pSet);
    m_Orders.m_aspAerobatic[VERTICAL_ZIGZAG_INDEX] = std::make_unique<CVerticalZigzagOrder_AL>(pCockpit, pSet);
    m_Orders.m_aspAerobatic[BARREL_ROLL_INDEX] = std::make_unique<CBarrelRoll_AL>(pCockpit, pSet);
    m_Orders.m_aspAerobatic[TILT_INDEX] = std::make_unique<CTiltOrder_AL>(pCockpit, pSet);
    m_Orders.m_spClearButtons = std::make_unique<CClearButtonsOrder_PP>(pCockpit, pSet);
}

bool CAIPlaneController::FliesBomberPaths() const
{
    // The one mission whose model-15 planes fly their paths as bombers.
    static const char* const BOMBER_PATH_MISSIONS[] = {"Scripts\\Pacific_MS_01.lua"};
    // Class 1 planes fly bomber paths except model 5, which falls through to the next test and
    // fails it, as 5 is not 15.
    if (m_iPlaneClass == 1 && m_iPlaneModel != 5)
        return true;
    return m_iPlaneModel == 15 && IsMissionScriptOneOf(BOMBER_PATH_MISSIONS, 1);
}

void CAIPlaneController::SetLeveling(bool bLeveling)
{
    // Counts switches from off to on, not calls: true, true, false, true adds two.
    if (bLeveling && !m_bLeveling)
        ++CAIMovementOrderCounter::Get().m_iLevelings;
    m_bLeveling = bLeveling;
}

void CAIPlaneController::InitTaxiToRunway()
{
    CEntity3D* pStart = m_pTakeOffBoundary ? m_pTakeOffBoundary->GetStart() : nullptr;
    CEntity3D* pEnd = m_pTakeOffBoundary ? m_pTakeOffBoundary->GetEnd() : nullptr;
    // Both ends are needed. If one is missing, neither order is touched and they keep their
    // earlier targets.
    if (!pStart || !pEnd)
        return;
    const OrvexVector3f a = pStart->GetGlobalPosition();
    const OrvexVector3f b = pEnd->GetGlobalPosition();
    // Both legs are prepared together: the ground movement order taxies to the boundary's start at
    // speed 10, and the prepare order then heads for its end at speed 50, which points the plane
    // along the boundary.
    if (auto* pPrepare = MovementOrder<CFlyToOrder>(m_Orders.m_spPrepareToTakeOff))
        pPrepare->Init(b.x, b.y, b.z, 1.0f, 50.0f, true);
    if (auto* pTaxi = MovementOrder<CFlyToOrder>(m_Orders.m_spGroundMovement))
        pTaxi->Init(a.x, a.y, a.z, 1.0f, 10.0f, true);
}

void CAIPlaneController::StartTakeOffRun()
{
    auto* pStart = MovementOrder<CStartOrder_PP>(m_Orders.m_spStart);
    if (!pStart)
        return;
    // Along the boundary the plane taxied to and lined up on, not the runway's first one.
    pStart->Init(m_pRunway, m_pTakeOffBoundary);
    // For an airport named Alpha and a boundary starting at B1 the label reads "from Alpha
    // (boundary B1)". It goes to the order together with the time OrderTakeOff noted.
    std::string sLabel = "from ";
    sLabel += m_pAirport ? m_pAirport->GetName().GetBuffer() : "";
    if (m_pTakeOffBoundary)
    {
        sLabel += " (boundary ";
        sLabel += m_pTakeOffBoundary->GetStartName().GetBuffer();
        sLabel += ")";
    }
    pStart->SetReportLabel(sLabel, m_dTakeOffOrdered);
}

bool CAIPlaneController::StartLanding()
{
    auto* pLand = MovementOrder<CLandOrder>(m_Orders.m_spLand);
    if (!pLand || !m_pRunway)
        return false;
    // When the order refuses the runway, the occupant is cleared while the pointer is still held,
    // and only then is the pointer dropped. Without a runway, StartAvoidCollision may again act
    // during a landing order.
    if (!pLand->Init(m_pRunway))
    {
        m_pRunway->ClearOccupant();
        m_pRunway = nullptr;
        return false;
    }
    // The label is extra: a landing order of another kind goes without it, and the landing still
    // counts as started.
    if (auto* pLandPP = dynamic_cast<CLandOrder_PP*>(pLand))
        pLandPP->SetReportLabel(std::string("at ") + (m_pAirport ? m_pAirport->GetName().GetBuffer() : ""),
                                m_dLandOrdered);
    return true;
}

void CAIPlaneController::InitTaxiToParking()
{
    if (!m_pParkingPoint)
        return;
    const OrvexVector3f p = m_pParkingPoint->GetGlobalPosition();
    // This is the same order that taxied the plane to the runway, so its old target is
    // overwritten.
    if (auto* pTaxi = MovementOrder<CFlyToOrder>(m_Orders.m_spGroundMovement))
        pTaxi->Init(p.x, p.y, p.z, 1.0f, 10.0f, true);
}

void CAIPlaneController::StartEvasionManoeuvre(int32_t iIndex, int32_t iTable)
{
    // An index outside 0 to 7 or an empty slot gives a null order. Every cast below then fails and
    // nothing starts.
    CBaseOrder* pOrder = iIndex >= 0 && iIndex < 8 ? m_Orders.m_aspAerobatic[iIndex].get() : nullptr;
    if (auto* pZigzag = dynamic_cast<CZigzagOrder_AL*>(pOrder))
    {
        const float u = RandomUnit();
        // The back table draws from a narrower, steeper range. With u at 0.5 it gives 52.5, while
        // the other tables give 45; both ranges end at 60.
        pZigzag->Start(iTable == TABLE_BACK ? 45.0f + 15.0f * u : 30.0f + 30.0f * u);
    }
    else if (auto* pVertical = dynamic_cast<CVerticalZigzagOrder_AL*>(pOrder))
        pVertical->Start(30.0f + 15.0f * RandomUnit());
    else if (auto* pRoll = dynamic_cast<CBarrelRoll_AL*>(pOrder))
        pRoll->Start(1.0f);
    else if (auto* pTilt = dynamic_cast<CTiltOrder_AL*>(pOrder))
        pTilt->Start((MsvcRand() & 1) != 0);
}

CBaseOrder* CAIPlaneController::StartSimpleEvade()
{
    // Counts entries into the evade, not steps of it. The order is only returned here, so the
    // count stays right as long as the caller makes it the current one.
    if (m_pCurrentOrder != m_Orders.m_spSimpleEvade.get())
        ++CAIOrderCounter::Get().m_iSimpleEvades;
    // A target that is not a plane is passed on as null by the cast.
    if (auto* pEvade = MovementOrder<CEvadeOrder>(m_Orders.m_spSimpleEvade))
        pEvade->Init(dynamic_cast<CBasePlane*>(m_pTarget));
    return m_Orders.m_spSimpleEvade.get();
}
