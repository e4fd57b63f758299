// The vehicle path control: the eased turns and their lengths, a vehicle standing on the
// start, paths of one node or none, the end of open, closed and looping paths, waiting out of
// sight, the jump onto the path, and the merge onto a near path.
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehiclePathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/VehicleModel.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float VEHICLE_PATH_TEST_FRAME = 0.05f;

class CPathTestVehicle : public CBaseVehicle
{
public:
    explicit CPathTestVehicle(int32_t eType = EOT_VEHICLE) { m_Desc.m_eObjectType = eType; }
    ~CPathTestVehicle() override
    {
        CShapeExtension::SetModel(nullptr);
    }
    void GiveShape() { m_pShape = std::make_unique<CVehicleModel>(this); CShapeExtension::SetModel(m_pShape.get()); }

private:
    std::unique_ptr<CVehicleModel> m_pShape;
};

class CVehiclePathControlTest : public ::testing::Test
{
protected:
    void AddNode(const OrvexVector3f& v)
    {
        m_Nodes.push_back(std::make_unique<PathNode3D>(v, v, v));
        m_Path.AddNode(m_Nodes.back().get());
    }
    void MakePath(const OrvexVector3f& vFrom, const OrvexVector3f& vTo)
    {
        AddNode(vFrom);
        AddNode(vTo);
        m_Path.SetLength((vTo - vFrom).Length());
    }
    // Updates until the state is reached; the seconds it took (or -1 after 1000 updates).
    float SecondsUntil(int32_t iState)
    {
        for (int i = 1; i <= 1000; ++i)
        {
            m_Control.Update(VEHICLE_PATH_TEST_FRAME);
            if (m_Control.GetState() == iState)
                return static_cast<float>(i) * VEHICLE_PATH_TEST_FRAME;
        }
        return -1.0f;
    }
    CPathTestVehicle m_Owner;
    CVehiclePathControl m_Control{&m_Owner};
    std::vector<std::unique_ptr<PathNode3D>> m_Nodes;
    CPath3D m_Path;
};
} // namespace

TEST(CVehiclePathEaseTest, TheEaseRisesSmoothlyFromZeroToOne)
{
    struct SCase
    {
        float m_fP, m_fExpected;
    };
    for (const SCase& c : {SCase{0, 0}, SCase{0.25f, 0.125f}, SCase{0.5f, 0.5f}, SCase{0.75f, 0.875f}, SCase{1, 1}})
        EXPECT_FLOAT_EQ(CVehiclePathControl::Ease(c.m_fP), c.m_fExpected) << c.m_fP;
}

TEST_F(CVehiclePathControlTest, ATurnOfHalfACircleLastsTenSecondsBeforeTheVehicleDrives)
{
    // Facing +x, the path behind it.
    MakePath(OrvexVector3f(-100, 0, 0), OrvexVector3f(-200, 0, 0));
    m_Control.Start(&m_Path, 10.0f, false);
    ASSERT_EQ(m_Control.GetState(), CVehiclePathControl::STATE_TURN_TO_START);
    const float fSeconds = SecondsUntil(CVehiclePathControl::STATE_APPROACH);
    EXPECT_NEAR(fSeconds, 10.0f, VEHICLE_PATH_TEST_FRAME + 1e-3f);
    EXPECT_EQ(m_Control.SetPosition(VEHICLE_PATH_TEST_FRAME), 10.0f) << "the approach drives";
    EXPECT_NEAR(m_Owner.GetGlobalDirection().x, -1.0f, 1e-4f) << "facing the start";
    const OrvexMatrix3x3& m = m_Owner.GetOrientationMatrix();
    for (float f : m.m_f)
        EXPECT_TRUE(std::isfinite(f)) << "no degenerate orientation half way";
    EXPECT_NEAR(m_Owner.GetGlobalSideDirection().Length(), 1.0f, 1e-3f);
}

TEST_F(CVehiclePathControlTest, AVehicleOnTheStartPointTurnsToThePathAtOnce)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(0, 100, 0));
    m_Control.Start(&m_Path, 10.0f, false);
    m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    EXPECT_EQ(m_Control.GetState(), CVehiclePathControl::STATE_TURN_TO_PATH);
    // A quarter turn: 5 s.
    EXPECT_NEAR(SecondsUntil(CVehiclePathControl::STATE_FOLLOW), 5.0f, VEHICLE_PATH_TEST_FRAME + 1e-3f);
    EXPECT_NEAR(m_Owner.GetGlobalDirection().y, 1.0f, 1e-3f);
}

