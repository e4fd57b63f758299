// Device handles, connectors and the input device manager: slots and identities, channels,
// pads arriving and leaving while the engine runs or is paused, and which thread polls.
#include "OrvexEngine/Interface/Input/GamePadWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceConnectorWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Input/KeyboardWin32.h"
#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Win32/Rand.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/EventLog.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Exercises device connectors and the input device manager through handles, slot walks and event
// logs. The connector tests drive a connector by hand, so each arrival and loss is an explicit
// call. The manager tests plug, press and unplug simulated pads through static test access, and
// the change is noticed when an update polls. Listeners write events as short strings into a
// CEventLog, so comparing the whole log checks the order as well as the content. The fixtures seed
// the generator that identities are drawn from, and the manager's fixture also resets the
// simulated input layer.
typedef TDeviceHandle<IInputDeviceContext> CHandle;
typedef CChannelInputDeviceConnector<IInputDeviceContext>::SChannelDeviceEvent SChannelDeviceEvent;
typedef TDeviceManager<IInputDeviceContext>::SDeviceEventInfo SDeviceEventInfo;

// A connector that finds nothing by itself; tests connect and disconnect by hand.
class CTestConnector : public CChannelInputDeviceConnector<IInputDeviceContext>
{
public:
    // Two channels, numbered 0 and 1, which makes channel 2 the first one out of range in the
    // bad-request test.
    CTestConnector() : CChannelInputDeviceConnector<IInputDeviceContext>(2) {}
    void Update(float) override {}

    // The used slots, walked in list order.
    std::vector<int> Walk() const
    {
        std::vector<int> slots;
        // A walk ends at a negative index. The cap of 100 also ends it if the slot links ever form
        // a circle, so a broken list fails a comparison instead of hanging the test; the longest
        // walk here has 40 slots.
        for (int i = GetFirstUsedSlot(); i >= 0 && slots.size() < 100; i = GetNextUsedSlot(i))
            slots.push_back(i);
        return slots;
    }
};

// A device with nothing but a name. No connector test reads inputs from it, so the second
// constructor argument can stay null.
class CNamedDevice : public CInputDevice
{
public:
    explicit CNamedDevice(const std::string& sName) : CInputDevice(sName.c_str(), nullptr) {}
};

class DeviceConnectorTest : public ::testing::Test
{
protected:
    // Each connection takes its identity from this generator, so a fixed seed makes the identities
    // repeat from run to run.
    void SetUp() override { MsvcSrand(1); }

    CNamedDevice* MakeDevice()
    {
        // The vector owns the device and the connector gets a raw pointer. The name uses the size
        // before the insertion, so the first device is "device0".
        m_Devices.emplace_back(new CNamedDevice("device" + std::to_string(m_Devices.size())));
        return m_Devices.back().get();
    }

    CTestConnector m_Connector;
    // Keeps the devices alive after they are disconnected, so tests can still compare their
    // pointers; the index is the order of creation.
    std::vector<std::unique_ptr<CNamedDevice>> m_Devices;
};

