// The manual plane controllers' test bed: the input adapter's bed (a stand-in engine with the
// headless input layer, the profiles and a polling thread) with an 800 x 600 video mode, a
// mission and a player's plane whose controller manager the test sets up, and frames that run
// as the game runs them: the devices read, the adapter's update, the plane's controllers.
#pragma once

#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Game/VNManagers/InputAdapter/InputAdapterFixture.h"

#include "Game/Controllers/ManualControllers/PCPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/SteeringModes/PlaneControllerMode.h"
#include "Platform/Vision/VisHeadlessWindow.h"

#include <memory>

namespace ManualControllerTest
{
class CManualControllerTest : public InputAdapterTest::CInputAdapterTest
{
protected:
    static constexpr float DT = 0.02f;

    void SetUp() override
    {
        InputAdapterTest::CInputAdapterTest::SetUp();
        VVideoConfig video;
        video.m_iXRes = 800;
        video.m_iYRes = 600;
        VisHeadlessWindow::Open(video, 0);
        m_fSavedFrameTime = CGlobalData::GetInstance()->m_session.m_frameTime;
        CGlobalData::GetInstance()->m_session.m_frameTime = DT;
        m_pPlane = std::make_unique<PlaneTest::CTestPlane>(0);
        m_pPlane->SetDescription(PlaneTest::PlaneDesc(0, 1));
        // The test plane's type has no retractable gear; its button is watched all the same.
        m_pPlane->SetLandingGearBlocked(false);
    }
    void TearDown() override
    {
        m_pPlane.reset();
        CGlobalData::GetInstance()->m_session.m_frameTime = m_fSavedFrameTime;
        VisHeadlessWindow::Close();
        InputAdapterTest::CInputAdapterTest::TearDown();
        VInputTestAccess::Reset();
    }

    CPlaneControllerManager& Controllers() { return *m_pPlane->GetControllerManager(); }
    CBasePlane& Plane() { return *m_pPlane; }
    // The player flies the plane with the device kind in the steering scheme, as the player
    // object sets it up.
    void Fly(int32_t iType, int32_t iMode, int32_t iOwner = CPlaneControllerManager::OWNER_MANUAL)
    {
        Controllers().SetPlayer(0);
        Controllers().SetControlOwner(iOwner);
        Plane().SetControllerSettings(iType, iMode);
    }
    // Frames as the game runs them.
    void Frames(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
        {
            Poll();
            Adapter().Update(DT);
            Controllers().Update(DT);
        }
    }
    CPCPlaneController& PC() { return *dynamic_cast<CPCPlaneController*>(Controllers().GetManualController()); }
    // The engine key of player 1's binding, pressed or released.
    static void Key(int32_t iBinding, bool bDown)
    {
        const int iControl = VKeyboardControlOfLetter(static_cast<char>(GetConfigData()->GetKeyBinding(0, iBinding)));
        VInputTestAccess::SetKeyValue(iControl, bDown ? 1.0f : 0.0f);
    }
    // A game signal of player 1 as the adapter raises it.
    void Signal(int32_t iId, bool bPressed)
    {
        Adapter().GetPlayer(0).m_aGameSignals[iId].Call(
            {iId, bPressed ? CInputAdapter::SIGNAL_PRESSED : CInputAdapter::SIGNAL_RELEASED});
    }

    std::unique_ptr<PlaneTest::CTestPlane> m_pPlane;
    GameObjectsTest::CTestMission m_Mission;
    float m_fSavedFrameTime = 0.0f;
};
} // namespace ManualControllerTest
