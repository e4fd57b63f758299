// The object extensions: the sound extension's camera rule, the control extension's order and
// its tolerance of a missing control, the explosion and turret forwarding, and the physics
// extension's start record.
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/ObjectWithControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithPhysicSimulation/ObjectWithPhysicSimulation.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"
#include "Game/Objects/ObjectExtension/ObjectWithTurrets/ObjectWithTurrets.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The program's engine on a headless 800 x 600 window, with cameras placed in the players'
// views of a screen layout.
class CSoundDistanceTest : public CEngineFixture
{
protected:
    // The window is opened before CreateEngine, so the engine is created with the 800 x 600 window
    // already there.
    void SetUp() override
    {
        CEngineFixture::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        CreateEngine();
    }
    void TearDown() override
    {
        // The viewports hold raw pointers to cameras that m_vCameras owns, so the pointers are
        // cleared before the cameras are destroyed. Both steps come before the base TearDown,
        // because Render() reaches the viewports through the engine.
        for (int32_t i = 0; i < Render()->GetScreenViewportCount(); ++i)
            Render()->GetScreenViewport(i)->m_pCamera = nullptr;
        m_vCameras.clear();
        CEngineFixture::TearDown();
    }
    static CRenderManager* Render() { return GetOrvexEngine()->GetRenderManager(); }
    // A camera at the position, shown in that viewport.
    void Show(int32_t iViewport, const OrvexVector3f& vPosition)
    {
        // Each call adds a camera and replaces the one the viewport showed. The replaced camera
        // stays in m_vCameras until TearDown.
        m_vCameras.push_back(std::make_unique<CCamera>());
        m_vCameras.back()->SetGlobalPosition(vPosition);
        Render()->GetScreenViewport(iViewport)->m_pCamera = m_vCameras.back().get();
    }

private:
    // Owns the cameras behind the viewports' raw pointers. Each camera has its own heap
    // allocation, so its address stays valid when the vector grows.
    std::vector<std::unique_ptr<CCamera>> m_vCameras;
};

// A control that writes what it was called with.
class CExtensionTestControl : public IObjectControl
{
public:
    void Update(float) override { m_vCalls.push_back("update"); }
    void Activate() override {}
    void Deactivate() override {}
    float SetPosition(float) override
    {
        m_vCalls.push_back("position");
        return m_fSpeed;
    }
    // Returns the address of a member, so the result is valid only as long as this control lives.
    const OrvexVector3f* SetOrientation(float) override
    {
        m_vCalls.push_back("orientation");
        return &m_vAngular;
    }
    std::vector<std::string> m_vCalls;
    float m_fSpeed = 3.0f;
    OrvexVector3f m_vAngular{0.1f, 0.2f, 0.3f};
};
} // namespace

TEST_F(CSoundDistanceTest, NearIsWithin2000AlongEveryAxisOfTheOnePlayersCamera)
{
    // The sound is at the origin and the limit is inclusive: 2000 is near, 2000.5 is far. The
    // third camera is about 3200 units away in a straight line, yet near, because each axis is
    // compared on its own. The last case goes past the limit on the negative side, so the sign
    // must not matter.
    struct SCase
    {
        OrvexVector3f m_vCamera;
        bool m_bFar;
    };
    const SCase aCases[] = {
        {OrvexVector3f(2000.0f, 0.0f, 0.0f), false},    {OrvexVector3f(2000.5f, 0.0f, 0.0f), true},
        {OrvexVector3f(1500.0f, -2000.0f, 1999.0f), false}, {OrvexVector3f(0.0f, 0.0f, -2000.5f), true},
    };
    // Viewport 0 is the whole window and viewport 1 the player's view, the one the loop puts its
    // cameras in.
    ASSERT_EQ(Render()->GetScreenViewportCount(), 2) << "the whole window and the one player's view";
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_vCamera.x + c.m_vCamera.z);
        // Replaces the camera of the previous case, so only the current case's position counts.
        Show(1, c.m_vCamera);
        EXPECT_EQ(SSoundCameraDistance::IsFarFromEveryCamera(OrvexVector3f()), c.m_bFar);
    }
}

TEST_F(CSoundDistanceTest, TheWholeWindowOrViewsWithoutCamerasLeaveEverythingFar)
{
    Render()->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    ASSERT_EQ(Render()->GetScreenViewportCount(), 3);
    const OrvexVector3f vHere(0.0f, 0.0f, 0.0f);
    Show(0, vHere); // the whole window's, skipped
    EXPECT_TRUE(SSoundCameraDistance::IsFarFromEveryCamera(vHere));
    // This is a player's view, but its camera is 5000 units off along x, beyond the 2000 limit.
    Show(1, OrvexVector3f(5000.0f, 0.0f, 0.0f));
    EXPECT_TRUE(SSoundCameraDistance::IsFarFromEveryCamera(vHere));
    Show(2, vHere); // any near player camera is enough
    EXPECT_FALSE(SSoundCameraDistance::IsFarFromEveryCamera(vHere));
    // With null as the first argument the answer is far, although the camera in viewport 2 stands
    // exactly at this point.
    EXPECT_TRUE(SSoundCameraDistance::IsFarFromEveryCamera(nullptr, vHere));
    Render()->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
}