TEST_F(DeviceConnectorTest, AReleasedSlotIsReusedAndTheWalkStaysAscending)
{
    // The returned handle is copied, so the test's copy keeps its index and identity whatever the
    // slot holds later. The second argument is the silent flag: with true, no connected event is
    // sent.
    CHandle a = *m_Connector.ConnectDevice(MakeDevice(), true);
    CHandle b = *m_Connector.ConnectDevice(MakeDevice(), true);
    CHandle c = *m_Connector.ConnectDevice(MakeDevice(), true);
    EXPECT_EQ(a.GetIndex(), 0);
    EXPECT_EQ(b.GetIndex(), 1);
    EXPECT_EQ(c.GetIndex(), 2);
    EXPECT_EQ(m_Connector.GetCount(), 3);

    // Releasing the middle slot makes the walk step over a gap, from 0 straight to 2.
    m_Connector.DisconnectDevice(&b, true);
    EXPECT_EQ(m_Connector.Walk(), (std::vector<int>{0, 2}));
    EXPECT_EQ(m_Connector.GetCount(), 2);

    CNamedDevice* pNew = MakeDevice();
    CHandle d = *m_Connector.ConnectDevice(pNew, true);
    // Slot 1 is free, so the new device goes there and not to slot 3. The list must then link it
    // back between 0 and 2; appending it would give the walk 0, 2, 1.
    EXPECT_EQ(d.GetIndex(), 1);
    EXPECT_EQ(m_Connector.Walk(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(d.GetDevice(), pNew);
    EXPECT_EQ(a.GetDevice(), m_Devices[0].get());
}

// Disconnect and connect in any order: the walk always visits the used slots in ascending
// order and released slots are reused last-released first.
struct SSlotScript
{
    int m_iInitial;                    // devices connected first
    std::vector<int> m_vDisconnect;    // slots released, in order
    int m_iReconnect;                  // devices connected afterwards
    std::vector<int> m_vReusedSlots;   // the slots they get
};

TEST_F(DeviceConnectorTest, SlotScripts)
{
    // In the first script slots 0 to 4 are used; releasing 1, 3, 0 leaves 2 and 4, and the next
    // three devices get 0, 3, 1, the reverse of the release order. In the second script four
    // released slots serve four devices, and the fifth finds none free and opens slot 4.
    const SSlotScript scripts[] = {
        {5, {1, 3, 0}, 3, {0, 3, 1}},
        {4, {3, 2, 1, 0}, 5, {0, 1, 2, 3, 4}},
        {3, {0}, 2, {0, 3}},
        {6, {5, 0, 2}, 1, {2}},
        {2, {1, 0}, 1, {0}},
    };
    for (const SSlotScript& script : scripts)
    {
        // The scripts all start with a different number of devices, so this number alone tells
        // which one failed.
        SCOPED_TRACE(script.m_iInitial);
        // A new connector for each script, so slots start at 0 and no released slot is left over
        // from the script before.
        CTestConnector connector;
        std::vector<CHandle> handles;
        std::vector<int> used;
        for (int i = 0; i < script.m_iInitial; ++i)
        {
            handles.push_back(*connector.ConnectDevice(MakeDevice(), true));
            used.push_back(i);
        }
        for (int iSlot : script.m_vDisconnect)
        {
            // Indexing the handles by slot works because the first devices take slots 0, 1, 2 and
            // so on in connection order, and a script releases only slots from that first batch.
            connector.DisconnectDevice(&handles[iSlot], true);
            used.erase(std::find(used.begin(), used.end(), iSlot));
            EXPECT_EQ(connector.Walk(), used);
        }
        for (int iExpected : script.m_vReusedSlots)
        {
            const CHandle handle = *connector.ConnectDevice(MakeDevice(), true);
            EXPECT_EQ(handle.GetIndex(), iExpected);
            used.push_back(handle.GetIndex());
            // A reused slot is appended out of order, for example 0 after 2 and 4, while the walk
            // is ascending; the expected list has to be sorted before the two can be compared.
            std::sort(used.begin(), used.end());
            EXPECT_EQ(connector.Walk(), used);
        }
        EXPECT_EQ(connector.GetCount(), static_cast<int>(used.size()));
    }
}

TEST_F(DeviceConnectorTest, TheSlotListSurvivesTheTableGrowing)
{
    std::vector<int> expected;
    // With no release in between, device i takes slot i, so the expected walk is simply 0 to 39.
    for (int i = 0; i < 40; ++i)
    {
        m_Connector.ConnectDevice(MakeDevice(), true);
        expected.push_back(i);
    }
    EXPECT_EQ(m_Connector.Walk(), expected);
    // The walk alone would not show a device pointer lost or moved to another slot while the table
    // grew, so each slot's device is checked too.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(m_Connector.GetSlotDevice(i), m_Devices[i].get());
}

TEST_F(DeviceConnectorTest, AStaleHandleNoLongerReachesTheSlotsNewDevice)
{
    CNamedDevice* pOld = MakeDevice();
    const CHandle old = *m_Connector.ConnectDevice(pOld, true);
    EXPECT_EQ(old.GetDevice(), pOld);
    m_Connector.DisconnectDevice(&old, true);
    // The handle stops resolving as soon as its device is disconnected, even before the slot is
    // used again.
    EXPECT_EQ(old.GetDevice(), nullptr);

    CNamedDevice* pNew = MakeDevice();
    const CHandle fresh = *m_Connector.ConnectDevice(pNew, true);
    ASSERT_EQ(fresh.GetIndex(), old.GetIndex());
    // Both handles name slot 0, so the identity is the one thing that tells them apart. If the two
    // draws were equal, the checks on the stale handle below would prove nothing, hence the
    // assertion.
    ASSERT_NE(fresh.GetIdentity(), old.GetIdentity()) << "draws 41 and 18467 after seed 1";
    EXPECT_NE(fresh, old);
    EXPECT_EQ(old.GetDevice(), nullptr) << "the slot holds a later device";
    EXPECT_EQ(fresh.GetDevice(), pNew);
    EXPECT_EQ(fresh->GetName(), pNew->GetName());

    // A stale handle cannot disconnect the later device either.
    CReportCapture reports;
    // The stale handle and the null pointer are each refused with one report, which makes two. The
    // count stays 1, so the device now in slot 0 was left alone.
    m_Connector.DisconnectDevice(&old, false);
    m_Connector.DisconnectDevice(nullptr, false);
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_EQ(m_Connector.GetCount(), 1);
    EXPECT_EQ(fresh.GetDevice(), pNew);

    // A default handle stands for no device, with -1 for both index and identity. The channel
    // tests expect the same values from an empty channel.
    const CHandle none;
    EXPECT_EQ(none.GetIndex(), -1);
    EXPECT_EQ(none.GetIdentity(), -1);
    EXPECT_EQ(none.GetDevice(), nullptr);
}

TEST_F(DeviceConnectorTest, IdentitiesComeFromTheRuntimesGenerator)
{
    MsvcSrand(1);
    const int aExpected[] = {41, 18467, 6334};
    // Each connection uses exactly one draw; a second draw per device would shift the sequence,
    // and the second device would not get 18467.
    for (int iExpected : aExpected)
        EXPECT_EQ(m_Connector.ConnectDevice(MakeDevice(), true)->GetIdentity(), iExpected);
}

// Subscribes to the connected, disconnected and channel lists and writes them all into one log, so
// their order relative to each other can be checked. The destructor unsubscribes through the
// stored reference, so the connector must outlive the listener.
class CConnectorListener
{
public:
    explicit CConnectorListener(CTestConnector& connector) : m_Connector(connector)
    {
        connector.GetConnectedFunctors()->Add(this, &CConnectorListener::OnConnected);
        connector.GetDisconnectedFunctors()->Add(this, &CConnectorListener::OnDisconnected);
        for (int i = 0; i < connector.GetChannelsCount(); ++i)
            connector.GetChannelFunctors(i)->Add(this, &CConnectorListener::OnChannel);
    }
    ~CConnectorListener()
    {
        m_Connector.GetConnectedFunctors()->Remove(this, &CConnectorListener::OnConnected);
        m_Connector.GetDisconnectedFunctors()->Remove(this, &CConnectorListener::OnDisconnected);
        for (int i = 0; i < m_Connector.GetChannelsCount(); ++i)
            m_Connector.GetChannelFunctors(i)->Remove(this, &CConnectorListener::OnChannel);
    }
    void OnConnected(CHandle handle) { m_Log.Add("connected " + std::to_string(handle.GetIndex())); }
    void OnDisconnected(CHandle handle)
    {
        // The suffix records whether the handle still resolves inside the handler. It appears when
        // the event is sent before the slot is released, so subscribers can still use the device
        // while they react to its loss.
        m_Log.Add("disconnected " + std::to_string(handle.GetIndex()) + (handle.GetDevice() ? " with device" : ""));
    }
    void OnChannel(const SChannelDeviceEvent& event)
    {
        // The second number is 1 when a device takes the channel and 0 when it leaves.
        m_Log.Add("channel " + std::to_string(event.m_iChannel) + "," + std::to_string(event.m_iConnected) + " slot " +
                  std::to_string(event.m_pHandle->GetIndex()));
    }

    CEventLog m_Log;

private:
    CTestConnector& m_Connector;
};

TEST_F(DeviceConnectorTest, ChannelsAnnounceTheirDevicesAndRelease)
{
    CConnectorListener listener(m_Connector);
    // The plain device takes slot 0 first, so the channel device lands in slot 1, and channel 0
    // must stay empty although slot 0 is used.
    m_Connector.ConnectDevice(MakeDevice(), false);
    CHandle* pHandle = m_Connector.ConnectDeviceToChannel(MakeDevice(), 1);
    ASSERT_NE(pHandle, nullptr);
    // The copy is needed after the channel is released, to check that a handle once found on
    // channel 1 is no longer found there.
    const CHandle handle = *pHandle;
    EXPECT_EQ(m_Connector.FindChannel(handle), 1);
    EXPECT_EQ(*m_Connector.GetChannel(1), handle);
    EXPECT_EQ(m_Connector.GetChannelHandle(1), m_Connector.GetChannel(1));
    EXPECT_EQ(m_Connector.GetChannel(0)->GetIndex(), -1);
    EXPECT_EQ(m_Connector.FindChannel(CHandle()), -1) << "no device is on no channel";

    m_Connector.DisconnectChannel(1);
    // Arrival and loss mirror each other: a new device is announced as connected before its
    // channel is, and a leaving one gives up its channel before it is announced as disconnected.
    EXPECT_EQ(listener.m_Log.Events(),
              (std::vector<std::string>{"connected 0", "connected 1", "channel 1,1 slot 1", "channel 1,0 slot 1",
                                        "disconnected 1 with device"}));
    EXPECT_EQ(m_Connector.GetChannel(1)->GetIndex(), -1);
    EXPECT_EQ(m_Connector.GetChannel(1)->GetIdentity(), -1);
    EXPECT_EQ(m_Connector.FindChannel(handle), -1);
    // The plain device in slot 0 is what remains; releasing a channel disconnects that channel's
    // device alone.
    EXPECT_EQ(m_Connector.GetCount(), 1);
}

TEST_F(DeviceConnectorTest, PlainDevicesAnnounceThemselvesUnlessSilent)
{
    CConnectorListener listener(m_Connector);
    // Both rounds end with an empty connector, so the second round gets slot 0 again and its
    // expected strings do not depend on the first.
    for (bool bSilent : {true, false})
    {
        SCOPED_TRACE(bSilent);
        listener.m_Log.Clear();
        const CHandle handle = *m_Connector.ConnectDevice(MakeDevice(), bSilent);
        EXPECT_EQ(m_Connector.GetCount(), 1);
        m_Connector.DisconnectDevice(&handle, bSilent);
        EXPECT_EQ(m_Connector.GetCount(), 0);
        EXPECT_EQ(m_Connector.GetFirstUsedSlot(), -1);
        EXPECT_EQ(listener.m_Log.Events(),
                  bSilent ? std::vector<std::string>{}
                          : (std::vector<std::string>{"connected 0", "disconnected 0 with device"}));
    }
}

TEST_F(DeviceConnectorTest, BadChannelRequestsAreReportedAndChangeNothing)
{
    CReportCapture reports;
    // The one valid request here. It makes channel 0 busy for the next call and produces no
    // report.
    m_Connector.ConnectDeviceToChannel(MakeDevice(), 0);
    EXPECT_EQ(m_Connector.ConnectDeviceToChannel(MakeDevice(), 0), nullptr) << "busy";
    EXPECT_EQ(m_Connector.ConnectDeviceToChannel(MakeDevice(), 2), nullptr);
    EXPECT_EQ(m_Connector.ConnectDeviceToChannel(nullptr, 1), nullptr);
    EXPECT_EQ(m_Connector.GetChannel(-1), nullptr);
    EXPECT_EQ(m_Connector.GetChannelFunctors(5), nullptr);
    m_Connector.DisconnectChannel(1);  // nothing on it
    m_Connector.DisconnectChannel(9);
    // One report for each bad call: busy channel, channel 2, null device, channel -1, functors of
    // channel 5, empty channel 1 and channel 9.
    EXPECT_EQ(reports.Count(), 7u);
    EXPECT_EQ(m_Connector.GetCount(), 1);
    // The refused connections must not leave a slot in use, so the walk still shows slot 0 alone.
    EXPECT_EQ(m_Connector.Walk(), (std::vector<int>{0}));
}

// The manager on the engine's PC input layer.
class CManagerListener
{
public:
    // Device events come from the manager and channel events from its connector, but both go into
    // the caller's log, which shows how they interleave.
    CManagerListener(CInputDeviceManager& manager, CEventLog& log) : m_Manager(manager), m_Log(log)
    {
        manager.GetDeviceFunctors()->Add(this, &CManagerListener::OnDevice);
        for (int i = 0; i < 4; ++i)
            manager.GetInputDeviceConnector()->GetChannelFunctors(i)->Add(this, &CManagerListener::OnChannel);
    }
    // Needs the manager and its connector to be alive. A listener declared inside a test body is
    // destroyed before TearDown runs, and where the manager is a local too, the listener must be
    // declared after it.
    ~CManagerListener()
    {
        m_Manager.GetDeviceFunctors()->Remove(this, &CManagerListener::OnDevice);
        for (int i = 0; i < 4; ++i)
            m_Manager.GetInputDeviceConnector()->GetChannelFunctors(i)->Remove(this, &CManagerListener::OnChannel);
        // Covers a pad that is still plugged in when the test ends; after a loss the pointer is
        // already null and this does nothing.
        Unsubscribe();
    }

    void OnDevice(const SDeviceEventInfo& info)
    {
        // The handle resolves in both directions: on arrival the device is already in its slot,
        // and on loss it has not been deleted yet. A handle that no longer resolved would be
        // logged as "?".
        TDevice<IInputDeviceContext>* pDevice = info.m_Handle.GetDevice();
        m_Log.Add("device " + std::to_string(info.m_iConnected) + " " + (pDevice ? pDevice->GetName().GetBuffer() : "?"));
        // A subscriber follows the pad that arrives and drops it before it is deleted.
        CGamePadWin32* pPad = dynamic_cast<CGamePadWin32*>(pDevice);
        // The cast gives null for a device that is not a pad and for a null pointer, so neither is
        // followed.
        if (pPad && info.m_iConnected)
        {
            m_pPad = pPad;
            pPad->GetPadButtonFunctors()->Add(this, &CManagerListener::OnButton);
            pPad->GetStickFunctors()->Add(this, &CManagerListener::OnStick);
            pPad->GetTriggerFunctors()->Add(this, &CManagerListener::OnTrigger);
        }
        else if (pPad && pPad == m_pPad)
        {
            // This is the last chance to use the pad, which is deleted after the event. The
            // comparison keeps the loss of some other pad from dropping the one being followed.
            Unsubscribe();
        }
    }
    void OnChannel(const SChannelDeviceEvent& event)
    {
        m_Log.Add("channel " + std::to_string(event.m_iChannel) + "," + std::to_string(event.m_iConnected));
    }
    void OnButton(const CStandardGamePad::SPadButtonEventInfo& info)
    {
        m_Log.Add("button " + std::to_string(info.m_iButton) + "," + std::to_string(info.m_iState));
    }
    void OnStick(const CStandardGamePad::SSickEventInfo& info)
    {
        m_Log.Add("stick " + std::to_string(info.m_iStick) + (IsAtRest(*info.m_pValue) ? " at rest" : " moved"));
    }
    void OnTrigger(const CStandardGamePad::STriggerEventInfo& info)
    {
        m_Log.Add("trigger " + std::to_string(info.m_iTrigger) + (info.m_fValue == 0.0f ? " at rest" : " pulled"));
    }

private:
    // Rest means exactly zero on both axes, so a stick at (0, 1) counts as moved.
    static bool IsAtRest(const OrvexVector2f& vStick) { return vStick.x == 0.0f && vStick.y == 0.0f; }

    void Unsubscribe()
    {
        if (m_pPad)
        {
            m_pPad->GetPadButtonFunctors()->Remove(this, &CManagerListener::OnButton);
            m_pPad->GetStickFunctors()->Remove(this, &CManagerListener::OnStick);
            m_pPad->GetTriggerFunctors()->Remove(this, &CManagerListener::OnTrigger);
        }
        // Clearing the pointer keeps the destructor's later call away from a pad that has been
        // deleted in the meantime.
        m_pPad = nullptr;
    }

    CInputDeviceManager& m_Manager;
    CEventLog& m_Log;
    CGamePadWin32* m_pPad = nullptr;
};

// The engine object on the stand-ins, with the input layer of a fresh process. Tests plug
// pads before creating the engine to have them there from the start.
class InputDeviceManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        // Plugged pads and pressed keys sit behind static calls and would carry over from one test
        // to the next, so they are cleared here and again in TearDown.
        VInputTestAccess::Reset();
        MsvcSrand(1);
    }
    void TearDown() override
    {
        CEngineFixture::TearDown();
        VInputTestAccess::Reset();
    }

    // Creates the engine; its input device manager is the one under test.
    CInputDeviceManager& CreateEngineManager()
    {
        COrvexEngineImpl* pEngine = CreateEngine();
        // The ASSERT macros need a function returning void, so EXPECT records the failure here and
        // the next line does not call through a null engine.
        EXPECT_NE(pEngine, nullptr);
        CInputDeviceManager* pManager = pEngine ? pEngine->GetInputDeviceManager() : nullptr;
        EXPECT_NE(pManager, nullptr);
        return *pManager;
    }
};

