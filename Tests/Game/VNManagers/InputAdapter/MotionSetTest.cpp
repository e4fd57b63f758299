// The console devices the adapter knows by name (motion controllers, their navigation partner,
// the camera): sets that form from two devices, the codes the lost-controller check reads from
// them, and vibration of the motion controller only. No device layer of this platform makes
// them, so they come from a connector of the test's own.
#include "OrvexEngine/Interface/Input/ArrayInputDeviceContext.h"
#include "Tests/Game/VNManagers/InputAdapter/InputAdapterFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace InputAdapterTest;

namespace
{
typedef CControllerManager CCM;

// A device context with one button that counts its vibration commands.
class CVibrationCounter : public TArrayInputDeviceContext<1, 1>
{
public:
    CVibrationCounter() : TArrayInputDeviceContext("CVibrationCounter") {}
    void ResetInputs() override {}
    void SetVibration(float, float) override { ++m_iCalls; }
    int m_iCalls = 0;
};

class CNamedDevice : public CInputDevice
{
public:
    explicit CNamedDevice(const char* szName) : CInputDevice(szName, &m_Context) {}
    CVibrationCounter m_Context;
};

class CConsoleConnector : public TDeviceConnector<IInputDeviceContext>
{
public:
    void Update(float) override {}
};

class MotionSets : public CInputAdapterTest
{
protected:
    void TearDown() override
    {
        // The adapter lets go of the devices before they go.
        for (const TInputDeviceHandle& handle : m_vHandles)
            if (handle.GetDevice())
                Adapter().OnDeviceEvent({0, handle});
        CInputAdapterTest::TearDown();
    }
    TInputDeviceHandle Connect(const char* szName)
    {
        m_vDevices.emplace_back(new CNamedDevice(szName));
        const TInputDeviceHandle handle = *m_Connector.ConnectDevice(m_vDevices.back().get(), true);
        m_vHandles.push_back(handle);
        Adapter().OnDeviceEvent({1, handle});
        return handle;
    }
    void Disconnect(const TInputDeviceHandle& handle)
    {
        Adapter().OnDeviceEvent({0, handle});
        m_Connector.DisconnectDevice(&handle, true);
    }
    int VibrationCalls(size_t uDevice) const { return m_vDevices[uDevice]->m_Context.m_iCalls; }

    CConsoleConnector m_Connector;
    std::vector<std::unique_ptr<CNamedDevice>> m_vDevices;
    std::vector<TInputDeviceHandle> m_vHandles;
};
} // namespace

TEST_F(MotionSets, AMotionControllerWaitsForItsPartnerAndTheCamera)
{
    Profile(0).SetControllerType(CCM::EMCT_OTHER);
    ASSERT_EQ("none", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ(3, Adapter().GetLostDeviceCode());

    const TInputDeviceHandle move = Connect("Move Controller");
    EXPECT_EQ("Move Controller", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ(0, Adapter().GetLostDeviceCode());
    EXPECT_EQ(3, Adapter().GetIncompleteMotionSetCode());
    EXPECT_EQ(3, Adapter().GetMissingCameraCode());
    EXPECT_EQ(CCM::EMCM_POINTER, Profile(0).GetPadSteeringScheme());

    Connect("Navigation Controller");
    EXPECT_EQ("Move Controller+Navigation Controller", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ(0, Adapter().GetIncompleteMotionSetCode());
    Connect("Camera EyeToy2");
    EXPECT_EQ(0, Adapter().GetMissingCameraCode());

    // Only the motion controller of the set vibrates.
    Adapter().SetVibration(0, 0.5f, 0.2f);
    EXPECT_EQ(1, VibrationCalls(0));
    EXPECT_EQ(0, VibrationCalls(1));

    // Without its motion controller the set is inactive: the player counts as lost and keeps it.
    Disconnect(move);
    EXPECT_EQ("Navigation Controller", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ(3, Adapter().GetLostDeviceCode());
}

TEST_F(MotionSets, ANavigationDeviceFirstWaitsInASetOfItsOwn)
{
    const TInputDeviceHandle navigation = Connect("Navigation Controller");
    EXPECT_EQ(2, Adapter().GetDeviceSetCount());
    // The keyboard's player is untouched; the waiting set is nobody's.
    EXPECT_EQ(-1, Adapter().FindDeviceSetOwner(navigation));
    const TInputDeviceHandle move = Connect("Move Controller");
    EXPECT_EQ(2, Adapter().GetDeviceSetCount());
    Profile(0).SetControllerType(CCM::EMCT_OTHER);
    EXPECT_EQ("Navigation Controller+Move Controller", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ(0, Adapter().FindDeviceSetOwner(move));
    // A device that makes no set is never given to anyone.
    const TInputDeviceHandle other = Connect("Steering Wheel");
    EXPECT_FALSE(Adapter().AssignDeviceToPlayer(1, other));
    EXPECT_EQ(2, Adapter().GetDeviceSetCount());
}

TEST_F(MotionSets, AMissingCameraHoldsTheGameWithItsOwnMessageUntilItComes)
{
    Profile(0).SetControllerType(CCM::EMCT_OTHER);
    Connect("Move Controller");
    Connect("Navigation Controller");
    ASSERT_EQ(3, Adapter().GetMissingCameraCode());
    std::atomic<int32_t> iMessage{0};
    ASSERT_TRUE(UpdateWhileUserActs([&] {
        iMessage.store(Adapter().GetWaitMessage());
        Connect("Camera EyeToy2");
    }));
    EXPECT_EQ(CInputAdapter::MESSAGE_CAMERA_MISSING, iMessage.load());
    EXPECT_FALSE(Adapter().IsInputBlocked());
}