TEST(ObjectWithControl, EachFrameUpdatesThenMovesThenTurnsAndKeepsThePreviousSpeed)
{
    CEntity3D owner;
    TObjectWithControl<CEntity3D, IObjectControl> extension(&owner);
    extension.Update(0.1f); // no control: nothing changes
    EXPECT_EQ(extension.GetSpeed(), 0.0f);
    EXPECT_EQ(extension.GetAngularVelocity().x, 0.0f);
    CExtensionTestControl control;
    extension.SetModel(&control);
    extension.Update(0.1f);
    // The first update took the speed 3. A different second value lets the checks tell the current
    // speed (5) from the previous one (3).
    control.m_fSpeed = 5.0f;
    extension.Update(0.1f);
    EXPECT_EQ(extension.GetSpeed(), 5.0f);
    EXPECT_EQ(extension.GetPreviousSpeed(), 3.0f);
    EXPECT_EQ(extension.GetAngularVelocity().y, 0.2f);
    const std::vector<std::string> vExpected{"update", "position", "orientation", "update", "position", "orientation"};
    EXPECT_EQ(control.m_vCalls, vExpected);
    // Without a control, Update must leave both speeds alone. If it still moved the current speed
    // into the previous one, GetPreviousSpeed would give 5 instead of 3.
    extension.SetModel(nullptr);
    extension.Update(0.1f);
    EXPECT_EQ(extension.GetSpeed(), 5.0f);
    EXPECT_EQ(extension.GetPreviousSpeed(), 3.0f);
}

namespace
{
// Has no base class: the extension takes the body type as a template argument, so these methods
// are matched by name and signature. It records the starts and counts the stops.
class CExtensionTestBody
{
public:
    // Stores a copy of each record, so the test can check them after the calls have returned.
    void StartSimulation(const SPhysicSimulationDesc& desc) { m_vStarts.push_back(desc); }
    void StopSimulation() { ++m_iStops; }
    OrvexVector3f GetSimulatedPosition() { return OrvexVector3f(1.0f, 2.0f, 3.0f); }
    OrvexVector3f GetSimulatedRotation() { return OrvexVector3f(); }
    std::vector<SPhysicSimulationDesc> m_vStarts;
    int m_iStops = 0;
};

class CExtensionTestTurrets
{
public:
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool b) { m_bEnabled = b; }
    void Update(float) { ++m_iUpdates; }
    void SetTurretsDestroyed(bool b) { m_bDestroyed = b; }
    void SetTurretsShootingEnabled(bool) {}
    void SetTurretsImmortal(bool) {}
    // Starts disabled, so the first Update in the test meets a disabled set.
    bool m_bEnabled = false;
    bool m_bDestroyed = false;
    int m_iUpdates = 0;
};
} // namespace

TEST(ObjectWithPhysicSimulation, EveryStartPassesTheFixedMassAndAStopWithoutStartStillStops)
{
    CEntity3D owner;
    CExtensionTestBody body;
    TObjectWithPhysicSimulation<CEntity3D, CExtensionTestBody> extension(&owner);
    extension.SetModel(&body);
    // Nothing has been started yet, but the stop still reaches the body.
    extension.StopSimulation();
    EXPECT_EQ(body.m_iStops, 1);
    // The two vectors differ in value and in axis, so swapped linear and angular velocities would
    // show in the checks below.
    extension.StartSimulation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 2.0f));
    // A second start without a stop in between is passed on as well, which makes two records.
    extension.StartSimulation(OrvexVector3f(), OrvexVector3f());
    ASSERT_EQ(body.m_vStarts.size(), 2u);
    for (const SPhysicSimulationDesc& desc : body.m_vStarts)
    {
        EXPECT_EQ(desc.m_fMass, 1000.0f);
        EXPECT_EQ(desc.m_fFactor, 1.0f);
        EXPECT_EQ(desc.m_fFirstCoefficient, 0.95f);
        EXPECT_EQ(desc.m_fSecondCoefficient, 0.95f);
    }
    EXPECT_EQ(body.m_vStarts[0].m_vLinearVelocity.x, 1.0f);
    EXPECT_EQ(body.m_vStarts[0].m_vAngularVelocity.z, 2.0f);
    // The body has no query for this, so the answer comes from the extension itself.
    EXPECT_TRUE(extension.IsSimulating());
    EXPECT_EQ(extension.GetSimulatedPosition().y, 2.0f);
    extension.StopSimulation();
    EXPECT_FALSE(extension.IsSimulating());
}

TEST(ObjectWithTurrets, ADisabledTurretSetIsNotUpdated)
{
    CEntity3D owner;
    CExtensionTestTurrets turrets;
    TObjectWithTurrets<CEntity3D, CExtensionTestTurrets> extension(&owner);
    extension.SetModel(&turrets);
    extension.Update(0.1f);
    EXPECT_EQ(turrets.m_iUpdates, 0);
    // Enabling goes through the extension, and the next Update then reaches the set: the count
    // goes from 0 to 1.
    extension.SetTurretsEnabled(true);
    extension.Update(0.1f);
    EXPECT_EQ(turrets.m_iUpdates, 1);
    extension.SetTurretsDestroyed(true);
    EXPECT_TRUE(turrets.m_bDestroyed);
}