TEST_F(InputDeviceManagerTest, AtStartTheKeyboardAndMouseTakeSlotsZeroAndOne)
{
    VInputTestAccess::PlugPad(1);  // plugged before the game starts
    CInputDeviceManager& manager = CreateEngineManager();
    CInputDeviceConnectorWin32& connector = *manager.GetInputDeviceConnector();
    EXPECT_EQ(manager.GetConnector(), &connector);

    EXPECT_TRUE(VInputDeviceManagerPC::IsInitialized());
    const VInputDeviceManagerPC::SInitArguments args = VInputDeviceManagerPC::GetInitArguments();
    EXPECT_EQ(args.m_iKeyboardBufferSize, 2);
    EXPECT_EQ(args.m_iMouseBufferSize, 2);
    EXPECT_TRUE(args.m_bKeyboard && args.m_bMouse && args.m_bPads);

    ASSERT_NE(connector.GetKeyboard(), nullptr);
    ASSERT_NE(connector.GetMouse(), nullptr);
    EXPECT_EQ(connector.GetSlotDevice(0), connector.GetKeyboard());
    EXPECT_EQ(connector.GetSlotDevice(1), connector.GetMouse());
    EXPECT_EQ(connector.GetSlotDevice(0)->GetName(), "KeyboardWin32");
    EXPECT_EQ(connector.GetSlotDevice(1)->GetName(), "MouseWin32");
    // The keyboard and the mouse are plain devices: they occupy slots but belong to no channel,
    // which leaves all four channels to the pads.
    EXPECT_EQ(connector.FindChannel(*connector.GetSlotHandle(0)), -1);
    EXPECT_EQ(connector.FindChannel(*connector.GetSlotHandle(1)), -1);

    // The pad already active is on its channel from the start, before anybody listened.
    EXPECT_EQ(connector.GetCount(), 3);
    // Slots 0 and 1 are taken by the keyboard and the mouse, so the first pad gets slot 2 whatever
    // its channel is.
    EXPECT_EQ(connector.GetChannel(1)->GetIndex(), 2);
    EXPECT_EQ(connector.GetChannel(1)->GetDevice()->GetName(), "GamePadWin32");
    for (int c : {0, 2, 3})
        EXPECT_EQ(connector.GetChannel(c)->GetIndex(), -1) << c;
    EXPECT_EQ(manager.GetLastEvent().m_Handle.GetIndex(), -1) << "no event reached the manager";
}