TEST_F(CVehiclePathControlTest, APathOfOneNodeOrNoneIsDrivenToAndFinishes)
{
    for (int iNodes : {0, 1})
    {
        CPathTestVehicle owner;
        owner.SetPosition(OrvexVector3f(-30, 0, 0));
        CVehiclePathControl control(&owner);
        CPath3D path;
        std::vector<std::unique_ptr<PathNode3D>> nodes;
        const OrvexVector3f vNode(0, 0, 0);
        if (iNodes == 1)
        {
            nodes.push_back(std::make_unique<PathNode3D>(vNode, vNode, vNode));
            path.AddNode(nodes.back().get());
        }
        control.Start(&path, 10.0f, true);
        int i = 0;
        for (; i < 1000 && !control.IsFinished(); ++i)
            control.Update(VEHICLE_PATH_TEST_FRAME);
        EXPECT_TRUE(control.IsFinished()) << iNodes;
        EXPECT_EQ(control.SetPosition(0.0f), 0.0f) << iNodes;
        EXPECT_NEAR(owner.GetGlobalPosition().x, 0.0f, 0.5f) << iNodes;
    }
}

TEST_F(CVehiclePathControlTest, TheEndOfAPathByLoopAndClosure)
{
    struct SCase
    {
        bool m_bLoop, m_bClosed;
        int32_t m_iState;
        // The engine joins the last node back to the first; the last node lies elsewhere, so
        // this is no loop of the vehicle's: it waits at the end out of sight like an open path.
        bool m_bEngineClosed = false;
        // The last node turns back across the first's diagonal: the ends differ by (-50, 50, 0),
        // which add up to nothing, and still lie 70 apart.
        bool m_bTurnsBack = false;
    };
    for (const SCase& c : {SCase{false, false, CVehiclePathControl::STATE_FINISHED},
                           SCase{true, false, CVehiclePathControl::STATE_WAIT_UNSEEN},
                           SCase{true, true, CVehiclePathControl::STATE_FOLLOW},
                           SCase{true, false, CVehiclePathControl::STATE_WAIT_UNSEEN, true},
                           SCase{true, false, CVehiclePathControl::STATE_WAIT_UNSEEN, false, true}})
    {
        CPathTestVehicle owner;
        CVehiclePathControl control(&owner);
        CPath3D path;
        std::vector<std::unique_ptr<PathNode3D>> nodes;
        std::vector<OrvexVector3f> points = {{10, 0, 0}, {60, 0, 0}, {60, c.m_bTurnsBack ? -50.0f : 50.0f, 0}};
        if (c.m_bClosed)
            points.push_back(points.front());
        for (const OrvexVector3f& v : points)
        {
            nodes.push_back(std::make_unique<PathNode3D>(v, v, v));
            path.AddNode(nodes.back().get());
        }
        path.SetLength(c.m_bClosed || c.m_bEngineClosed ? 170.7f : 100.0f);
        path.SetClosed(c.m_bEngineClosed);
        control.StartAt(&path, 10.0f, c.m_bLoop, 0.0f);
        for (int i = 0; i < 400; ++i) // 20 s: past the end
            control.Update(VEHICLE_PATH_TEST_FRAME);
        EXPECT_EQ(control.IsClosed(), c.m_bClosed);
        EXPECT_EQ(control.GetState(), c.m_iState) << c.m_bLoop << " " << c.m_bClosed << " " << c.m_bEngineClosed << " " << c.m_bTurnsBack;
        EXPECT_EQ(control.IsFinished(), c.m_iState == CVehiclePathControl::STATE_FINISHED);
        if (c.m_bClosed)
        {
            EXPECT_LT(control.GetPathPosition(), 1.0f) << "wrapped";
        }
    }
}

