/*
 * Turns device events into numbered menu, game, axis and rotation signals of the player blocks,
 * and decides which device set each player holds. Connected devices are sorted into sets; binding
 * a set subscribes its inputs to a block, whose handlers translate them. Signals raised off the
 * main thread wait in a queue that Update, or the next signal raised on the main thread, hands out
 * in order. Set and profile follow each other: an assignment updates the controller type, and a
 * type change swaps the set. Update also holds the game while a controller is missing.
 */
#include "Game/VNManagers/InputAdapter/InputAdapter.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Input/ChannelInputDeviceConnector.h"
#include "OrvexEngine/Interface/Input/InputDeviceConnectorWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Input/KeyboardWin32.h"
#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Threads.h"

#include <cmath>
#include <cstring>

namespace
{
typedef CControllerManager CCM;

// Device names, as the device layers give them.
constexpr const char* INPUT_ADAPTER_PAD_NAMES[] = {"GamePadWin32", "GamePadXBox360", "GamePadPS3"};
// This pad is tested by its own name: disconnection and assignment use it to turn what is left of
// a motion set into a plain pad set.
constexpr const char* INPUT_ADAPTER_PAD_PS3 = "GamePadPS3";
constexpr const char* INPUT_ADAPTER_JOYSTICK_NAMES[] = {"JoystickPS3", "JoystickXBox360"};
// Move and navigation devices are paired into one motion set by AddMotionDevice; the camera forms
// no set and is only remembered as connected.
constexpr const char* INPUT_ADAPTER_MOVE = "Move Controller";
constexpr const char* INPUT_ADAPTER_NAVIGATION = "Navigation Controller";
constexpr const char* INPUT_ADAPTER_CAMERA = "Camera EyeToy2";

// Pad buttons 0..13: the menu signal and the game signal each raises (-1 none). Button 5 also
// raises menu signal 14; button 10 raises its game signal only in a motion set.
constexpr int32_t INPUT_ADAPTER_PAD_MENU[14] = {3, 4, 5, 6, 7, 1, 8, 2, 9, 11, -1, -1, 13, 0};
// Both tables are indexed by the pad button: button 0 gives menu signal 3 and game signal 8,
// button 5 gives menu signal 1 and no game signal. Buttons 10 and 11 share game signal 6, so the
// motion set test in OnPadButton decides whether button 10 counts as well.
constexpr int32_t INPUT_ADAPTER_PAD_GAME[14] = {8, 9, 10, 11, 2, -1, 3, 7, 5, 1, 6, 6, -1, -1};
// The pad buttons a player block subscribes to, in order.
constexpr int32_t INPUT_ADAPTER_PAD_BUTTONS[14] = {11, 10, 9, 8, 13, 4, 6, 7, 5, 12, 0, 1, 2, 3};
// The keyboard inputs a player block holding the keyboard subscribes to; 22, 25 and 87 raise
// nothing.
constexpr int32_t INPUT_ADAPTER_SET_KEYS[] = {25, 45, 46, 42, 3, 22, 4, 74, 75, 76, 77, 10, 0, 2, 12, 87};
// The keyboard inputs player block 0 receives whoever holds the keyboard: C, P, F1..F12.
constexpr int32_t INPUT_ADAPTER_KEY_C = 21;
constexpr int32_t INPUT_ADAPTER_KEY_P = 9;
constexpr int32_t INPUT_ADAPTER_KEY_F1 = 47;
// F1 to F12 must stay one unbroken run (47 to 58): the menu signal is worked out from the distance
// to F1, and the subscription loops from one end to the other.
constexpr int32_t INPUT_ADAPTER_KEY_F12 = 58;
// The keyboard's start, accept and back inputs (space, Enter, escape).
constexpr int32_t INPUT_ADAPTER_KEY_START = 44;
constexpr int32_t INPUT_ADAPTER_KEY_ACCEPT = 45;
constexpr int32_t INPUT_ADAPTER_KEY_BACK = 46;
// Pad buttons of the button information.
constexpr int32_t INPUT_ADAPTER_PAD_START = 13;
constexpr int32_t INPUT_ADAPTER_PAD_ACCEPT = 5;
constexpr int32_t INPUT_ADAPTER_PAD_BACK = 7;
constexpr int32_t INPUT_ADAPTER_PAD_UP = 0;
constexpr int32_t INPUT_ADAPTER_PAD_BOOST = 11;
constexpr int32_t INPUT_ADAPTER_JOYSTICK_START = 4;

// The menu signal of a keyboard input, -1 none.
int32_t InputAdapterKeyMenuSignal(int32_t iKey)
{
    // F1 (47) gives signal 15 and F12 (58) gives 26; the numbers right after them, 27 and 28,
    // belong to C and P.
    if (iKey >= INPUT_ADAPTER_KEY_F1 && iKey <= INPUT_ADAPTER_KEY_F12)
        return 15 + (iKey - INPUT_ADAPTER_KEY_F1);
    switch (iKey)
    {
    case 0: return 9;    // Q
    case 2: return 11;   // E
    case 3: return 8;    // R
    case 4: return 14;   // T
    case 9: return 28;   // P
    case 10: return 10;  // A
    case 12: return 12;  // D
    case 21: return 27;  // C
    case 42: return 7;
    case 45: return 1;   // Enter
    case 46: return 2;   // back key
    case 74: return 3;   // arrows up, down, left, right
    case 75: return 4;
    case 76: return 5;
    case 77: return 6;
    default: return -1;
    }
}

// An exact match, case included. The name must not be null, because strcmp reads it.
bool InputAdapterIsPadName(const char* szName)
{
    for (const char* szPad : INPUT_ADAPTER_PAD_NAMES)
        if (std::strcmp(szName, szPad) == 0)
            return true;
    return false;
}

bool InputAdapterIsJoystickName(const char* szName)
{
    for (const char* szJoystick : INPUT_ADAPTER_JOYSTICK_NAMES)
        if (std::strcmp(szName, szJoystick) == 0)
            return true;
    return false;
}

// The device's name; empty once the device is gone.
const char* InputAdapterNameOf(const TInputDeviceHandle& device)
{
    // A handle can outlast its device, so the device is looked up and tested at each use.
    const TDevice<IInputDeviceContext>* pDevice = device.GetDevice();
    return pDevice ? pDevice->GetName().GetBuffer() : "";
}

// A press when the value goes out beyond the level, a release when it comes back (both
// signs): 0 pressed, 1 released, -1 nothing.
int32_t InputAdapterCrossing(float fValue, float fPrevious, float fLevel)
{
    // With a level of 0.5, going from 0.4 to 0.6 is a press, 0.6 to 0.7 is nothing and 0.7 to 0.3
    // is a release; the level itself counts as beyond it. The second half mirrors this for a
    // negative level, where going from -0.4 to -0.6 is the press.
    if (fLevel > 0.0f)
    {
        if (fValue >= fLevel && fPrevious < fLevel)
            return CInputAdapter::SIGNAL_PRESSED;
        if (fValue < fLevel && fPrevious >= fLevel)
            return CInputAdapter::SIGNAL_RELEASED;
        return -1;
    }
    if (fValue <= fLevel && fPrevious > fLevel)
        return CInputAdapter::SIGNAL_PRESSED;
    if (fValue > fLevel && fPrevious <= fLevel)
        return CInputAdapter::SIGNAL_RELEASED;
    return -1;
}

// The value an input held before its change (its newest history entry).
template <class TInputType, class TValue>
TValue InputAdapterPrevious(const TInputType* pInput, TValue fallback)
{
    // An input with no history yet gives the caller's fallback, which is 0 in the handlers here,
    // so its first press still counts as a change from rest.
    return pInput && pInput->GetPrevStatesCount() > 0 ? pInput->GetPrevStateValue(0) : fallback;
}
} // namespace