TEST_F(InputDeviceManagerTest, APadArrivesAndLeavesWhileTheEngineRuns)
{
    CInputDeviceManager& manager = CreateEngineManager();
    CEventLog log;
    CManagerListener listener(manager, log);
    CInputDeviceConnectorWin32& connector = *manager.GetInputDeviceConnector();

    // Plugging changes the simulated hardware only; the manager learns of it from the poll in the
    // following update.
    VInputTestAccess::PlugPad(2);
    manager.Update(0.016f);
    // The device event comes before the channel event, so a subscriber can attach to the new pad
    // before its channel is announced.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"device 1 GamePadWin32", "channel 2,1"}));
    const CHandle handle = *connector.GetChannel(2);
    EXPECT_EQ(handle.GetIndex(), 2);
    EXPECT_EQ(connector.FindChannel(handle), 2);
    EXPECT_EQ(manager.GetLastEvent().m_iConnected, 1);
    EXPECT_EQ(manager.GetLastEvent().m_Handle, handle);

    // Buttons 0 and 7 and trigger 1 held, stick 0 pushed when the pad is pulled out.
    VInputTestAccess::PressPadControl(2, CT_PAD_UP);
    VInputTestAccess::PressPadControl(2, CT_PAD_B);
    VInputTestAccess::PressTrigger(2, 1, 1.0f);
    VInputTestAccess::MoveStick(2, 0, 0.0f, 1.0f);
    manager.Update(0.016f);
    // The second number of a button event is 0 for a press and 1 for a release. Buttons are
    // reported first, then sticks, then triggers, although trigger 1 was pulled before stick 0 was
    // moved.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"button 0,0", "button 7,0", "stick 0 moved", "trigger 1 pulled"}));

    // The loss: the channel first, then every input to rest (released buttons, each axis of
    // both sticks in turn, so stick 0 rests only once its second axis has, both triggers),
    // then the device event, while the pad still exists.
    VInputTestAccess::UnplugPad(2);
    manager.Update(0.016f);
    // Stick 0 stands at (0, 1). Clearing x leaves y at 1, which is logged as moved, and clearing y
    // brings it to rest. Stick 1 and trigger 0 never moved but report as well, because the reset
    // announces analog inputs without comparing old and new values; only held buttons are
    // released.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"channel 2,0", "button 0,1", "button 7,1", "stick 0 moved",
                                                   "stick 0 at rest", "stick 1 at rest", "stick 1 at rest",
                                                   "trigger 0 at rest", "trigger 1 at rest", "device 0 GamePadWin32"}));
    EXPECT_EQ(manager.GetLastEvent().m_iConnected, 0);
    EXPECT_EQ(connector.GetChannel(2)->GetIndex(), -1);
    EXPECT_EQ(connector.GetCount(), 2);
    EXPECT_EQ(handle.GetDevice(), nullptr) << "the pad is gone";
    EXPECT_EQ(VInputTestAccess::GetPadResetCount(2), 1) << "the engine pad was reset";

    // The layer still shows no pad on channel 2, but the connector has already let go of it, so
    // repeated polls must not start the loss sequence again.
    manager.Update(0.016f);
    manager.Update(0.016f);
    EXPECT_TRUE(log.Take().empty()) << "the loss is announced once";
}