TEST_F(CVehiclePathControlTest, AnOpenLoopingPathWaitsUntilNotVisibleThenRestarts)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(10, 0, 0));
    // A ground vehicle and a ship wait out of sight and start over.
    for (int32_t eKind : {EOT_VEHICLE, EOT_SHIP})
    {
        SCOPED_TRACE(eKind);
        CPathTestVehicle owner(eKind);
        CVehiclePathControl control(&owner);
        control.StartAt(&m_Path, 10.0f, true, 0.0f);
        for (int i = 0; i < 30; ++i)
            control.Update(VEHICLE_PATH_TEST_FRAME);
        ASSERT_EQ(control.GetState(), CVehiclePathControl::STATE_WAIT_UNSEEN);
        control.Update(VEHICLE_PATH_TEST_FRAME);
        EXPECT_EQ(control.GetState(), CVehiclePathControl::STATE_WAIT_UNSEEN) << "no shape: nothing tells it is unseen";
        EXPECT_EQ(control.SetPosition(0.0f), 0.0f);
        owner.GiveShape(); // never drawn: not visible
        control.Update(VEHICLE_PATH_TEST_FRAME);
        EXPECT_EQ(control.GetState(), CVehiclePathControl::STATE_FOLLOW);
        EXPECT_EQ(control.GetPathPosition(), 0.0f);
        control.Update(VEHICLE_PATH_TEST_FRAME);
        EXPECT_NEAR(owner.GetGlobalPosition().x, 0.5f, 1e-3f) << "back at the start, driving";
    }

    CPathTestVehicle train(EOT_TRAIN);
    CVehiclePathControl trainControl(&train);
    trainControl.StartAt(&m_Path, 10.0f, true, 0.0f);
    for (int i = 0; i < 30; ++i)
        trainControl.Update(VEHICLE_PATH_TEST_FRAME);
    EXPECT_TRUE(trainControl.IsFinished()) << "an owner that is neither a vehicle nor a ship finishes";
}

// On a steep climb the path point moves less than the point tolerance across the ground from
// one frame to the next: between the frames that take a new point the vehicle drives on along
// the path's direction at its speed, so it climbs every frame and stays on the path.
TEST_F(CVehiclePathControlTest, BetweenNewPathPointsAVehicleDrivesOnAlongThePath)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(1, 0, 100)); // 5 mm across per 0.5 m up
    const float fSpeed = 10.0f;
    m_Control.StartAt(&m_Path, fSpeed, false, 0.0f);
    m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    float fHeight = m_Owner.GetGlobalPosition().z;
    const float fStart = fHeight;
    for (int i = 1; i <= 40; ++i)
    {
        SCOPED_TRACE(i);
        m_Control.Update(VEHICLE_PATH_TEST_FRAME);
        const OrvexVector3f vAt = m_Owner.GetGlobalPosition();
        EXPECT_NEAR(vAt.z - fHeight, fSpeed * VEHICLE_PATH_TEST_FRAME, 0.05f) << "climbing every frame";
        EXPECT_NEAR(vAt.x, vAt.z * 0.01f, 0.011f) << "on the path";
        fHeight = vAt.z;
    }
    EXPECT_NEAR(fHeight - fStart, fSpeed * 40.0f * VEHICLE_PATH_TEST_FRAME, 0.5f);
}

TEST_F(CVehiclePathControlTest, StartAtOnThePathFollowedKeepsItAndPlacesTheVehicleHalfWay)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(100, 0, 0));
    m_Control.StartAt(&m_Path, 10.0f, false, 0.2f);
    m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    m_Control.StartAt(&m_Path, 10.0f, false, 0.5f);
    EXPECT_EQ(m_Control.GetPath(), &m_Path);
    m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    EXPECT_NEAR(m_Owner.GetGlobalPosition().x, 50.5f, 0.01f);
    EXPECT_TRUE(m_Control.IsOnPath());
}

TEST_F(CVehiclePathControlTest, AVehicleGivenNoSpeedStandsWhereItIsOnThePath)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(100, 0, 0));
    m_Control.StartAt(&m_Path, 10.0f, false, 0.5f);
    m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    m_Control.SetSpeed(0.0f);
    for (int i = 0; i < 20; ++i)
        m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    EXPECT_NEAR(m_Owner.GetGlobalPosition().x, 50.5f, 0.01f);
    EXPECT_FALSE(m_Control.IsFinished());
    m_Control.StartAt(&m_Path, 0.0f, false, 0.25f);
    m_Control.Update(VEHICLE_PATH_TEST_FRAME);
    EXPECT_NEAR(m_Owner.GetGlobalPosition().x, 25.0f, 0.01f) << "placed on the path at no speed";
}

TEST_F(CVehiclePathControlTest, AVehicleNearThePathMergesOntoIt)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(100, 0, 0));
    m_Owner.SetPosition(OrvexVector3f(-20, 0, 0));
    m_Control.Start(&m_Path, 10.0f, false);
    bool bMerged = false;
    for (int i = 0; i < 1000 && m_Control.GetState() != CVehiclePathControl::STATE_FOLLOW; ++i)
    {
        m_Control.Update(VEHICLE_PATH_TEST_FRAME);
        bMerged |= m_Control.GetState() == CVehiclePathControl::STATE_MERGE;
    }
    EXPECT_TRUE(bMerged);
    EXPECT_GT(m_Control.GetPathPosition(), 0.0f) << "the path clock ran while merging";
    EXPECT_NEAR(m_Owner.GetGlobalPosition().y, 0.0f, 1e-3f);
}