bool SDeviceSet::Contains(const TInputDeviceHandle& device) const
{
    for (int i = 0; i < m_vDevices.GetCount(); ++i)
        if (m_vDevices[i] == device)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Player blocks

CInputAdapter::CPlayerInputAdapter::CPlayerInputAdapter(CInputAdapter& adapter) : m_Adapter(adapter) {}

// Without a profile the inversion is off; without config data the key bindings stay as they were.
// The inversion is stored atomically because the input handlers may read it on another thread.
void CInputAdapter::CPlayerInputAdapter::SetPlayerIndex(int32_t iPlayer, const SProfile* pProfile)
{
    m_iPlayerIndex = iPlayer;
    m_bInvert.store(pProfile && pProfile->GetInvertYAxis());
    if (const CConfigData* pConfig = GetConfigData())
        m_Controls = pConfig->GetPlayerControls(iPlayer);
}

// Records the set, or none for null, together with the kind and the pad the handlers look at. It
// subscribes nothing: SubscribeSet does that, and the callers pair the two. They hold the
// adapter's lock while doing so.
void CInputAdapter::CPlayerInputAdapter::SetDeviceSet(SDeviceSet* pSet)
{
    m_pDeviceSet = pSet;
    m_iSetKind.store(pSet ? pSet->m_iKind : -1);
    // Cleared before anything else, so a set that is no pad, or no set at all, leaves no pointer
    // to a pad that may be gone.
    m_pGamePad.store(nullptr);
    if (!pSet)
        return;
    // Null when the connector knows no channels; then only the keyboard and the mouse get one
    // below.
    auto* pChannels = dynamic_cast<CChannelInputDeviceConnector<IInputDeviceContext>*>(m_Adapter.m_pConnector);
    for (int i = 0; i < pSet->m_vDevices.GetCount(); ++i)
    {
        const TInputDeviceHandle& device = pSet->m_vDevices[i];
        const char* szName = InputAdapterNameOf(device);
        int32_t iChannel = -1;
        // Keyboard and mouse share one fixed channel, so the connector is not asked for them.
        if (std::strcmp(szName, CKeyboardWin32::DEVICE_NAME) == 0 || std::strcmp(szName, CMouseWin32::DEVICE_NAME) == 0)
            iChannel = KEYBOARD_CHANNEL;
        else if (pChannels)
            iChannel = pChannels->FindChannel(device);
        if (iChannel == -1)
            continue;
        // A set of one device gives the profile its channel whatever the device is. In a larger
        // set the keyboard channel is passed over, so it cannot replace the channel of a device
        // beside it.
        if ((pSet->m_vDevices.GetCount() == 1 || iChannel != KEYBOARD_CHANNEL) && m_Adapter.m_pProfileData)
            m_Adapter.m_pProfileData->SetPlayerChannel(m_iPlayerIndex, iChannel);
    }
    // If the cast fails, null is stored; OnStick tests the pointer before it uses it.
    if (pSet->m_iKind == CCM::EMCT_PAD && pSet->m_vDevices.GetCount() > 0)
        m_pGamePad.store(dynamic_cast<CStandardGamePad*>(pSet->m_vDevices[0].GetDevice()));
}

// On the main thread the handler is called at once; on another thread the signal goes to the queue
// with all that the later call needs, the player number of this moment included. The number is not
// range checked here: the callers pass constants or table entries they have tested for -1.
void CInputAdapter::CPlayerInputAdapter::Menu(int32_t iId, int32_t iState)
{
    if (!m_Adapter.QueueUnlessMainThread({this, QUEUED_MENU, iId, iState, 0.0f, m_iPlayerIndex}))
        m_aMenuSignals[iId].Call(SSignalEvent{iId, iState, m_iPlayerIndex});
}

// The same path as Menu, but the event carries no player number; the block a listener is bound to
// tells whose signal it is.
void CInputAdapter::CPlayerInputAdapter::Game(int32_t iId, int32_t iState)
{
    if (!m_Adapter.QueueUnlessMainThread({this, QUEUED_GAME, iId, iState, 0.0f, m_iPlayerIndex}))
        m_aGameSignals[iId].Call(SGameSignalEvent{iId, iState});
}

// Analog signals have no state, so that field is 0. Their value travels in the queue entry, where
// a newer one may overwrite it before it is delivered.
void CInputAdapter::CPlayerInputAdapter::GameAnalog(int32_t iId, float fValue)
{
    if (!m_Adapter.QueueUnlessMainThread({this, QUEUED_GAME_ANALOG, iId, 0, fValue, m_iPlayerIndex}))
        m_aGameAnalogSignals[iId].Call(SGameAnalogSignal{iId, fValue});
}

void CInputAdapter::CPlayerInputAdapter::Axis(int32_t iId, float fValue)
{
    if (!m_Adapter.QueueUnlessMainThread({this, QUEUED_AXIS, iId, 0, fValue, m_iPlayerIndex}))
        m_aAxisSignals[iId].Call(SAxisAnalogSignal{iId, fValue});
}

void CInputAdapter::CPlayerInputAdapter::MenuRotate(int32_t iId, float fValue)
{
    if (!m_Adapter.QueueUnlessMainThread({this, QUEUED_MENU_ROTATE, iId, 0, fValue, m_iPlayerIndex}))
        m_aMenuRotateSignals[iId].Call(SMenuRotateAnalogSignal{iId, fValue, m_iPlayerIndex});
}

// ---------------------------------------------------------------------------------------------
// Signals raised off the main thread

bool CInputAdapter::QueueUnlessMainThread(const SQueuedSignal& signal)
{
    // The result tells who makes the call: false means the caller calls the handler itself, true
    // means the signal was dealt with here, whether queued, merged into a waiting one or dropped
    // because the queue is full.
    if (std::this_thread::get_id() == m_MainThread)
    {
        // What waits was raised first.
        if (m_bSignalsQueued.load())
            DeliverQueuedSignals();
        return false;
    }
    bool bReport = false;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // Menu and game signals are single events, each of which matters. The other kinds are
        // positions, where a newer value replaces the older one.
        const bool bAnalog = signal.m_iKind != QUEUED_MENU && signal.m_iKind != QUEUED_GAME;
        // The search runs from the newest entry back and stops at a menu or game signal, because a
        // value written behind a press would arrive ahead of it. With axis 0 at 0.2 and then a
        // press in the queue, a new 0.5 for axis 0 is appended after the press; a following 0.7
        // overwrites that 0.5.
        if (bAnalog)
            for (size_t i = m_vQueuedSignals.size(); i-- > 0;)
            {
                SQueuedSignal& queued = m_vQueuedSignals[i];
                if (queued.m_iKind == QUEUED_MENU || queued.m_iKind == QUEUED_GAME)
                    break;
                if (queued.m_pPlayer == signal.m_pPlayer && queued.m_iKind == signal.m_iKind && queued.m_iId == signal.m_iId)
                {
                    queued.m_fValue = signal.m_fValue;
                    queued.m_iPlayerIndex = signal.m_iPlayerIndex;
                    return true;
                }
            }
        // Reached only by signals that could not be merged, so a waiting analog value is still
        // brought up to date when the queue is full.
        if (m_vQueuedSignals.size() >= static_cast<size_t>(MAX_QUEUED_SIGNALS))
        {
            // One report for each time the queue fills up: the flag stays set until
            // DeliverQueuedSignals empties the queue.
            bReport = !m_bQueueFullReported;
            m_bQueueFullReported = true;
        }
        else
        {
            m_vQueuedSignals.push_back(signal);
            // Set under the same mutex as the list. The main thread reads the flag alone and so
            // needs no mutex when nothing waits.
            m_bSignalsQueued.store(true);
        }
    }
    // Made after the mutex is released, so that writing the report does not hold up threads that
    // want the queue.
    if (bReport)
        ORVEX_REPORT("CInputAdapter::QueueUnlessMainThread",
                     "%d input signals wait for the main thread; further ones are dropped until it takes them !",
                     MAX_QUEUED_SIGNALS);
    return true;
}

// Makes the call the raising thread could not make. It uses the player number stored with the
// signal, not the one the block has now. The block pointer holds because blocks are deleted only
// in the adapter's destructor.
void CInputAdapter::DeliverSignal(const SQueuedSignal& signal)
{
    CPlayerInputAdapter& player = *signal.m_pPlayer;
    switch (signal.m_iKind)
    {
    case QUEUED_MENU:
        player.m_aMenuSignals[signal.m_iId].Call(SSignalEvent{signal.m_iId, signal.m_iState, signal.m_iPlayerIndex});
        break;
    case QUEUED_GAME:
        player.m_aGameSignals[signal.m_iId].Call(SGameSignalEvent{signal.m_iId, signal.m_iState});
        break;
    case QUEUED_GAME_ANALOG:
        player.m_aGameAnalogSignals[signal.m_iId].Call(SGameAnalogSignal{signal.m_iId, signal.m_fValue});
        break;
    case QUEUED_AXIS:
        player.m_aAxisSignals[signal.m_iId].Call(SAxisAnalogSignal{signal.m_iId, signal.m_fValue});
        break;
    // Menu rotation is the one kind left, as the five kinds queued by the player blocks show.
    default:
        player.m_aMenuRotateSignals[signal.m_iId].Call(
            SMenuRotateAnalogSignal{signal.m_iId, signal.m_fValue, signal.m_iPlayerIndex});
        break;
    }
}

void CInputAdapter::DeliverQueuedSignals()
{
    // A handler that raises a signal while these are handed out does not deliver the queue again
    // from inside: what the polling thread queues meanwhile waits for the next round.
    if (std::this_thread::get_id() != m_MainThread || m_bDelivering || !m_bSignalsQueued.load())
        return;
    // The list is swapped out under the mutex and handed out without it. The polling thread can go
    // on queueing, and a handler may call GetQueuedSignalCount, which would otherwise lock the
    // same std::mutex twice on one thread.
    std::vector<SQueuedSignal> vSignals;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        vSignals.swap(m_vQueuedSignals);
        m_bSignalsQueued.store(false);
        // There is room again, so the next overflow is reported anew.
        m_bQueueFullReported = false;
    }
    m_bDelivering = true;
    for (const SQueuedSignal& signal : vSignals)
        DeliverSignal(signal);
    m_bDelivering = false;
}

int32_t CInputAdapter::GetQueuedSignalCount() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return static_cast<int32_t>(m_vQueuedSignals.size());
}

void CInputAdapter::CPlayerInputAdapter::OnPadButton(const CStandardGamePad::SPadButtonEventInfo& info)
{
    // While input is blocked, events are dropped and not kept for later; CheckLostControllers
    // sends releases once the wait is over. The range test guards the table lookups below.
    if (m_Adapter.m_bInputBlocked.load() || info.m_iButton < 0 || info.m_iButton >= CStandardGamePad::BUTTONS_COUNT)
        return;
    const int32_t iButton = info.m_iButton;
    const int32_t iState = info.m_iState;
    if (INPUT_ADAPTER_PAD_MENU[iButton] >= 0)
        Menu(INPUT_ADAPTER_PAD_MENU[iButton], iState);
    // Raised in addition to menu signal 1 from the table, so one press of this button reaches two
    // menu handlers.
    if (iButton == INPUT_ADAPTER_PAD_ACCEPT)
        Menu(14, iState);
    if (INPUT_ADAPTER_PAD_GAME[iButton] >= 0 && (iButton != 10 || IsMotionSet()))
        Game(INPUT_ADAPTER_PAD_GAME[iButton], iState);
}

// An analog trigger is treated as a button: only a step across TRIGGER_LEVEL raises something, so
// a trigger held beyond the level stays silent however its value moves there.
void CInputAdapter::CPlayerInputAdapter::OnTrigger(const CStandardGamePad::STriggerEventInfo& info)
{
    if (m_Adapter.m_bInputBlocked.load())
        return;
    const int32_t iState = InputAdapterCrossing(info.m_fValue, info.m_fPrevious, TRIGGER_LEVEL);
    if (iState < 0)
        return;
    if (info.m_iTrigger == 0)
    {
        Menu(10, iState);
        Game(4, iState);
    }
    else if (info.m_iTrigger == 1)
    {
        Menu(12, iState);
        Game(0, iState);
    }
}

void CInputAdapter::CPlayerInputAdapter::OnStick(const CStandardGamePad::SSickEventInfo& info)
{
    if (m_Adapter.m_bInputBlocked.load() || !info.m_pValue || !info.m_pPrevious)
        return;
    const float fX = info.m_pValue->x;
    const float fY = info.m_pValue->y;
    const float fPreviousX = info.m_pPrevious->x;
    const float fPreviousY = info.m_pPrevious->y;
    // Read once, so that the game signal and the axis of one event agree even when the option
    // changes meanwhile.
    const bool bInvert = m_bInvert.load();

    // 1. Menu directions from stick 0.
    if (info.m_iStick == 0)
    {
        // Each axis is tested against both levels. If the level were 0.5, a jump from 0.6 to -0.6
        // in one event would release signal 6 here and then press signal 5 below.
        int32_t iState = InputAdapterCrossing(fX, fPreviousX, STICK_LEVEL);
        if (iState >= 0)
            Menu(6, iState);
        iState = InputAdapterCrossing(fX, fPreviousX, -STICK_LEVEL);
        if (iState >= 0)
            Menu(5, iState);
        iState = InputAdapterCrossing(fY, fPreviousY, STICK_LEVEL);
        if (iState >= 0)
            Menu(3, iState);
        iState = InputAdapterCrossing(fY, fPreviousY, -STICK_LEVEL);
        if (iState >= 0)
            Menu(4, iState);
    }

    // 2. Menu rotation: with the boost button held either stick zooms.
    CStandardGamePad* pPad = m_pGamePad.load();
    // With the button held, the y of either stick goes to rotation signal 2 and signals 0 and 1
    // are not sent. Without it stick 0 raises no rotation at all.
    if (pPad && pPad->IsButtonPressed(INPUT_ADAPTER_PAD_BOOST))
        MenuRotate(2, fY);
    else if (info.m_iStick == 1)
    {
        // Ends a zoom that was started with the button held; letting go of the button sends no
        // zero by itself.
        MenuRotate(2, 0.0f);
        MenuRotate(0, fX);
        MenuRotate(1, fY);
    }

    // 3. Analog game signals and the pointer axes; no dead zone here.
    if (info.m_iStick == 0 && !IsMotionSet())
    {
        // Outside a motion set, stick 0 feeds the game signals and the pointer axes with the same
        // values; the inversion changes only the sign of y.
        GameAnalog(2, fX);
        GameAnalog(1, bInvert ? -fY : fY);
        Axis(0, fX);
        Axis(1, bInvert ? -fY : fY);
    }
    else if (info.m_iStick == 0)
    {
        // In a motion set, stick 0 takes over the two signals that stick 1 has on a pad, with x
        // mirrored and without inversion.
        GameAnalog(0, -fX);
        GameAnalog(3, fY);
    }
    else if (info.m_iStick == 1)
    {
        GameAnalog(0, fX);
        GameAnalog(3, fY);
    }
}