TEST_F(InputDeviceManagerTest, TheEnginesFramePollsItsManager)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    ASSERT_NE(pEngine, nullptr);
    CInputDeviceManager& manager = *pEngine->GetInputDeviceManager();
    CEventLog log;
    CManagerListener listener(manager, log);
    VInputTestAccess::PlugPad(0);
    VisionTestAccess::AdvanceTestClock(0.016);
    pEngine->Update();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"device 1 GamePadWin32", "channel 0,1"}));

    // Paused, the engine's secondary update polls it instead.
    pEngine->Pause();
    VInputTestAccess::PressPadControl(0, CT_PAD_START);
    VisionTestAccess::AdvanceTestClock(0.01);
    // Called from the main thread here, and it still polls: it is the engine's pause that decides
    // whether this update reads the devices.
    pEngine->SecondaryUpdate();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"button 13,0"}));
    pEngine->Unpause();
    pEngine->SecondaryUpdate();
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(InputDeviceManagerTest, AReplugGetsTheSameSlotAndChannelButANewIdentity)
{
    CInputDeviceManager& manager = CreateEngineManager();
    CInputDeviceConnectorWin32& connector = *manager.GetInputDeviceConnector();
    VInputTestAccess::PlugPad(0);
    manager.Update(0.016f);
    const CHandle before = *connector.GetChannel(0);

    VInputTestAccess::UnplugPad(0);
    // A poll after each step lets the manager see the loss and the arrival as two separate events;
    // that is what releases the slot and draws a new identity.
    manager.Update(0.016f);
    VInputTestAccess::PlugPad(0);
    manager.Update(0.016f);
    const CHandle after = *connector.GetChannel(0);
    EXPECT_EQ(after.GetIndex(), before.GetIndex());
    EXPECT_NE(after.GetIdentity(), before.GetIdentity());
    EXPECT_NE(after, before);
    EXPECT_EQ(before.GetDevice(), nullptr) << "a kept handle does not reach the new pad";
    ASSERT_NE(after.GetDevice(), nullptr);
    // The channel search compares the whole handle. Slot 2 is on channel 0 again, yet the old
    // handle is not found, because its identity differs.
    EXPECT_EQ(connector.FindChannel(before), -1);
    EXPECT_EQ(connector.FindChannel(after), 0);
}

