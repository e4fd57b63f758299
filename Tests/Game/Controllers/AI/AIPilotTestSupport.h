// The AI pilots' small world and the group AI's view of them: a mission area with the random
// generator seeded, planes flying level in it and their pilots, bullets from a plane; a formation
// member whose order bits the test sets with the formation's owner, and the scene's plane list
// the master AI reads.
#pragma once

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/GroupOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AIPilotTest
{
// --- Pilots --------------------------------------------------------------------------------------

// A mission area of 10000 x 8000 around the origin, heights 100 to 2100, and the random generator
// seeded with the fixture's seed, for every test.
class CAIPilotFixture : public PlaneTest::CPlaneFixture
{
protected:
    explicit CAIPilotFixture(uint32_t uSeed = 7) : m_uSeed(uSeed) {}

    void SetUp() override
    {
        PlaneTest::CPlaneFixture::SetUp();
        m_Terrain.m_fCentreX = 0.0f;
        m_Terrain.m_fCentreY = 0.0f;
        m_Terrain.m_fHalfSizeX = 5000.0f;
        m_Terrain.m_fHalfSizeY = 4000.0f;
        m_Terrain.m_fMinHeight = 100.0f;
        m_Terrain.m_fMaxHeight = 2100.0f;
        Session().m_pTerrainInfo = &m_Terrain;
        MsvcSrand(m_uSeed);
    }
    void TearDown() override
    {
        Session().m_pTerrainInfo = nullptr;
        PlaneTest::CPlaneFixture::TearDown();
    }

    // A plane of the player (0 for the AI), side and type flying level at 100 at the position,
    // nose along the direction.
    PlaneTest::CTestPlane& Flying(int32_t iPlayer, const OrvexVector3f& vPosition, int32_t iSide = ECS_ALLIED,
                                  int32_t iType = 0, const OrvexVector3f& vForward = OrvexVector3f(1.0f, 0.0f, 0.0f))
    {
        PlaneTest::CTestPlane& plane = MakePlane(iPlayer, iType);
        plane.GetDesc().m_eConflictSide = static_cast<EConflictSide>(iSide);
        Place(plane, vPosition, vForward);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetFlightSpeed(100.0f);
        return plane;
    }
    // At the position, level, with the nose along the direction.
    static void Place(CBasePlane& plane, const OrvexVector3f& vPosition,
                      const OrvexVector3f& vForward = OrvexVector3f(1.0f, 0.0f, 0.0f))
    {
        plane.SetPosition(vPosition);
        const OrvexVector3f f = vForward * (1.0f / vForward.Length());
        const OrvexVector3f l = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(f);
        plane.SetOrientation(OrvexMatrix3x3::FromColumns(f, l * (1.0f / l.Length()), f.Cross(l * (1.0f / l.Length()))));
    }
    static CAIPlaneController& Pilot(CBasePlane& plane) { return *plane.GetControllerManager()->GetAIPilot(); }

    // A machine-gun bullet of the shooter's weapon hitting the target.
    void Shoot(CBasePlane& shooter, CBasePlane& target)
    {
        m_vWeapons.push_back(std::make_unique<GameObjectsTest::CFakeWeapon>(&shooter));
        GameObjectsTest::CFakeBullet bullet(m_vWeapons.back().get(), EBT_MACHINEGUN, 1.0f, 0.0f);
        target.GetBulletCreatedEvent().Fire(&bullet);
    }

    STerrainInfo m_Terrain;
    std::vector<std::unique_ptr<GameObjectsTest::CFakeWeapon>> m_vWeapons;

private:
    uint32_t m_uSeed;
};

// --- Formations ----------------------------------------------------------------------------------

// A member seen from the formation: its plane, its order bits (the test sets them) and what it
// was told; an escort makes it follow.
class CFakeMember : public IAIPlaneControllerGroupInterface
{
public:
    explicit CFakeMember(CBasePlane* pPlane = nullptr) : m_pPlane(pPlane) {}
    bool IsFollowingGroupOrders() const override { return true; }
    void SetCurrentOrderAsSecondary() override {}
    void OrderAttack(ICockpit*) override {}
    void OrderKamikaze(ICockpit*) override {}
    void OrderEscort(CInteractiveObject* pObject, float x, float y, float z, float) override
    {
        m_pEscorted = pObject;
        m_vOffset = OrvexVector3f(x, y, z);
        m_iBits = EPOT_FOLLOW;
    }
    void OrderFollow(CInteractiveObject*, float, float, float, float) override {}
    COrder* OrderFollowPath(CPath3D*, float, float, int32_t) override { return nullptr; }
    void OrderFlyTo(float, float, float, float, float) override {}
    void OrderGroundAttack(CInteractiveObject*) override {}
    void OrderGroundKamikaze(CInteractiveObject*) override {}
    void OrderTakeOff(IAirport*, IAirport::IRunway*, IAirport::IRunwayBoundry*) override {}
    void OrderLand(IAirport*) override {}
    void OrderKeepAlive(const float[4], const float[4]) override {}
    void OrderKeepClose(CInteractiveObject*) override {}
    void OrderBombingRun(CInteractiveObject*, bool, float, float) override {}
    void SetFormationSlot(int32_t iSlot) override { m_iSlot = iSlot; }
    int32_t GetFormationSlot() const override { return m_iSlot; }
    int32_t GetOrderType() const override { return m_iBits; }
    int32_t GetOrderTypeBits() const override { return m_iBits; }
    ICockpit* GetCockpit() const override { return m_pPlane; }

    CBasePlane* m_pPlane;
    int32_t m_iBits = EPOT_KEEP_ALIVE;
    int32_t m_iSlot = -1;
    CInteractiveObject* m_pEscorted = nullptr;
    OrvexVector3f m_vOffset;
};

// The formation's owner: the members it was asked to order, which fly to a point.
class COwnerOrder : public CGroupOrder<SGroupOrder_FlyTo>
{
public:
    void Start() override {}
    void Update(float) override {}
    void Stop() override {}
    void AddMember(IAIPlaneControllerGroupInterface*) override {}
    void RemoveMember(IAIPlaneControllerGroupInterface*) override {}
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override
    {
        m_vGiven.push_back(pMember);
        if (auto* pFake = dynamic_cast<CFakeMember*>(pMember))
            pFake->m_iBits = EPOT_FLYTO;
    }
    std::vector<IAIPlaneControllerGroupInterface*> m_vGiven;
};

// Members on flying planes of the type, and their formation's owner.
class CFormationFixture : public PlaneTest::CPlaneFixture
{
protected:
    CFakeMember& Member(int32_t iType = 0)
    {
        m_vMembers.push_back(std::make_unique<CFakeMember>(&MakePlane(0, iType)));
        m_vMembers.back()->m_pPlane->SetPlaneState(EPS_FLYING);
        return *m_vMembers.back();
    }

    COwnerOrder m_Owner;
    std::vector<std::unique_ptr<CFakeMember>> m_vMembers;
};

// --- Master AI -----------------------------------------------------------------------------------

// The scene's planes, in the order added.
class CPlaneList : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CObjectColection<CBasePlane>* GetPlanes() override { return &m_Planes; }
    CObjectColection<CBasePlane> m_Planes{8};
};

// Planes flying in the physics, listed for the master AI under names of their own.
class CPlaneListFixture : public PlaneTest::CPlaneFixture
{
protected:
    // A plane flying along x at the speed and position, flown by a human player when asked,
    // added to the list.
    PlaneTest::CTestPlane& Flying(CPlaneList& list, const OrvexVector3f& v, bool bHuman = false, float fSpeed = 100.0f)
    {
        PlaneTest::CTestPlane& plane = MakePlane(bHuman ? 1 : 0);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetFlightSpeed(fSpeed);
        plane.SetPosition(v);
        if (bHuman)
            plane.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
        m_vNames.push_back("Plane_" + std::to_string(m_vNames.size()));
        list.m_Planes.Add(&plane, m_vNames.back().c_str());
        return plane;
    }
    static bool Avoiding(CBasePlane& plane) { return plane.GetControllerManager()->GetAIPilot()->IsAvoiding(); }

    std::unique_ptr<CVNPhysXManager> m_pPhysics = std::make_unique<CVNPhysXManager>();
    std::vector<std::string> m_vNames;
};
} // namespace AIPilotTest