// Serves both the keys of a bound keyboard set and the extra keys of block 0; the input's index
// alone decides the menu signal.
void CInputAdapter::CPlayerInputAdapter::OnKey(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
{
    if (m_Adapter.m_bInputBlocked.load() || !info.m_pInput)
        return;
    const int32_t iValue = info.m_pInput->GetValue();
    // The event brings only the input, so the old value is taken from the input's history.
    const int32_t iPrevious = InputAdapterPrevious(info.m_pInput, 0);
    int32_t iState = -1;
    // Only a step between 0 and 1 counts; an event that finds 1 after 1 leaves iState at -1 and
    // raises nothing.
    if (iPrevious == 0 && iValue == 1)
        iState = SIGNAL_PRESSED;
    else if (iPrevious == 1 && iValue == 0)
        iState = SIGNAL_RELEASED;
    const int32_t iSignal = InputAdapterKeyMenuSignal(info.m_iIndex);
    if (iState >= 0 && iSignal >= 0)
        Menu(iSignal, iState);
}

// Goes by the present value alone, without the comparison OnKey makes. Inputs 0, 1, 2 and 3 raise
// the same menu and game pairs as pad buttons 0, 3, 1 and 2: input 1, for example, gives menu 6
// and game 11.
void CInputAdapter::CPlayerInputAdapter::OnJoystickDigital(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
{
    if (m_Adapter.m_bInputBlocked.load() || !info.m_pInput)
        return;
    const int32_t iState = info.m_pInput->GetValue() == 1 ? SIGNAL_PRESSED : SIGNAL_RELEASED;
    switch (info.m_iIndex)
    {
    case 0:
        Menu(3, iState);
        Game(8, iState);
        break;
    case 1:
        Menu(6, iState);
        Game(11, iState);
        break;
    case 2:
        Menu(4, iState);
        Game(9, iState);
        break;
    case 3:
        Menu(5, iState);
        Game(10, iState);
        break;
    case 4:
        Menu(0, iState);
        break;
    case 5:
        Menu(13, iState);
        break;
    default:
        break;
    }
}

void CInputAdapter::CPlayerInputAdapter::OnJoystickAnalog(const IInputDeviceContext::SAnalogInputStateChangeInfo& info)
{
    if (m_Adapter.m_bInputBlocked.load() || !info.m_pInput)
        return;
    const float fValue = info.m_pInput->GetValue();
    // The previous value comes from the history, with 0 for an input that has none, so a first
    // movement past the level is seen as a crossing from the centre.
    const float fPrevious = InputAdapterPrevious(info.m_pInput, 0.0f);
    const bool bUp = fValue >= JOYSTICK_LEVEL && fPrevious < JOYSTICK_LEVEL;
    const bool bDown = fValue <= -JOYSTICK_LEVEL && fPrevious > -JOYSTICK_LEVEL;
    const int32_t iState = bUp || bDown ? SIGNAL_PRESSED : SIGNAL_RELEASED;
    const bool bInvert = m_bInvert.load();
    switch (info.m_iIndex)
    {
    case 0:
        Menu(fValue > 0.0f ? 6 : 5, iState);
        GameAnalog(2, fValue);
        Axis(0, fValue);
        break;
    case 1:
        Menu(fValue > 0.0f ? 3 : 4, iState);
        GameAnalog(1, bInvert ? -fValue : fValue);
        Axis(1, bInvert ? -fValue : fValue);
        break;
    case 2:
        GameAnalog(0, fValue);
        break;
    case 3:
    {
        if (bUp)
            Menu(12, SIGNAL_PRESSED);
        else if (bDown)
            Menu(10, SIGNAL_PRESSED);
        // The zoom has a dead zone of half the travel and then the full range.
        const float u = -fValue;
        // Stays 0 between the two levels. An input of -0.75 gives u = 0.75 and w = 0.5, and the
        // end of the travel gives 1. The slope of 2 and the offset of 1 belong to a level of 0.5,
        // where w starts from 0 without a jump; another level would need other numbers.
        float w = 0.0f;
        if (u <= -JOYSTICK_LEVEL)
            w = 2.0f * u + 1.0f;
        else if (u >= JOYSTICK_LEVEL)
            w = 2.0f * u - 1.0f;
        MenuRotate(2, w);
        // The game signal gets the value as it is, without the zoom's dead zone and change of
        // sign.
        GameAnalog(3, fValue);
        break;
    }
    default:
        break;
    }
}

void CInputAdapter::CPlayerInputAdapter::OnInvertChanged(const bool& bInvert) { m_bInvert.store(bInvert); }

// Polls what the input events do not deliver. Update calls it for both blocks with the same mouse
// movement, and the profile decides: the keyboard and mouse type uses the movement, any other type
// the four bound keys. Without a profile nothing is raised.
void CInputAdapter::CPlayerInputAdapter::UpdateAxisSignals(int32_t iMouseX, int32_t iMouseY)
{
    const SProfile* pProfile = m_Adapter.Profile(m_iPlayerIndex);
    if (!pProfile)
        return;
    const bool bInvert = m_bInvert.load();
    if (pProfile->GetControllerType() == CCM::EMCT_KEYBOARD_MOUSE)
    {
        // Pixels times sensitivity: 10 pixels at 0.5 give 5, so unlike the key values these are
        // not held within -1 to 1. They are sent when the mouse rests too, which brings the axes
        // back to 0.
        const float fSensitivity = pProfile->m_fMouseSensitivity;
        Axis(0, static_cast<float>(iMouseX) * fSensitivity);
        const float fY = static_cast<float>(iMouseY) * fSensitivity;
        Axis(1, bInvert ? -fY : fY);
        return;
    }
    // The bindings are engine key codes, which IsEngineKeyHeld maps to keyboard inputs. When both
    // keys of a pair are held, two signals go out in the order below, and the handler sees the
    // second one last.
    const uint8_t* aKeys = m_Controls.m_aKeyBindings;
    if (m_Adapter.IsEngineKeyHeld(aKeys[CConfigData::KEY_PITCH_UP]))
        Axis(1, bInvert ? -1.0f : 1.0f);
    if (m_Adapter.IsEngineKeyHeld(aKeys[CConfigData::KEY_PITCH_DOWN]))
        Axis(1, bInvert ? 1.0f : -1.0f);
    if (m_Adapter.IsEngineKeyHeld(aKeys[CConfigData::KEY_ROLL_LEFT]))
        Axis(0, -1.0f);
    if (m_Adapter.IsEngineKeyHeld(aKeys[CConfigData::KEY_ROLL_RIGHT]))
        Axis(0, 1.0f);
}

// Used after a wait, during which real releases were dropped: without it a direction held when the
// controller went missing would stay pressed for the listeners. It keeps no record of what was
// held, so a listener may get a release for something that was not pressed.
void CInputAdapter::CPlayerInputAdapter::ReleaseHeldSignals()
{
    for (int32_t iId : {6, 5, 3, 4})
        Menu(iId, SIGNAL_RELEASED);
    for (int32_t iId : {2, 0, 1})
        MenuRotate(iId, 0.0f);
    for (int32_t iId : {0, 1, 4, 6, 7, 5})
        Game(iId, SIGNAL_RELEASED);
    for (int32_t iId = 0; iId < ANALOG_GAME_SIGNALS; ++iId)
        GameAnalog(iId, 0.0f);
    for (int32_t iId = 0; iId < AXIS_SIGNALS; ++iId)
        Axis(iId, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Button information

CInputAdapter::CBaseSignalListener::CBaseSignalListener(CInputAdapter& adapter, const TInputDeviceHandle& device)
    : m_Adapter(adapter), m_Device(device)
{
    // Does nothing for a device that is already gone. The handle is kept so that the destructor
    // can find the same inputs again.
    Subscribe(true);
}

CInputAdapter::CBaseSignalListener::~CBaseSignalListener()
{
    // When the engine no longer has the input manager, its devices are gone as well and there is
    // nothing to unsubscribe from.
    if (m_Adapter.InputManagerAlive())
        Subscribe(false);
}

// One routine for both directions, so that removing goes through the same inputs as adding. The
// device is found anew by its handle, and a missing one ends the call.
void CInputAdapter::CBaseSignalListener::Subscribe(bool bSubscribe)
{
    TDevice<IInputDeviceContext>* pDevice = m_Device.GetDevice();
    if (!pDevice)
        return;
    const char* szName = pDevice->GetName().GetBuffer();
    if (InputAdapterIsPadName(szName))
    {
        // A pad reports through button functors of its own. If the cast fails, the code goes on to
        // the plain digital inputs and listens to input 0.
        if (CStandardGamePad* pPad = dynamic_cast<CStandardGamePad*>(pDevice))
        {
            for (int32_t iButton : {INPUT_ADAPTER_PAD_START, INPUT_ADAPTER_PAD_ACCEPT, INPUT_ADAPTER_PAD_BACK, INPUT_ADAPTER_PAD_UP})
                if (CStandardGamePad::TPadButtonFunctors* pFunctors = pPad->GetButtonFunctors(iButton))
                {
                    if (bSubscribe)
                        pFunctors->Add(this, &CBaseSignalListener::OnPadButton);
                    else
                        pFunctors->Remove(this, &CBaseSignalListener::OnPadButton);
                }
            return;
        }
    }
    IInputDeviceContext* pContext = pDevice->GetContext();
    if (!pContext)
        return;
    auto subscribe = [&](int32_t iInput) {
        // A device may have fewer inputs than the numbers asked for here.
        if (iInput >= pContext->GetDigitalInputsCount())
            return;
        if (IInputDeviceContext::TDigitalInputFunctors* pFunctors = pContext->GetDigitalInputFunctors(iInput))
        {
            if (bSubscribe)
                pFunctors->Add(this, &CBaseSignalListener::OnDigitalInput);
            else
                pFunctors->Remove(this, &CBaseSignalListener::OnDigitalInput);
        }
    };
    if (std::strcmp(szName, CKeyboardWin32::DEVICE_NAME) == 0)
    {
        for (int32_t iKey : {INPUT_ADAPTER_KEY_START, INPUT_ADAPTER_KEY_ACCEPT, INPUT_ADAPTER_KEY_BACK})
            subscribe(iKey);
    }
    else if (InputAdapterIsJoystickName(szName))
    {
        for (int32_t i = 0; i < pContext->GetDigitalInputsCount(); ++i)
            subscribe(i);
    }
    else
        subscribe(0);
}

void CInputAdapter::CBaseSignalListener::OnPadButton(const CStandardGamePad::SPadButtonEventInfo& info)
{
    const bool bReleased = info.m_iState == CStandardGamePad::BUTTON_RELEASED;
    switch (info.m_iButton)
    {
    case INPUT_ADAPTER_PAD_START: RaiseButton(BUTTON_START, bReleased); break;
    case INPUT_ADAPTER_PAD_ACCEPT: RaiseButton(BUTTON_ACCEPT, bReleased); break;
    case INPUT_ADAPTER_PAD_BACK: RaiseButton(BUTTON_BACK, bReleased); break;
    default: break;
    }
}

void CInputAdapter::CBaseSignalListener::OnDigitalInput(const IInputDeviceContext::SDigitalInputStateChangeInfo& info)
{
    if (!info.m_pInput)
        return;
    const bool bReleased = info.m_pInput->GetValue() != 1;
    // An input number means something only together with the device: start is input 44 on the
    // keyboard and input 4 on a joystick.
    const char* szName = InputAdapterNameOf(m_Device);
    if (std::strcmp(szName, CKeyboardWin32::DEVICE_NAME) == 0)
    {
        switch (info.m_iIndex)
        {
        case INPUT_ADAPTER_KEY_START: RaiseButton(BUTTON_START, bReleased); break;
        case INPUT_ADAPTER_KEY_ACCEPT: RaiseButton(BUTTON_ACCEPT, bReleased); break;
        case INPUT_ADAPTER_KEY_BACK: RaiseButton(BUTTON_BACK, bReleased); break;
        default: break;
        }
    }
    else if (InputAdapterIsJoystickName(szName) && info.m_iIndex == INPUT_ADAPTER_JOYSTICK_START)
        RaiseButton(BUTTON_START, bReleased);
}

// Button information is not held back by the input block, so an accept press still gets through
// while the game waits for a controller. Nor is it queued: m_ButtonInfo fires on the thread that
// raised the event, and its listeners must cope with that.
void CInputAdapter::CBaseSignalListener::RaiseButton(int32_t iButton, bool bReleased)
{
    // Comes before the event is built, so that the owner named in it is already the player who has
    // just been given the device.
    if (iButton == BUTTON_ACCEPT && !bReleased && m_Adapter.m_bWaiting.load())
        m_Adapter.OnAcceptDuringWait(m_Device);
    // The first field is 1 for a release and 0 for a press. The owner is -1 for a device that sits
    // in no set.
    SBaseButtonInfo info{bReleased ? 1 : 0, iButton, m_Device, m_Adapter.FindDeviceSetOwner(m_Device)};
    m_Adapter.m_ButtonInfo.Fire(info);
}

// ---------------------------------------------------------------------------------------------
// The adapter

CInputAdapter::CLock::CLock(CInputAdapter& adapter) : m_Adapter(adapter)
{
    // The manager's lock is taken before the adapter's. Code that needs both must keep this order,
    // or two threads could each hold one and wait for the other. A critical section can be entered
    // again by the thread that holds it, which lets locked methods call one another.
    if (m_Adapter.m_pInputManager && m_Adapter.InputManagerAlive())
    {
        EnterCriticalSection(&m_Adapter.m_pInputManager->GetLock());
        // Remembered, because the manager may be judged differently by the time the destructor
        // runs, and the lock must be left exactly when it was entered.
        m_bManagerLocked = true;
    }
    EnterCriticalSection(&m_Adapter.m_Lock);
}

CInputAdapter::CLock::~CLock()
{
    LeaveCriticalSection(&m_Adapter.m_Lock);
    if (m_bManagerLocked)
        LeaveCriticalSection(&m_Adapter.m_pInputManager->GetLock());
}

CInputAdapter::CInputAdapter()
{
    // Comes first because LogDevices and the device handling further down take this lock.
    InitializeCriticalSection(&m_Lock);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    m_pProfileData = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    COrvexEngine* pEngine = GetOrvexEngine();
    // Manager and connector may both be null. The player blocks are made all the same; only the
    // device part of the constructor is then left out.
    m_pInputManager = pEngine ? pEngine->GetInputDeviceManager() : nullptr;
    m_pConnector = m_pInputManager ? m_pInputManager->GetConnector() : nullptr;

    // 1, 2: the player blocks, subscribed to their profiles.
    for (int32_t i = 0; i < PLAYERS; ++i)
    {
        m_apPlayers[i] = new CPlayerInputAdapter(*this);
        SProfile* pProfile = Profile(i);
        m_apPlayers[i]->SetPlayerIndex(i, pProfile);
        if (!pProfile)
            continue;
        // The inversion concerns one block and goes to it directly. Type and scheme changes go to
        // the adapter, whose handlers look at all the active players.
        pProfile->m_InvertYAxisChanged.Add(m_apPlayers[i], &CPlayerInputAdapter::OnInvertChanged);
        pProfile->m_ControllerTypeChanged.Add(this, &CInputAdapter::OnControllerTypeChanged);
        pProfile->m_PadSteeringSchemeChanged.Add(this, &CInputAdapter::OnControllerModeChanged);
    }
    if (!m_pProfileData)
        ORVEX_REPORT("CInputAdapter::CInputAdapter", "There are no profiles; the devices follow no controller type !");

    // 3, 4: the connection events, the devices already there, the first player's set.
    if (!m_pInputManager)
    {
        ORVEX_REPORT("CInputAdapter::CInputAdapter", "There is no input device manager; no device is assigned !");
        LogDevices();
        return;
    }
    // The controller types Config.xml gives and the connection events are set up before the
    // adapter's lock is taken: their notifiers call back under a lock of their own, and then take
    // the adapter's, so the adapter never waits for theirs while it holds its own.
    ApplyConfigControllerType(0);
    ApplyConfigControllerType(1);
    // Subscribed before the loop over the connector's slots: a device that connects in between
    // arrives through the event and is not missed, and the bKnown test keeps it from being entered
    // twice.
    m_pInputManager->GetDeviceFunctors()->Add(this, &CInputAdapter::OnDeviceEvent);
    {
        CLock lock(*this);
        // A device whose connection event came in since the subscription is known already.
        if (m_pConnector)
            for (int32_t iSlot = m_pConnector->GetFirstUsedSlot(); iSlot >= 0; iSlot = m_pConnector->GetNextUsedSlot(iSlot))
                if (const TInputDeviceHandle* pHandle = m_pConnector->GetSlotHandle(iSlot))
                {
                    bool bKnown = false;
                    for (int i = 0; i < m_vDevices.GetCount() && !bKnown; ++i)
                        bKnown = m_vDevices[i] == *pHandle;
                    // Automatic assignment is off here; AssignInitialSet chooses player 0's set
                    // after the whole list is known.
                    if (!bKnown)
                        OnDeviceConnected(*pHandle, false);
                }
        AssignInitialSet();
    }
    LogDevices();
}

CInputAdapter::~CInputAdapter()
{
    // Asked once, so that the steps under the lock go by one answer.
    const bool bDevicesAlive = InputManagerAlive();
    {
        // Without its manager the devices are gone: nothing is unsubscribed from them.
        CLock lock(*this);
        if (bDevicesAlive)
        {
            // Subscriptions are taken off first, while the sets that list the devices and the
            // blocks that own the handlers still exist.
            for (CPlayerInputAdapter* pPlayer : m_apPlayers)
                if (pPlayer->m_pDeviceSet && pPlayer->m_pDeviceSet->m_bAssigned)
                    SubscribeSet(*pPlayer, pPlayer->m_pDeviceSet, false);
            for (int i = 0; i < m_vDevices.GetCount(); ++i)
                if (std::strcmp(InputAdapterNameOf(m_vDevices[i]), CKeyboardWin32::DEVICE_NAME) == 0)
                    SubscribeKeyboardExtras(m_vDevices[i], false);
            if (m_pInputManager)
                m_pInputManager->GetDeviceFunctors()->Remove(this, &CInputAdapter::OnDeviceEvent);
        }
        // Each listener unsubscribes itself in its own destructor.
        for (int i = 0; i < m_vButtonListeners.GetCount(); ++i)
            delete m_vButtonListeners[i];
        m_vButtonListeners.Clear();
        for (int i = 0; i < m_vDeviceSets.GetCount(); ++i)
            delete m_vDeviceSets[i];
        m_vDeviceSets.Clear();
        // The sets were deleted just above, so the blocks must drop their pointers to them.
        for (CPlayerInputAdapter* pPlayer : m_apPlayers)
            pPlayer->SetDeviceSet(nullptr);
    }
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // The profiles may have been deleted or replaced before the adapter. Handlers are removed only
    // if the global data still holds the very object they were added to.
    const bool bProfilesAlive =
        m_pProfileData && pGlobalData && pGlobalData->HasProfileData() && pGlobalData->GetProfileData() == m_pProfileData;
    for (int32_t i = 0; i < PLAYERS; ++i)
    {
        if (bProfilesAlive)
            if (SProfile* pProfile = m_pProfileData->GetProfile(i))
            {
                pProfile->m_InvertYAxisChanged.Remove(m_apPlayers[i], &CPlayerInputAdapter::OnInvertChanged);
                pProfile->m_ControllerTypeChanged.Remove(this, &CInputAdapter::OnControllerTypeChanged);
                pProfile->m_PadSteeringSchemeChanged.Remove(this, &CInputAdapter::OnControllerModeChanged);
            }
        delete m_apPlayers[i];
        m_apPlayers[i] = nullptr;
    }
    // The scope above has ended the CLock by now; a critical section must not be deleted while it
    // is held.
    DeleteCriticalSection(&m_Lock);
}

// Compares the remembered manager with the one the engine has now and does not follow the
// remembered pointer, which may name a deleted object. The code asks this before it reaches for
// the manager's lock, connector or devices.
bool CInputAdapter::InputManagerAlive() const
{
    const COrvexEngine* pEngine = GetOrvexEngine();
    return m_pInputManager && pEngine && const_cast<COrvexEngine*>(pEngine)->GetInputDeviceManager() == m_pInputManager;
}

SProfile* CInputAdapter::Profile(int32_t iPlayer) const
{
    return m_pProfileData ? m_pProfileData->GetProfile(iPlayer) : nullptr;
}

void CInputAdapter::LogDevices()
{
    OrvexRunLog("devices: player 1 %s, player 2 %s", DescribePlayerDevices(0).c_str(), DescribePlayerDevices(1).c_str());
}

// Joins the names with a plus sign, so a motion pair reads "Move Controller+Navigation
// Controller". A device that is listed but no longer exists shows as "(gone)".
std::string CInputAdapter::DescribePlayerDevices(int32_t iPlayer)
{
    CLock lock(*this);
    const SDeviceSet* pSet = GetPlayer(iPlayer).m_pDeviceSet;
    if (!pSet || pSet->m_vDevices.GetCount() == 0)
        return "none";
    std::string sNames;
    for (int i = 0; i < pSet->m_vDevices.GetCount(); ++i)
    {
        if (i > 0)
            sNames += "+";
        const char* szName = InputAdapterNameOf(pSet->m_vDevices[i]);
        sNames += *szName ? szName : "(gone)";
    }
    return sNames;
}

// The first device stands for the whole set. The caller gets a copy of the handle, so it can be
// kept after the lock is released, though the device may be gone by then.
TInputDeviceHandle CInputAdapter::GetPlayerDevice(int32_t iPlayer)
{
    CLock lock(*this);
    const SDeviceSet* pSet = GetPlayer(iPlayer).m_pDeviceSet;
    return pSet && pSet->m_vDevices.GetCount() > 0 ? pSet->m_vDevices[0] : TInputDeviceHandle();
}

// Can differ from the number of devices: a motion pair shares one set, and the camera has none.
int32_t CInputAdapter::GetDeviceSetCount()
{
    CLock lock(*this);
    return m_vDeviceSets.GetCount();
}

int32_t CInputAdapter::GetDeviceCount()
{
    CLock lock(*this);
    return m_vDevices.GetCount();
}

// Both keyboard types fit the keyboard set, so a player who switches between them keeps it. The
// other types fit only a set of their own kind, and an unknown type fits nothing.
bool CInputAdapter::IsControllerTypeCompatible(int32_t iControllerType, int32_t iSetKind)
{
    switch (iControllerType)
    {
    case CCM::EMCT_PAD: return iSetKind == CCM::EMCT_PAD;
    case CCM::EMCT_JOYSTICK: return iSetKind == CCM::EMCT_JOYSTICK;
    case CCM::EMCT_OTHER: return iSetKind == CCM::EMCT_OTHER;
    case CCM::EMCT_KEYBOARD:
    case CCM::EMCT_KEYBOARD_MOUSE: return iSetKind == CCM::EMCT_KEYBOARD;
    default: return false;
    }
}

// Takes no lock itself; its callers hold a CLock. Null for a device that got no set, such as the
// camera.
SDeviceSet* CInputAdapter::FindSetOf(const TInputDeviceHandle& device) const
{
    for (int i = 0; i < m_vDeviceSets.GetCount(); ++i)
        if (m_vDeviceSets[i]->Contains(device))
            return m_vDeviceSets[i];
    return nullptr;
}

int32_t CInputAdapter::FindDeviceSetOwner(const TInputDeviceHandle& device)
{
    CLock lock(*this);
    const SDeviceSet* pSet = FindSetOf(device);
    return pSet ? pSet->m_iOwner : -1;
}

// Any value other than 1 counts as a disconnection. Both branches change the lists and rely on the
// lock taken here.
void CInputAdapter::OnDeviceEvent(const SDeviceEventInfo& info)
{
    CLock lock(*this);
    if (info.m_iConnected == 1)
        OnDeviceConnected(info.m_Handle, true);
    else
        OnDeviceDisconnected(info.m_Handle);
}

// Sorts the device by its name into a new or a waiting set. A device with an unknown name gets no
// set, only a button listener. The caller holds the lock.
void CInputAdapter::OnDeviceConnected(const TInputDeviceHandle& device, bool bAutoAssign)
{
    m_vDevices.PushBack(device);
    const char* szName = InputAdapterNameOf(device);
    SDeviceSet* pNewSet = nullptr;
    auto newSet = [&](int32_t iKind) {
        pNewSet = new SDeviceSet;
        pNewSet->m_iKind = iKind;
        pNewSet->m_vDevices.PushBack(device);
        m_vDeviceSets.PushBack(pNewSet);
    };
    if (InputAdapterIsPadName(szName))
        newSet(CCM::EMCT_PAD);
    else if (InputAdapterIsJoystickName(szName))
        newSet(CCM::EMCT_JOYSTICK);
    else if (std::strcmp(szName, CKeyboardWin32::DEVICE_NAME) == 0)
    {
        newSet(CCM::EMCT_KEYBOARD);
        SubscribeKeyboardExtras(device, true);
    }
    else if (std::strcmp(szName, INPUT_ADAPTER_MOVE) == 0)
        pNewSet = AddMotionDevice(device, true);
    else if (std::strcmp(szName, INPUT_ADAPTER_NAVIGATION) == 0)
        pNewSet = AddMotionDevice(device, false);
    else if (std::strcmp(szName, INPUT_ADAPTER_CAMERA) == 0)
    {
        m_Camera = device;
        m_bCameraConnected = true;
    }

    // pNewSet is null when a motion device has joined a set that was already waiting. That set may
    // have an owner, and AddMotionDevice has dealt with it.
    if (bAutoAssign && pNewSet)
    {
        for (int32_t i = 0; i < m_iPlayersCount.load(); ++i)
        {
            const SProfile* pProfile = Profile(i);
            // The first active player who has no set and whose profile asks for this kind gets it.
            // A player who already holds something is not disturbed.
            if (!m_apPlayers[i]->m_pDeviceSet && pProfile &&
                IsControllerTypeCompatible(pProfile->GetControllerType(), pNewSet->m_iKind))
            {
                AssignDeviceToPlayer(i, device);
                break;
            }
        }
    }
    // Made for devices without a set or an owner too, so that a press on a free device can be
    // reported and can take a seat during a wait.
    m_vButtonListeners.PushBack(new CBaseSignalListener(*this, device));
}

// Pairs a move device with a navigation device. In a motion set m_bActive tells that the move
// device is there, and m_bComplete that both are. A navigation device that comes first makes a set
// with both flags off; the move device then joins it and turns both on. Returns the set if a new
// one was made, null if the device joined a waiting one.
SDeviceSet* CInputAdapter::AddMotionDevice(const TInputDeviceHandle& device, bool bMove)
{
    auto* pChannels = dynamic_cast<CChannelInputDeviceConnector<IInputDeviceContext>*>(m_pConnector);
    for (int i = 0; i < m_vDeviceSets.GetCount(); ++i)
    {
        SDeviceSet* pSet = m_vDeviceSets[i];
        if (pSet->m_iKind != CCM::EMCT_OTHER || pSet->m_bComplete)
            continue;
        if (bMove && !pSet->m_bActive)
        {
            // A navigation device waits for its partner.
            pSet->m_bActive = true;
            pSet->m_bComplete = true;
            pSet->m_vDevices.PushBack(device);
            // A waiting set can be assigned already, but without subscriptions; now that the pair
            // is whole, the owner is bound properly.
            if (pSet->m_bAssigned)
                BindDeviceSet(pSet->m_iOwner, pSet);
            return nullptr;
        }
        if (!bMove && pSet->m_bActive)
        {
            pSet->m_bComplete = true;
            pSet->m_vDevices.PushBack(device);
            if (pSet->m_bAssigned)
            {
                // A navigation device that joins later must be on the owner's channel. If it is
                // not, the set is only marked, and GetIncompleteMotionSetCode then reports the
                // player just as for a missing partner.
                const int32_t iChannel = pChannels ? pChannels->FindChannel(device) : -1;
                if (iChannel == m_apPlayers[pSet->m_iOwner == 1 ? 1 : 0]->GetChannel())
                    BindDeviceSet(pSet->m_iOwner, pSet);
                else
                    pSet->m_bChannelMismatch = true;
            }
            return nullptr;
        }
    }
    SDeviceSet* pSet = new SDeviceSet;
    pSet->m_iKind = CCM::EMCT_OTHER;
    pSet->m_bActive = bMove;
    pSet->m_bComplete = false;
    pSet->m_vDevices.PushBack(device);
    m_vDeviceSets.PushBack(pSet);
    return pSet;
}

// Takes the device out of the listeners, the device list and its set, in this order. A
// single-device set is deleted; a pair lives on with the remaining device and keeps its owner, so
// that the partner can join again through AddMotionDevice.
void CInputAdapter::OnDeviceDisconnected(const TInputDeviceHandle& device)
{
    for (int i = 0; i < m_vButtonListeners.GetCount(); ++i)
        if (m_vButtonListeners[i]->GetDevice() == device)
        {
            delete m_vButtonListeners[i];
            m_vButtonListeners.RemoveAt(i);
            break;
        }
    for (int i = 0; i < m_vDevices.GetCount(); ++i)
        if (m_vDevices[i] == device)
        {
            m_vDevices.RemoveAt(i);
            break;
        }

    const char* szName = InputAdapterNameOf(device);
    // Runs backwards because a set may be removed from the list inside the loop.
    for (int i = m_vDeviceSets.GetCount() - 1; i >= 0; --i)
    {
        SDeviceSet* pSet = m_vDeviceSets[i];
        if (!pSet->Contains(device))
            continue;
        // Must come while the set still lists the device, since the unsubscribing goes through
        // that list.
        if (pSet->m_bAssigned)
            UnbindDeviceSet(pSet);
        CPlayerInputAdapter* pOwner =
            pSet->m_iOwner >= 0 && pSet->m_iOwner < PLAYERS ? m_apPlayers[pSet->m_iOwner] : nullptr;
        if (pSet->m_vDevices.GetCount() > 1)
        {
            // Losing the move device turns the set inactive, which GetLostDeviceCode reports as a
            // lost controller. Losing the navigation device leaves it active but incomplete.
            if (std::strcmp(szName, INPUT_ADAPTER_MOVE) == 0)
                pSet->m_bActive = false;
            pSet->m_bComplete = false;
            for (int d = 0; d < pSet->m_vDevices.GetCount(); ++d)
                if (pSet->m_vDevices[d] == device)
                {
                    pSet->m_vDevices.RemoveAt(d);
                    break;
                }
            if (pSet->m_vDevices.GetCount() == 1 &&
                std::strcmp(InputAdapterNameOf(pSet->m_vDevices[0]), INPUT_ADAPTER_PAD_PS3) == 0)
            {
                // What remains is a pad that works alone: the set becomes a free pad set, and its
                // former owner is left without one until something is assigned again.
                pSet->m_iKind = CCM::EMCT_PAD;
                pSet->m_bActive = true;
                pSet->m_bComplete = true;
                pSet->m_bAssigned = false;
                pSet->m_iOwner = -1;
                pSet->m_bChannelMismatch = false;
                if (pOwner && pOwner->m_pDeviceSet == pSet)
                    pOwner->SetDeviceSet(nullptr);
            }
        }
        else
        {
            // The owner's pointer goes first; otherwise the block would keep pointing to the
            // deleted set.
            if (pOwner && pOwner->m_pDeviceSet == pSet)
                pOwner->SetDeviceSet(nullptr);
            delete pSet;
            m_vDeviceSets.RemoveAt(i);
        }
    }

    if (m_bCameraConnected && m_Camera == device)
        m_bCameraConnected = false;
    if (std::strcmp(szName, CKeyboardWin32::DEVICE_NAME) == 0)
        SubscribeKeyboardExtras(device, false);
}

void CInputAdapter::SubscribeKeyboardExtras(const TInputDeviceHandle& keyboard, bool bSubscribe)
{
    IInputDeviceContext* pContext = keyboard.GetContext();
    if (!pContext)
        return;
    // These keys are not in INPUT_ADAPTER_SET_KEYS, so block 0 gets each press once even when it
    // holds the keyboard set too.
    CPlayerInputAdapter* pPlayer = m_apPlayers[0];
    auto subscribe = [&](int32_t iKey) {
        if (iKey >= pContext->GetDigitalInputsCount())
            return;
        if (IInputDeviceContext::TDigitalInputFunctors* pFunctors = pContext->GetDigitalInputFunctors(iKey))
        {
            if (bSubscribe)
                pFunctors->Add(pPlayer, &CPlayerInputAdapter::OnKey);
            else
                pFunctors->Remove(pPlayer, &CPlayerInputAdapter::OnKey);
        }
    };
    subscribe(INPUT_ADAPTER_KEY_C);
    subscribe(INPUT_ADAPTER_KEY_P);
    for (int32_t iKey = INPUT_ADAPTER_KEY_F1; iKey <= INPUT_ADAPTER_KEY_F12; ++iKey)
        subscribe(iKey);
}

// Adds or removes one block's handlers on the devices of a set, choosing the handlers by device
// name. Both directions must cover the same inputs, so a change to one needs the same change to
// the other. It does not look for handlers added earlier; BindDeviceSet takes them off first.
// Devices that are gone are passed over.
void CInputAdapter::SubscribeSet(CPlayerInputAdapter& player, SDeviceSet* pSet, bool bSubscribe)
{
    auto* pChannels = dynamic_cast<CChannelInputDeviceConnector<IInputDeviceContext>*>(m_pConnector);
    for (int i = 0; i < pSet->m_vDevices.GetCount(); ++i)
    {
        const TInputDeviceHandle& device = pSet->m_vDevices[i];
        TDevice<IInputDeviceContext>* pDevice = device.GetDevice();
        if (!pDevice)
            continue;
        const char* szName = pDevice->GetName().GetBuffer();
        IInputDeviceContext* pContext = pDevice->GetContext();
        if (InputAdapterIsPadName(szName))
        {
            CStandardGamePad* pPad = dynamic_cast<CStandardGamePad*>(pDevice);
            if (!pPad)
                continue;
            for (int32_t iButton : INPUT_ADAPTER_PAD_BUTTONS)
                if (CStandardGamePad::TPadButtonFunctors* pFunctors = pPad->GetButtonFunctors(iButton))
                {
                    if (bSubscribe)
                        pFunctors->Add(&player, &CPlayerInputAdapter::OnPadButton);
                    else
                        pFunctors->Remove(&player, &CPlayerInputAdapter::OnPadButton);
                }
            if (bSubscribe)
            {
                // Triggers and sticks have one functor list each for the whole pad, while the
                // buttons have one per button.
                pPad->GetTriggerFunctors()->Add(&player, &CPlayerInputAdapter::OnTrigger);
                pPad->GetStickFunctors()->Add(&player, &CPlayerInputAdapter::OnStick);
                // The block's channel is set only when subscribing. AddMotionDevice later compares
                // it with the channel of a navigation device.
                if (pChannels)
                    player.SetChannel(pChannels->FindChannel(device));
            }
            else
            {
                pPad->GetTriggerFunctors()->Remove(&player, &CPlayerInputAdapter::OnTrigger);
                pPad->GetStickFunctors()->Remove(&player, &CPlayerInputAdapter::OnStick);
            }
        }
        else if (InputAdapterIsJoystickName(szName) && pContext)
        {
            // Subscribed to the full range of inputs; the handlers ignore the numbers they have no
            // signal for.
            for (int32_t iInput = 0; iInput < pContext->GetDigitalInputsCount(); ++iInput)
            {
                IInputDeviceContext::TDigitalInputFunctors* pFunctors = pContext->GetDigitalInputFunctors(iInput);
                if (pFunctors && bSubscribe)
                    pFunctors->Add(&player, &CPlayerInputAdapter::OnJoystickDigital);
                else if (pFunctors)
                    pFunctors->Remove(&player, &CPlayerInputAdapter::OnJoystickDigital);
            }
            for (int32_t iInput = 0; iInput < pContext->GetAnalogInputsCount(); ++iInput)
            {
                IInputDeviceContext::TAnalogInputFunctors* pFunctors = pContext->GetAnalogInputFunctors(iInput);
                if (pFunctors && bSubscribe)
                    pFunctors->Add(&player, &CPlayerInputAdapter::OnJoystickAnalog);
                else if (pFunctors)
                    pFunctors->Remove(&player, &CPlayerInputAdapter::OnJoystickAnalog);
            }
            if (bSubscribe && pChannels)
                player.SetChannel(pChannels->FindChannel(device));
        }
        else if (std::strcmp(szName, CKeyboardWin32::DEVICE_NAME) == 0 && pContext)
        {
            for (int32_t iKey : INPUT_ADAPTER_SET_KEYS)
            {
                if (iKey >= pContext->GetDigitalInputsCount())
                    continue;
                IInputDeviceContext::TDigitalInputFunctors* pFunctors = pContext->GetDigitalInputFunctors(iKey);
                if (pFunctors && bSubscribe)
                    pFunctors->Add(&player, &CPlayerInputAdapter::OnKey);
                else if (pFunctors)
                    pFunctors->Remove(&player, &CPlayerInputAdapter::OnKey);
            }
        }
        // Motion devices raise no signals of their own here.
    }
}

// Makes the player the owner and subscribes the set. It neither releases what the player held
// before nor takes the set from another owner: the callers see to both.
void CInputAdapter::BindDeviceSet(int32_t iPlayer, SDeviceSet* pSet)
{
    if (iPlayer < 0 || iPlayer >= PLAYERS || !pSet)
        return;
    CPlayerInputAdapter& player = *m_apPlayers[iPlayer];
    // A set bound again (a motion set that became complete) is not subscribed twice.
    if (pSet->m_bAssigned && pSet->m_iOwner == iPlayer && player.m_pDeviceSet == pSet)
        SubscribeSet(player, pSet, false);
    // Owner, kind and pad are in place before the handlers are added, so the first event that
    // comes in finds them.
    pSet->m_iOwner = iPlayer;
    pSet->m_bAssigned = true;
    player.SetDeviceSet(pSet);
    SubscribeSet(player, pSet, true);
}

// Takes off the subscriptions only. The owner and the assigned flag stay, for ReleaseSet or
// OnDeviceDisconnected to settle.
void CInputAdapter::UnbindDeviceSet(SDeviceSet* pSet)
{
    if (!pSet || pSet->m_iOwner < 0 || pSet->m_iOwner >= PLAYERS)
        return;
    SubscribeSet(*m_apPlayers[pSet->m_iOwner], pSet, false);
}

void CInputAdapter::ReleaseSet(SDeviceSet* pSet)
{
    if (!pSet)
        return;
    // Comes before the owner is cleared, because the owner's number says whose handlers to take
    // off.
    UnbindDeviceSet(pSet);
    if (pSet->m_iOwner >= 0 && pSet->m_iOwner < PLAYERS && m_apPlayers[pSet->m_iOwner]->m_pDeviceSet == pSet)
        m_apPlayers[pSet->m_iOwner]->SetDeviceSet(nullptr);
    pSet->m_bAssigned = false;
    pSet->m_iOwner = -1;
}

// Gives the player the whole set the device belongs to and releases the one held so far. False for
// an unknown player, for a device without a set and for a set that is already assigned, even to
// this same player.
bool CInputAdapter::AssignDeviceToPlayer(int32_t iPlayer, const TInputDeviceHandle& device)
{
    CLock lock(*this);
    if (iPlayer < 0 || iPlayer >= PLAYERS)
    {
        ORVEX_REPORT("CInputAdapter::AssignDeviceToPlayer", "There is no player %d !", iPlayer);
        return false;
    }
    SDeviceSet* pSet = FindSetOf(device);
    if (!pSet)
    {
        ORVEX_REPORT("CInputAdapter::AssignDeviceToPlayer",
                     "CInputAdapter::AssignDeviceToPlayer - None of Device Stes contains specified device\n");
        return false;
    }
    // Tested before the player's present set is released, so a refusal here changes nothing.
    if (pSet->m_bAssigned)
        return false;
    CPlayerInputAdapter& player = *m_apPlayers[iPlayer];
    if (player.m_pDeviceSet)
        ReleaseSet(player.m_pDeviceSet);

    if (std::strcmp(InputAdapterNameOf(device), INPUT_ADAPTER_PAD_PS3) == 0 && pSet->m_iKind != CCM::EMCT_PAD)
    {
        // A pad that sat in a motion set becomes a pad of its own.
        OnDeviceDisconnected(device);
        // The pad gets a set of kind pad. With assignment on, it may go at once to the first
        // player without a set whose profile fits. The test below accepts that if it is the wanted
        // player and refuses if it is another.
        OnDeviceConnected(device, true);
        player.SetChannel(-1);
        // Looked up again, since the disconnection may have deleted the old set and the pad now
        // sits in a new one.
        pSet = FindSetOf(device);
        if (!pSet)
            return false;
        if (pSet->m_bAssigned)
        {
            if (pSet->m_iOwner != iPlayer)
                return false;
            SyncProfileWithDeviceSet(iPlayer);
            return true;
        }
    }

    if (pSet->m_bComplete)
        BindDeviceSet(iPlayer, pSet);
    else
    {
        // A motion set without its partner is reserved for the player but raises nothing yet.
        // AddMotionDevice binds it when the other device arrives.
        pSet->m_bAssigned = true;
        pSet->m_iOwner = iPlayer;
        player.SetDeviceSet(pSet);
    }
    // Done last, with the set in place: a type change made here can call back
    // OnControllerTypeChanged, which leaves a set alone if it fits the new type.
    SyncProfileWithDeviceSet(iPlayer);
    return true;
}

// True in every case, also when the player is out of range or holds no set.
bool CInputAdapter::UnassignPlayerDevice(int32_t iPlayer)
{
    CLock lock(*this);
    if (iPlayer >= 0 && iPlayer < PLAYERS && m_apPlayers[iPlayer]->m_pDeviceSet)
        ReleaseSet(m_apPlayers[iPlayer]->m_pDeviceSet);
    return true;
}

// Lowering the count releases the sets of the players who drop out, going from 2 to 1 that of
// player index 1, so that others can take their devices. Raising it assigns nothing by itself.
void CInputAdapter::SetPlayersCount(int32_t iCount)
{
    if (iCount < 1 || iCount > PLAYERS)
    {
        ORVEX_REPORT("CInputAdapter::SetPlayersCount", "%d players cannot play; the count stays %d !", iCount,
                     m_iPlayersCount.load());
        return;
    }
    CLock lock(*this);
    if (iCount < m_iPlayersCount.load())
        for (int32_t i = PLAYERS - 1; i >= iCount; --i)
            if (m_apPlayers[i]->m_pDeviceSet)
                ReleaseSet(m_apPlayers[i]->m_pDeviceSet);
    m_iPlayersCount.store(iCount);
}

void CInputAdapter::ApplyConfigControllerType(int32_t iPlayer)
{
    SProfile* pProfile = Profile(iPlayer);
    const CConfigData* pConfig = GetConfigData();
    if (!pProfile || !pConfig)
        return;
    CCM::EManualControllerType eType = CCM::EMCT_PAD;
    switch (pConfig->GetControllerType(iPlayer))
    {
    case 0: eType = CCM::EMCT_KEYBOARD; break;
    case 1: eType = CCM::EMCT_KEYBOARD_MOUSE; break;
    default: eType = CCM::EMCT_PAD; break;
    }
    // Read before the new type is written. The pointer scheme is set only on a real change to
    // keyboard and mouse, so a player who had that type already keeps the chosen scheme.
    const CCM::EManualControllerType eOld = pProfile->GetControllerType();
    pProfile->SetControllerType(eType);
    if (eOld != eType && eType == CCM::EMCT_KEYBOARD_MOUSE)
        pProfile->SetPadSteeringScheme(CCM::EMCM_POINTER);
}

// Serves player 0 only, with the first set that suits the profile. The pad type takes any set but
// the keyboard's, so a joystick or a motion set will do, and SyncProfileWithDeviceSet then
// corrects the type. Types other than pad and the two keyboard ones get nothing here.
void CInputAdapter::AssignInitialSet()
{
    const SProfile* pProfile = Profile(0);
    if (!pProfile)
        return;
    const CCM::EManualControllerType eType = pProfile->GetControllerType();
    for (int i = 0; i < m_vDeviceSets.GetCount(); ++i)
    {
        SDeviceSet* pSet = m_vDeviceSets[i];
        const bool bKeyboardSet = pSet->m_iKind == CCM::EMCT_KEYBOARD;
        const bool bWanted = eType == CCM::EMCT_PAD ? !bKeyboardSet
                             : (eType == CCM::EMCT_KEYBOARD || eType == CCM::EMCT_KEYBOARD_MOUSE) ? bKeyboardSet
                                                                                                   : false;
        if (bWanted && pSet->m_vDevices.GetCount() > 0)
        {
            // A copy: the assignment may change the set's list.
            const TInputDeviceHandle device = pSet->m_vDevices[0];
            AssignDeviceToPlayer(0, device);
            return;
        }
    }
}

// Makes the profile agree with the set the player holds; without a set the profile stays as it is.
// A value is written only when it does not suit, because a write can lead back here through the
// profile's change events.
void CInputAdapter::SyncProfileWithDeviceSet(int32_t iPlayer)
{
    const SDeviceSet* pSet = m_apPlayers[iPlayer]->m_pDeviceSet;
    SProfile* pProfile = Profile(iPlayer);
    if (!pSet || !pProfile)
        return;
    const int32_t iKind = pSet->m_iKind;
    // Type and scheme are read before any write, so the cases below judge by what the profile held
    // on entry.
    const CCM::EManualControllerType eType = pProfile->GetControllerType();
    const CCM::EManualControllerMode eMode = pProfile->GetPadSteeringScheme();
    // Arcade and simulation both suit these devices and are kept; any other scheme, such as
    // pointer, becomes arcade.
    auto padScheme = [&]() {
        if (eMode != CCM::EMCM_ARCADE && eMode != CCM::EMCM_SIMULATION)
            pProfile->SetPadSteeringScheme(CCM::EMCM_ARCADE);
    };
    switch (iKind)
    {
    case CCM::EMCT_PAD:
    case CCM::EMCT_JOYSTICK:
        if (eType != iKind)
            pProfile->SetControllerType(static_cast<CCM::EManualControllerType>(iKind));
        padScheme();
        break;
    case CCM::EMCT_OTHER:
        if (eType != CCM::EMCT_OTHER)
            pProfile->SetControllerType(CCM::EMCT_OTHER);
        if (eType == CCM::EMCT_KEYBOARD)
            padScheme();
        else if (eMode != CCM::EMCM_POINTER)
            pProfile->SetPadSteeringScheme(CCM::EMCM_POINTER);
        break;
    case CCM::EMCT_KEYBOARD:
        // Both keyboard types are accepted for the keyboard set. The scheme is looked at only for
        // the plain keyboard type, so the mouse type keeps its own.
        if (eType != CCM::EMCT_KEYBOARD && eType != CCM::EMCT_KEYBOARD_MOUSE)
            pProfile->SetControllerType(CCM::EMCT_KEYBOARD);
        else if (eType == CCM::EMCT_KEYBOARD)
            padScheme();
        break;
    default:
        break;
    }
}

void CInputAdapter::OnControllerTypeChanged(const CCM::EManualControllerType& eType)
{
    // Copied because the reference may name a field of the profile, which the calls below can
    // change.
    const CCM::EManualControllerType eNewType = eType;
    CLock lock(*this);
    const int32_t iPlayers = m_iPlayersCount.load();
    for (int32_t i = 0; i < iPlayers; ++i)
    {
        const SProfile* pProfile = Profile(i);
        SDeviceSet* pHeld = m_apPlayers[i]->m_pDeviceSet;
        // The event does not say whose type changed, so the active players are gone through: the
        // ones meant have the new type in their profile and hold a set that does not fit it.
        if (!pProfile || pProfile->GetControllerType() != eNewType || !pHeld ||
            IsControllerTypeCompatible(eNewType, pHeld->m_iKind))
            continue;
        ReleaseSet(pHeld);
        // Takes the first complete set that is free and fits. If there is none, the player stays
        // without a set, and the next Update waits for a controller.
        for (int s = 0; s < m_vDeviceSets.GetCount(); ++s)
        {
            SDeviceSet* pSet = m_vDeviceSets[s];
            if (pSet->m_bComplete && !pSet->m_bAssigned && IsControllerTypeCompatible(eNewType, pSet->m_iKind))
            {
                BindDeviceSet(i, pSet);
                break;
            }
        }
    }
    // Comes after the swap, so that the profiles are matched with the sets now held.
    for (int32_t i = 0; i < iPlayers; ++i)
        SyncProfileWithDeviceSet(i);
}

// The new scheme is not needed as an argument: SyncProfileWithDeviceSet reads it from the profile
// and replaces it if it does not suit the set.
void CInputAdapter::OnControllerModeChanged(const CCM::EManualControllerMode&)
{
    CLock lock(*this);
    for (int32_t i = 0; i < m_iPlayersCount.load(); ++i)
        SyncProfileWithDeviceSet(i);
}

// Only tells whether the player holds a set, not whether that set is active or complete. The
// adapter's own lock is enough, as no device is touched.
bool CInputAdapter::IsPlayerDeviceActive(int32_t iPlayer) const
{
    if (iPlayer < 0 || iPlayer >= PLAYERS)
        return false;
    CCriticalSectionLock lock(m_Lock);
    return m_apPlayers[iPlayer]->m_pDeviceSet != nullptr;
}

void CInputAdapter::SetVibration(int32_t iPlayer, float fStrength, float fDuration)
{
    if (iPlayer < 0 || iPlayer >= PLAYERS)
        return;
    CLock lock(*this);
    const SDeviceSet* pSet = m_apPlayers[iPlayer]->m_pDeviceSet;
    if (!pSet)
        return;
    for (int i = 0; i < pSet->m_vDevices.GetCount(); ++i)
    {
        const TInputDeviceHandle& device = pSet->m_vDevices[i];
        // In a motion set only a name that begins with M gets the vibration, so the move device
        // shakes and the navigation device is passed over.
        if (pSet->m_iKind == CCM::EMCT_OTHER && InputAdapterNameOf(device)[0] != 'M')
            continue;
        if (IInputDeviceContext* pContext = device.GetContext())
            pContext->SetVibration(fStrength, fDuration);
    }
}

// Unbinds only if pListener is still the one bound, so a listener that leaves late does not cut
// off the one that took its place. A number out of range is ignored. The four methods below work
// the same way for the other signals.
void CInputAdapter::RemoveSignalListener(int32_t iId, int32_t iPlayer, const void* pListener)
{
    if (iId >= 0 && iId < MENU_SIGNALS)
        GetPlayer(iPlayer).m_aMenuSignals[iId].UnbindIfBoundTo(pListener);
}

void CInputAdapter::RemoveGameSignalListener(int32_t iId, int32_t iPlayer, const void* pListener)
{
    if (iId >= 0 && iId < GAME_SIGNALS)
        GetPlayer(iPlayer).m_aGameSignals[iId].UnbindIfBoundTo(pListener);
}

void CInputAdapter::RemoveGameAnalogSignalListener(int32_t iId, int32_t iPlayer, const void* pListener)
{
    if (iId >= 0 && iId < ANALOG_GAME_SIGNALS)
        GetPlayer(iPlayer).m_aGameAnalogSignals[iId].UnbindIfBoundTo(pListener);
}

void CInputAdapter::RemoveAxisAnalogSignalListener(int32_t iId, int32_t iPlayer, const void* pListener)
{
    if (iId >= 0 && iId < AXIS_SIGNALS)
        GetPlayer(iPlayer).m_aAxisSignals[iId].UnbindIfBoundTo(pListener);
}

void CInputAdapter::RemoveMenuRotateSignalListener(int32_t iId, int32_t iPlayer, const void* pListener)
{
    if (iId >= 0 && iId < MENU_ROTATE_SIGNALS)
        GetPlayer(iPlayer).m_aMenuRotateSignals[iId].UnbindIfBoundTo(pListener);
}

// ---------------------------------------------------------------------------------------------
// Lost controllers

int32_t CInputAdapter::ComputeCode(bool (*pAffected)(const SDeviceSet*, const CInputAdapter&))
{
    // The result is 0 for nobody, 1 for the first player, 2 for the second and 3 for both. In a
    // game for one the answer is 3 and not 1, so a lone player counts as everybody and gets the
    // messages meant for that case.
    const int32_t iPlayers = m_iPlayersCount.load();
    const bool bFirst = pAffected(m_apPlayers[0]->m_pDeviceSet, *this);
    if (iPlayers < 2)
        return bFirst ? 3 : 0;
    const bool bSecond = pAffected(m_apPlayers[1]->m_pDeviceSet, *this);
    if (bFirst && bSecond)
        return 3;
    if (bFirst)
        return 1;
    return bSecond ? 2 : 0;
}

// Lost means holding no set, or one that is not active, as when a motion set has lost its move
// device.
int32_t CInputAdapter::GetLostDeviceCode()
{
    CLock lock(*this);
    return ComputeCode([](const SDeviceSet* pSet, const CInputAdapter&) { return !pSet || !pSet->m_bActive; });
}

// Asks for an active set, so a player counted as lost is not counted here too.
int32_t CInputAdapter::GetIncompleteMotionSetCode()
{
    CLock lock(*this);
    return ComputeCode([](const SDeviceSet* pSet, const CInputAdapter&) {
        return pSet && pSet->m_bActive && (!pSet->m_bComplete || pSet->m_bChannelMismatch);
    });
}

// Only players with an active motion set need the camera; for the others its absence means
// nothing.
int32_t CInputAdapter::GetMissingCameraCode()
{
    CLock lock(*this);
    return ComputeCode([](const SDeviceSet* pSet, const CInputAdapter& adapter) {
        return !adapter.m_bCameraConnected && pSet && pSet->m_iKind == CCM::EMCT_OTHER && pSet->m_bActive;
    });
}

// Uses the same test as GetLostDeviceCode, so a code other than 0 there means a player is found
// here. Takes no lock itself; OnAcceptDuringWait holds one.
int32_t CInputAdapter::FirstLostPlayer() const
{
    for (int32_t i = 0; i < m_iPlayersCount.load(); ++i)
    {
        const SDeviceSet* pSet = m_apPlayers[i]->m_pDeviceSet;
        if (!pSet || !pSet->m_bActive)
            return i;
    }
    return -1;
}

// Called from RaiseButton while the main thread sits in the loop of CheckLostControllers. A
// successful assignment changes the lost code, and the loop ends by that.
void CInputAdapter::OnAcceptDuringWait(const TInputDeviceHandle& device)
{
    CLock lock(*this);
    // Only a lost controller can be replaced this way; a wait for the camera or for a motion
    // partner is not ended by an accept press.
    if (GetLostDeviceCode() == 0)
        return;
    if (std::strcmp(InputAdapterNameOf(device), CKeyboardWin32::DEVICE_NAME) == 0 &&
        m_iWaitMessage.load() == MESSAGE_RECONNECT_OR_ENTER)
    {
        // Here nobody has a controller, and player 0 goes on with the keyboard. The second
        // player's profile is set to pad, as the keyboard is now taken.
        AssignDeviceToPlayer(0, device);
        if (SProfile* pSecond = Profile(1))
            pSecond->SetControllerType(CCM::EMCT_PAD);
        return;
    }
    // Any free device takes the missing seat, so that the wait always has a way out, whatever
    // controller type the missing player's profile asks for.
    const SDeviceSet* pSet = FindSetOf(device);
    if (!pSet || pSet->m_bAssigned || !pSet->m_bComplete)
        return;
    const int32_t iPlayer = FirstLostPlayer();
    if (iPlayer >= 0)
        AssignDeviceToPlayer(iPlayer, device);
}

// Stops the game inside Update until the missing device is dealt with. A lost controller comes
// first, then a missing camera, then an incomplete motion set; only the first of these that
// applies decides the message and the end of the wait.
void CInputAdapter::CheckLostControllers()
{
    const int32_t iLost = GetLostDeviceCode();
    const int32_t iCamera = GetMissingCameraCode();
    const int32_t iMotion = GetIncompleteMotionSetCode();
    if (iLost == 0 && iCamera == 0 && iMotion == 0)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;

    m_bInputBlocked.store(true);
    pEngine->Pause();
    pEngine->Mute();
    // For the camera and the motion partner the remainder picks the message: code 3 gives the base
    // number, codes 1 and 2 the two numbers after it.
    int32_t iMessage;
    if (iLost == 3)
        iMessage = MESSAGE_RECONNECT_OR_ENTER;
    else if (iLost == 1 || iLost == 2)
        iMessage = MESSAGE_RECONNECT;
    else if (iCamera != 0)
        iMessage = MESSAGE_CAMERA_MISSING + iCamera % 3;
    else
        iMessage = MESSAGE_PRESS_ACCEPT + iMotion % 3;
    // Stored before m_bWaiting is set, since OnAcceptDuringWait may run on another thread as soon
    // as that flag is up and reads the message number.
    m_iWaitMessage.store(iMessage);
    CSystemMessagesManager* pMessages = pEngine->GetSystemMessagesManager();
    ISystemMessage* pMessage = pMessages ? pMessages->GetMessage(iMessage) : nullptr;
    OrvexRunLog("devices: a controller is missing (code %d); the game waits with message %d", iLost ? iLost : iCamera ? iCamera : iMotion,
                iMessage);
    m_bWaiting.store(true);
    if (pMessage)
        pMessage->Show();

    // The wait ends when the code that started it changes, or when the game quits.
    auto code = [&]() {
        if (iLost != 0)
            return GetLostDeviceCode();
        return iCamera != 0 ? GetMissingCameraCode() : GetIncompleteMotionSetCode();
    };
    const int32_t iStartCode = iLost != 0 ? iLost : iCamera != 0 ? iCamera : iMotion;
    bool bEngineGone = false;
    // No lock is held between the calls of code(), so the event that ends the wait can get in. Any
    // change of the code ends it: when both were lost and one player is seated, 3 becomes 2, and
    // the next Update starts a new wait for the other.
    while (code() == iStartCode)
    {
        // Fetched again in each round, because the engine may have gone since the last one.
        pEngine = GetOrvexEngine();
        if (!pEngine)
        {
            bEngineGone = true;
            break;
        }
        if (pEngine->GetQuitCode() != ORVEX_QUIT_NONE)
            break;
        // Keeps the engine running while the game itself stands still; the sleep after it keeps
        // the loop from taking the whole processor.
        pEngine->IdleFrame();
        Sleep(WAIT_STEP_MS);
    }
    m_bWaiting.store(false);
    // The message and the engine pointer are of no use any more, so nothing is hidden or resumed,
    // and the input stays blocked.
    if (bEngineGone)
        return;
    if (pMessage)
        pMessage->HideAndBlockUntilFinished();
    pEngine->Unmute();
    pEngine->Unpause();
    m_bInputBlocked.store(false);
    // Runs on the main thread, so the releases reach the listeners before the rest of this Update.
    for (int32_t i = 0; i < m_iPlayersCount.load(); ++i)
        m_apPlayers[i]->ReleaseHeldSignals();
}

// ---------------------------------------------------------------------------------------------
// Per frame

int32_t CInputAdapter::KeyboardInputOfEngineKey(uint8_t uKeyCode)
{
    // Letters are numbered along the keyboard's rows, not by the alphabet: Q is 0, P 9, A 10, C 21
    // and M 25. The string holds all 26 letters, so strchr finds any code the test lets through.
    static const char* const LETTERS = "QWERTYUIOPASDFGHJKLZXCVBNM";
    if (uKeyCode >= 'A' && uKeyCode <= 'Z')
        return static_cast<int32_t>(std::strchr(LETTERS, uKeyCode) - LETTERS);
    // The digits follow the key row too: 1 is 26, 9 is 34, and 0 comes after them as 35.
    if (uKeyCode >= '1' && uKeyCode <= '9')
        return 26 + (uKeyCode - '1');
    if (uKeyCode == '0')
        return 35;
    if (uKeyCode >= 110 && uKeyCode <= 121) // F1 .. F12
        return 47 + (uKeyCode - 110);
    // In ASCII 97 would be a small a, but these engine codes are the keypad. Letters must
    // therefore come as capitals.
    if (uKeyCode >= 97 && uKeyCode <= 106) // keypad 0 .. 9
        return 59 + (uKeyCode - 97);
    switch (uKeyCode)
    {
    case 2: return 38;    // left shift
    case 3: return 39;    // right shift
    case 4: return 40;    // left control
    case 5: return 41;    // right control
    case 6: return 42;    // left alt
    case 7: return 43;    // right alt
    case 8: return 78;    // backspace
    case 9: return 79;    // tab
    case 10: return 37;   // left windows key
    case 11: return 36;   // right windows key
    case 13: return 45;   // Enter
    case 21: return 82;   // insert
    case 22: return 83;   // delete
    case 23: return 80;   // home
    case 24: return 81;   // end
    case 25: return 85;   // page up
    case 26: return 84;   // page down
    case 27: return 46;   // escape
    case 28: return 74;   // arrows up, down, left, right
    case 29: return 75;
    case 30: return 76;
    case 31: return 77;
    case 32: return 44;   // space
    case 36: return 87;   // the key left of 1
    case 62: return 86;   // pause
    case 91: return 72;   // keypad divide, multiply, minus, plus, decimal
    case 92: return 71;
    case 93: return 70;
    case 94: return 69;
    case 96: return 73;
    default: return -1;
    }
}

// Reads the key's present state and needs no subscription, so it works for any player, whoever
// holds the keyboard set. An unmapped code or a missing keyboard counts as not held.
bool CInputAdapter::IsEngineKeyHeld(uint8_t uKeyCode) const
{
    const int32_t iInput = KeyboardInputOfEngineKey(uKeyCode);
    // The connector came from the input manager, so the manager is checked before the pointer is
    // used.
    if (iInput < 0 || !InputManagerAlive())
        return false;
    auto* pWin32 = dynamic_cast<CInputDeviceConnectorWin32*>(m_pConnector);
    CKeyboardWin32* pKeyboard = pWin32 ? pWin32->GetKeyboard() : nullptr;
    IInputDeviceContext* pContext = pKeyboard ? pKeyboard->GetContext() : nullptr;
    const IInputDeviceContext::CDigitalInput* pKey = pContext ? pContext->GetDigitalInput(iInput) : nullptr;
    return pKey && pKey->GetValue() == 1;
}

// The cursor range of 2 covers the whole window, hence the half. In a window 1000 wide, x from 0
// to 0.1 is 50 pixels; in one 800 high, y from 0 to 0.25 is -100, the sign turned by the swapped
// operands.
void CInputAdapter::MouseMovementInPixels(float fX0, float fY0, float fX1, float fY1, int32_t iWidth, int32_t iHeight,
                                          int32_t& iX, int32_t& iY)
{
    iX = static_cast<int32_t>(std::lround((fX1 - fX0) * 0.5f * static_cast<float>(iWidth)));
    iY = static_cast<int32_t>(std::lround((fY0 - fY1) * 0.5f * static_cast<float>(iHeight)));
}

// Works like IsEngineKeyHeld, by the present state; a button out of range or a missing mouse
// counts as not held.
bool CInputAdapter::IsMouseButtonHeld(int32_t iButton) const
{
    if (iButton < 0 || iButton >= CMouseWin32::BUTTONS_COUNT || !InputManagerAlive())
        return false;
    auto* pWin32 = dynamic_cast<CInputDeviceConnectorWin32*>(m_pConnector);
    CMouseWin32* pMouse = pWin32 ? pWin32->GetMouse() : nullptr;
    IInputDeviceContext* pContext = pMouse ? pMouse->GetContext() : nullptr;
    const IInputDeviceContext::CDigitalInput* pButton = pContext ? pContext->GetDigitalInput(iButton) : nullptr;
    return pButton && pButton->GetValue() == 1;
}

void CInputAdapter::GetScreenSize(int32_t& iWidth, int32_t& iHeight) const
{
    iWidth = 0;
    iHeight = 0;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
    {
        iWidth = pRender->GetWindowWidth();
        iHeight = pRender->GetWindowHeight();
    }
    // If either side is not positive, both are taken from the config, so that width and height
    // belong together. Without config data they stay as they are.
    if ((iWidth <= 0 || iHeight <= 0) && GetConfigData())
    {
        iWidth = GetConfigData()->GetWidth();
        iHeight = GetConfigData()->GetHeight();
    }
}

void CInputAdapter::ComputeMouseMovement(int32_t& iX, int32_t& iY, int32_t& iWheel)
{
    iX = 0;
    iY = 0;
    iWheel = 0;
    auto* pWin32 = InputManagerAlive() ? dynamic_cast<CInputDeviceConnectorWin32*>(m_pConnector) : nullptr;
    CMouseWin32* pMouse = pWin32 ? pWin32->GetMouse() : nullptr;
    if (!pMouse)
        return;
    // Read before the test for a known position, so the wheel counts from the first call on.
    iWheel = pMouse->TakeWheelMovement();
    const OrvexVector2f vPosition = pMouse->GetPosition();
    // A movement needs an earlier position; the first call with a mouse only records one and
    // reports 0, 0.
    if (m_bMouseKnown)
    {
        // The cursor runs -1..1 across the window, y up; the engine's mouse counts pixels, y down.
        int32_t iWidth = 0;
        int32_t iHeight = 0;
        GetScreenSize(iWidth, iHeight);
        MouseMovementInPixels(m_afLastMouse[0], m_afLastMouse[1], vPosition.x, vPosition.y, iWidth, iHeight, iX, iY);
    }
    m_afLastMouse[0] = vPosition.x;
    m_afLastMouse[1] = vPosition.y;
    m_bMouseKnown = true;
}

void CInputAdapter::Update(float)
{
    ++m_iUpdates;
    // Signals raised since the last frame go out before this frame's axis values.
    DeliverQueuedSignals();
    // Reset before the check, so that afterwards the number tells whether this update had to wait.
    m_iWaitMessage.store(NO_MESSAGE);
    CheckLostControllers();
    int32_t iMouseX = 0;
    int32_t iMouseY = 0;
    // The movement is worked out once and shared, since a second call in the same frame would
    // measure from the position just stored. The results also stay in members for the rest of the
    // frame.
    ComputeMouseMovement(iMouseX, iMouseY, m_iFrameWheel);
    m_aiFrameMouse[0] = iMouseX;
    m_aiFrameMouse[1] = iMouseY;
    m_apPlayers[0]->UpdateAxisSignals(iMouseX, iMouseY);
    m_apPlayers[1]->UpdateAxisSignals(iMouseX, iMouseY);
}