TEST_F(InputDeviceManagerTest, PadsOnEveryChannelAreReadInSlotOrder)
{
    CInputDeviceManager& manager = CreateEngineManager();
    CInputDeviceConnectorWin32& connector = *manager.GetInputDeviceConnector();
    // All three pads are found in the same update, so the order of plugging is lost. The pad on
    // channel 3 was plugged first and still gets the last slot, 4.
    for (int c : {3, 1, 0})
        VInputTestAccess::PlugPad(c);
    manager.Update(0.016f);
    // Channels are visited in order; slots follow the arrival order.
    EXPECT_EQ(connector.GetChannel(0)->GetIndex(), 2);
    EXPECT_EQ(connector.GetChannel(1)->GetIndex(), 3);
    EXPECT_EQ(connector.GetChannel(3)->GetIndex(), 4);

    VInputTestAccess::UnplugPad(1);
    manager.Update(0.016f);
    VInputTestAccess::PlugPad(2);
    manager.Update(0.016f);
    EXPECT_EQ(connector.GetChannel(2)->GetIndex(), 3) << "the released slot";
    std::vector<int> walk;
    for (int i = connector.GetFirstUsedSlot(); i >= 0; i = connector.GetNextUsedSlot(i))
        walk.push_back(i);
    EXPECT_EQ(walk, (std::vector<int>{0, 1, 2, 3, 4}));
    // The keyboard, the mouse and the pads on channels 0, 2 and 3.
    EXPECT_EQ(connector.GetCount(), 5);
}

TEST_F(InputDeviceManagerTest, WhileThePauseLastsTheSecondaryThreadPolls)
{
    COrvexEngineImpl* pEngine = CreateEngine();
    ASSERT_NE(pEngine, nullptr);
    CInputDeviceManager& manager = *pEngine->GetInputDeviceManager();
    CEventLog log;
    CManagerListener listener(manager, log);
    const std::thread::id mainThread = std::this_thread::get_id();
    // Runs one secondary update on a thread of its own and joins it before returning, so the log
    // can be read afterwards without a race. The returned id tells which thread delivered an
    // event; ids may be reused after a join, so the test does not require two runs to have
    // different ones.
    auto runSecondary = [&manager]() {
        std::thread secondary([&manager]() { manager.SecondaryUpdate(0.01f); });
        // Read before the join, because a joined std::thread no longer has an id.
        const std::thread::id id = secondary.get_id();
        secondary.join();
        return id;
    };

    // Running: the main thread polls, the secondary thread does not.
    VInputTestAccess::PlugPad(0);
    runSecondary();
    EXPECT_TRUE(log.Take().empty());
    manager.Update(0.016f);
    // Events leaves the log filled, so that the thread of each entry can be read next; Take would
    // have emptied it.
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"device 1 GamePadWin32", "channel 0,1"}));
    EXPECT_EQ(log.Threads(), (std::vector<std::thread::id>{mainThread, mainThread}));
    log.Clear();

    // Paused: the roles swap; arrival, reading and loss all happen on the secondary thread.
    pEngine->Pause();
    VInputTestAccess::PressPadControl(0, CT_PAD_A);
    // The button is already pressed, so the empty log shows that the main thread's update does not
    // poll during a pause.
    manager.Update(0.016f);
    EXPECT_TRUE(log.Take().empty());
    const std::thread::id secondary1 = runSecondary();
    // Unplugged only after the first secondary run has read button 5, so the second run has a held
    // button to release.
    VInputTestAccess::UnplugPad(0);
    const std::thread::id secondary2 = runSecondary();
    const std::vector<std::string> events = log.Events();
    // The press comes from the first run and the nine entries after it from the second. No stick
    // was moved, so clearing either axis finds it at rest, and each stick is logged at rest twice.
    EXPECT_EQ(events, (std::vector<std::string>{"button 5,0", "channel 0,0", "button 5,1", "stick 0 at rest",
                                                "stick 0 at rest", "stick 1 at rest", "stick 1 at rest",
                                                "trigger 0 at rest", "trigger 1 at rest", "device 0 GamePadWin32"}));
    const std::vector<std::thread::id> threads = log.Threads();
    // The loop below uses one index for both lists, so their sizes must agree first.
    ASSERT_EQ(threads.size(), events.size());
    EXPECT_EQ(threads[0], secondary1);
    for (size_t i = 1; i < threads.size(); ++i)
        EXPECT_EQ(threads[i], secondary2) << events[i];
    log.Clear();

    // The pause ends: the main thread polls again.
    pEngine->Unpause();
    VInputTestAccess::PlugPad(0);
    runSecondary();
    EXPECT_TRUE(log.Take().empty());
    manager.Update(0.016f);
    EXPECT_EQ(log.Events(), (std::vector<std::string>{"device 1 GamePadWin32", "channel 0,1"}));
}

TEST_F(InputDeviceManagerTest, WithoutAnEngineOnlyTheMainThreadPolls)
{
    ASSERT_EQ(GetOrvexEngine(), nullptr);
    // With no engine object there is no pause either, so the manager behaves as it does while the
    // engine runs. It is declared before the listener and so destroyed after it.
    CInputDeviceManager manager;
    CEventLog log;
    CManagerListener listener(manager, log);
    VInputTestAccess::PlugPad(3);
    manager.SecondaryUpdate(0.01f);
    EXPECT_TRUE(log.Take().empty());
    manager.Update(0.016f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"device 1 GamePadWin32", "channel 3,1"}));
}

// A handler that checks, from another thread, whether the manager's lock is held.
class CInputLockProbe
{
public:
    explicit CInputLockProbe(CInputDeviceManager& manager) : m_Manager(manager)
    {
        manager.GetDeviceFunctors()->Add(this, &CInputLockProbe::OnDevice);
    }
    ~CInputLockProbe() { m_Manager.GetDeviceFunctors()->Remove(this, &CInputLockProbe::OnDevice); }
    void OnDevice(const SDeviceEventInfo&)
    {
        // A Windows critical section lets the thread that owns it enter again, so a test from the
        // handler's own thread would succeed even with the lock held. Only another thread can
        // tell. TryEnterCriticalSection returns at once, whereas a blocking enter would never
        // return while the handler waits in the join.
        std::thread other([this]() {
            const bool bEntered = TryEnterCriticalSection(&m_Manager.GetLock());
            if (bEntered)
                LeaveCriticalSection(&m_Manager.GetLock());
            // The flag sticks: a single event with the lock free is enough to keep it true.
            m_bLockWasFree = m_bLockWasFree || bEntered;
        });
        other.join();
        ++m_iEvents;
    }

    int m_iEvents = 0;
    bool m_bLockWasFree = false;

private:
    CInputDeviceManager& m_Manager;
};

TEST_F(InputDeviceManagerTest, DiscoveryAndLossRunUnderTheManagersLock)
{
    CInputDeviceManager& manager = CreateEngineManager();
    CInputLockProbe probe(manager);
    VInputTestAccess::PlugPad(1);
    manager.Update(0.016f);
    VInputTestAccess::UnplugPad(1);
    manager.Update(0.016f);
    // One arrival and one loss. Without this count the next check would also pass if the probe had
    // never been called.
    EXPECT_EQ(probe.m_iEvents, 2);
    EXPECT_FALSE(probe.m_bLockWasFree);
}

TEST_F(InputDeviceManagerTest, KeyboardAndMouseAreReadEveryFrameAndNeverLost)
{
    CInputDeviceManager& manager = CreateEngineManager();
    CInputDeviceConnectorWin32& connector = *manager.GetInputDeviceConnector();
    IInputDeviceContext& keyboard = *connector.GetKeyboard()->GetContext();
    VInputTestAccess::PressKey(CT_KB_ENTER);
    VInputTestAccess::SetMouseButton(CT_MOUSE_RIGHT_BUTTON, true);
    manager.Update(0.016f);
    // A key or mouse button that is down reads 1, whereas a pad's button event carries 0 for a
    // press.
    EXPECT_EQ(keyboard.GetDigitalInput(45)->GetValue(), 1);
    EXPECT_EQ(connector.GetMouse()->GetContext()->GetDigitalInput(1)->GetValue(), 1);

    // The following update finds the layer shut down and starts it again, which takes the init
    // count from 1 to 2.
    VInputDeviceManagerPC::DeInit();  // even with the engine's layer gone the two stay
    manager.Update(0.016f);
    EXPECT_EQ(connector.GetSlotDevice(0), connector.GetKeyboard());
    EXPECT_EQ(connector.GetSlotDevice(1), connector.GetMouse());
    EXPECT_EQ(VInputDeviceManagerPC::GetInitCount(), 2) << "the manager started the layer again";
}

// Listens to a manager that dies before it; never unsubscribes.
class CSilentWitness
{
public:
    void OnDevice(const SDeviceEventInfo&) { ++m_iEvents; }
    void OnChannel(const SChannelDeviceEvent&) { ++m_iEvents; }
    void OnButton(const CStandardGamePad::SPadButtonEventInfo&) { ++m_iEvents; }
    // Counts calls from all three lists together, because the test asks only whether there was
    // one.
    int m_iEvents = 0;
};

TEST_F(InputDeviceManagerTest, DestroyingTheEngineAnnouncesNoLoss)
{
    CInputDeviceManager& manager = CreateEngineManager();
    CSilentWitness witness;
    VInputTestAccess::PlugPad(0);
    // With a button held, a loss sequence would have to release it, so silence on the button list
    // means something.
    VInputTestAccess::PressPadControl(0, CT_PAD_A);
    manager.Update(0.016f);
    // Subscribed after the update, so the pad's arrival and the button press are not counted.
    manager.GetDeviceFunctors()->Add(&witness, &CSilentWitness::OnDevice);
    manager.GetInputDeviceConnector()->GetChannelFunctors(0)->Add(&witness, &CSilentWitness::OnChannel);
    // The downcast relies on the connector putting CGamePadWin32 objects, and nothing else, on its
    // channels.
    static_cast<CGamePadWin32*>(manager.GetInputDeviceConnector()->GetChannel(0)->GetDevice())
        ->GetPadButtonFunctors()
        ->Add(&witness, &CSilentWitness::OnButton);
    // The manager reference is dead from here on; what follows uses only the witness and static
    // calls.
    DestroyOrvexEngine();
    EXPECT_EQ(GetOrvexEngine(), nullptr);
    EXPECT_EQ(witness.m_iEvents, 0);
    EXPECT_EQ(VInputTestAccess::GetPadResetCount(0), 0) << "no loss sequence ran";
}
}  // namespace
