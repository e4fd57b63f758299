// The one place where device input (game pads, the keyboard, the mouse, joysticks) becomes
// numbered per-player signals: menu signals, game signals, analog game signals, two-axis
// pointer signals and menu-rotate signals, each a single-listener event of a player block. It
// also decides which devices belong to which of the two local players: connected devices are
// grouped into device sets, a set is assigned to at most one player and a player holds at most
// one set, following and adjusting the controller type of the player's profile; and while a
// mission or the main menu runs, its per-frame Update holds the game in a modal wait while an
// active player has no working set.
//
// A process-wide singleton (CInputAdapter::GetInstance), created on first use on the main
// thread after the profiles exist, and kept for the run.
//
// Threads. Device and connection events arrive on the thread that polls the devices: the main
// thread while the engine runs, the secondary thread while it is paused (the lost-controller
// wait among others). One lock guards the devices, the sets and the players' sets; every
// operation takes the input device manager's lock before it, the lock the polling holds, so
// the two threads never hold them in opposite orders. A signal handler runs under its event's
// own lock on the firing thread and must not bind or remove that event. Signals always reach
// their handlers on the main thread (the thread that made the adapter): a signal raised on
// another thread (the secondary thread polling the devices during a modal wait) is queued, and
// the queue is delivered in order by the next Update, or before the next signal the main thread
// raises. An analog value queued again replaces the one still queued since the last digital
// signal; at most MAX_QUEUED_SIGNALS wait, further ones are dropped with a report.
#pragma once

#include "Game/Controllers/ControllerManager.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Input/DeviceManager.h"
#include "OrvexEngine/Interface/Input/StandardGamePad.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/Singleton.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CInputDeviceManager;
class CProfileData;
struct SProfile;

typedef TDeviceHandle<IInputDeviceContext> TInputDeviceHandle;

// A group of devices that one player uses together: a pad, a joystick, the keyboard, or a
// motion controller with its navigation device. Owned by the adapter.
struct SDeviceSet
{
    CVectorSimple<TInputDeviceHandle> m_vDevices{5, 1.5f};
    int32_t m_iKind = CControllerManager::EMCT_PAD; // an EManualControllerType
    bool m_bComplete = true;       // the set has every device it needs
    bool m_bAssigned = false;      // a player holds it
    bool m_bActive = true;         // its main device is connected
    bool m_bChannelMismatch = false; // motion set: its navigation device sits on another channel
    int32_t m_iOwner = -1;         // the holder's player index, -1 none

    bool Contains(const TInputDeviceHandle& device) const;
};

class CInputAdapter : public TSingleton<CInputAdapter>
{
public:
    static constexpr int32_t PLAYERS = 2;
    static constexpr int32_t MENU_SIGNALS = 39;
    static constexpr int32_t GAME_SIGNALS = 12;
    static constexpr int32_t ANALOG_GAME_SIGNALS = 4;
    static constexpr int32_t AXIS_SIGNALS = 2;
    static constexpr int32_t MENU_ROTATE_SIGNALS = 3;

    // Digital signal states.
    enum ESignalState : int32_t
    {
        SIGNAL_PRESSED = 0,
        SIGNAL_RELEASED = 1,
    };
    // The buttons of the button information.
    enum EButton : int32_t
    {
        BUTTON_START = 0,
        BUTTON_ACCEPT = 1,
        BUTTON_BACK = 2,
    };
    // System messages of the lost-controller wait; NO_MESSAGE while none shows.
    enum EWaitMessage : int32_t
    {
        MESSAGE_PRESS_ACCEPT = 7,          // 7, 8, 9: a motion set waits for its partner
        MESSAGE_CAMERA_MISSING = 10,       // 10, 11, 12
        MESSAGE_RECONNECT_OR_ENTER = 13,   // every active player has lost its device
        MESSAGE_RECONNECT = 14,            // one of two players has
        NO_MESSAGE = 46,
    };
    // Crossing levels of the digital directions of analog inputs.
    static constexpr float TRIGGER_LEVEL = 0.5f;
    static constexpr float STICK_LEVEL = 0.75f;
    static constexpr float JOYSTICK_LEVEL = 0.5f;
    // ms between two idle frames of the lost-controller wait
    static constexpr unsigned int WAIT_STEP_MS = 5;
    // The keyboard's channel, and the mouse's.
    static constexpr int32_t KEYBOARD_CHANNEL = -2;
    // Signals raised off the main thread that may wait for it at once (far more than a modal
    // wait's presses; analog values take one place per signal).
    static constexpr int32_t MAX_QUEUED_SIGNALS = 1024;

    // Signal payloads.
    struct SSignalEvent
    {
        int32_t m_iId;
        int32_t m_iState;       // 0 pressed, 1 released
        int32_t m_iPlayerIndex;
    };
    struct SGameSignalEvent
    {
        int32_t m_iId;
        int32_t m_iState;       // 0 pressed, 1 released
    };
    struct SGameAnalogSignal
    {
        int32_t m_iId;
        float m_fValue;
    };
    struct SAxisAnalogSignal
    {
        int32_t m_iId;
        float m_fValue;
    };
    struct SMenuRotateAnalogSignal
    {
        int32_t m_iId;
        float m_fValue;
        int32_t m_iPlayerIndex;
    };
    struct SBaseButtonInfo
    {
        int32_t m_iReleased;          // 0 pressed, 1 released
        int32_t m_iButton;            // EButton
        TInputDeviceHandle m_Device;
        int32_t m_iPlayerIndex;       // the owner of the device's set, -1 when unassigned
    };

    // One signal event: a single handler, bound directly by its listener. Unbind only clears
    // the handler of the listener that asks.
    template <class A>
    class TSignal : public TFunctorSingleOneArg<A>
    {
    public:
        // Clears the handler when its object is pObject; true when it did.
        bool UnbindIfBoundTo(const void* pObject);
        // The bound handler's object, null when unbound.
        const void* GetBoundObject() const;
    };
    typedef TSignal<const SSignalEvent&> TSignalEvent;
    typedef TSignal<const SGameSignalEvent&> TGameSignalEvent;
    typedef TSignal<const SGameAnalogSignal&> TGameAnalogSignalEvent;
    typedef TSignal<const SAxisAnalogSignal&> TAxisSignalEvent;
    typedef TSignal<const SMenuRotateAnalogSignal&> TMenuRotateSignalEvent;

    // One player's signals and the handlers of the devices of its set.
    class CPlayerInputAdapter
    {
    public:
        CPlayerInputAdapter(CInputAdapter& adapter);
        CPlayerInputAdapter(const CPlayerInputAdapter&) = delete;
        CPlayerInputAdapter& operator=(const CPlayerInputAdapter&) = delete;

        // Stores the index and copies the profile's invert flag and Config.xml's controls.
        void SetPlayerIndex(int32_t iPlayer, const SProfile* pProfile);
        int32_t GetPlayerIndex() const { return m_iPlayerIndex; }
        // Records the set (may be null) and sets the player's channel from its devices.
        void SetDeviceSet(SDeviceSet* pSet);
        SDeviceSet* GetDeviceSet() const { return m_pDeviceSet; }
        int32_t GetChannel() const { return m_iChannel.load(); }
        bool IsInverted() const { return m_bInvert.load(); }

        // Raises the per-frame keyboard-and-mouse axes; iMouseX and iMouseY are the mouse's
        // movement since the last frame in pixels (y downwards).
        void UpdateAxisSignals(int32_t iMouseX, int32_t iMouseY);
        // Every signal a listener may hold, released or set to 0.
        void ReleaseHeldSignals();

        TSignalEvent m_aMenuSignals[MENU_SIGNALS];
        TGameSignalEvent m_aGameSignals[GAME_SIGNALS];
        TGameAnalogSignalEvent m_aGameAnalogSignals[ANALOG_GAME_SIGNALS];
        TAxisSignalEvent m_aAxisSignals[AXIS_SIGNALS];
        TMenuRotateSignalEvent m_aMenuRotateSignals[MENU_ROTATE_SIGNALS];

        // Device handlers.
        void OnPadButton(const CStandardGamePad::SPadButtonEventInfo& info);
        void OnTrigger(const CStandardGamePad::STriggerEventInfo& info);
        void OnStick(const CStandardGamePad::SSickEventInfo& info);
        void OnKey(const IInputDeviceContext::SDigitalInputStateChangeInfo& info);
        void OnJoystickDigital(const IInputDeviceContext::SDigitalInputStateChangeInfo& info);
        void OnJoystickAnalog(const IInputDeviceContext::SAnalogInputStateChangeInfo& info);
        void OnInvertChanged(const bool& bInvert);

        void SetChannel(int32_t iChannel) { m_iChannel.store(iChannel); }

    private:
        friend class CInputAdapter;

        void Menu(int32_t iId, int32_t iState);
        void Game(int32_t iId, int32_t iState);
        void GameAnalog(int32_t iId, float fValue);
        void Axis(int32_t iId, float fValue);
        void MenuRotate(int32_t iId, float fValue);
        bool IsMotionSet() const { return m_iSetKind.load() == CControllerManager::EMCT_OTHER; }

        CInputAdapter& m_Adapter;
        SDeviceSet* m_pDeviceSet = nullptr;            // not owned; under the adapter's lock
        std::atomic<int32_t> m_iSetKind{-1};           // the set's kind for the handlers, -1 none
        std::atomic<CStandardGamePad*> m_pGamePad{nullptr}; // the pad of a pad set, not owned
        CConfigData::SPlayerControls m_Controls;       // copied once, at construction
        int32_t m_iPlayerIndex = 0;
        std::atomic<bool> m_bInvert{false};
        std::atomic<int32_t> m_iChannel{-1};
    };

    // Watches one device's start, accept and back inputs and raises the button information,
    // whatever the input block says: it is how a player answers the lost-controller prompt.
    class CBaseSignalListener
    {
    public:
        CBaseSignalListener(CInputAdapter& adapter, const TInputDeviceHandle& device);
        // Unsubscribes from the device while it still exists.
        ~CBaseSignalListener();
        CBaseSignalListener(const CBaseSignalListener&) = delete;
        CBaseSignalListener& operator=(const CBaseSignalListener&) = delete;

        const TInputDeviceHandle& GetDevice() const { return m_Device; }
        void OnDigitalInput(const IInputDeviceContext::SDigitalInputStateChangeInfo& info);
        void OnPadButton(const CStandardGamePad::SPadButtonEventInfo& info);

    private:
        void Subscribe(bool bSubscribe);
        void RaiseButton(int32_t iButton, bool bReleased);

        CInputAdapter& m_Adapter;
        TInputDeviceHandle m_Device;
    };

    typedef TDeviceManager<IInputDeviceContext>::SDeviceEventInfo SDeviceEventInfo;

    // Subscribes to both profiles and the input device manager, registers the devices already
    // connected and gives player 0 its set from Config.xml's controller type; logs the
    // assignment.
    CInputAdapter();
    // Unsubscribes from whatever still exists and deletes the sets and listeners.
    ~CInputAdapter() override;

    // Once per frame on the main thread (the mission and the main menu call it): the
    // lost-controller check (which may wait), then both players' keyboard-and-mouse axes.
    void Update(float fDt);
    // The frames Update has read the input for since the adapter was made.
    int64_t GetUpdateCount() const { return m_iUpdates.load(); }
    bool IsPlayerDeviceActive(int32_t iPlayer) const;
    // Drives every device of the player's set (a motion set: its move controller only).
    void SetVibration(int32_t iPlayer, float fStrength, float fDuration);

    CPlayerInputAdapter& GetPlayer(int32_t iPlayer) { return *m_apPlayers[iPlayer == 1 ? 1 : 0]; }

    // Clear the handler of (player, id) when pListener bound it (the object pointer it bound
    // with); another listener's handler stays.
    void RemoveSignalListener(int32_t iId, int32_t iPlayer, const void* pListener);
    void RemoveGameSignalListener(int32_t iId, int32_t iPlayer, const void* pListener);
    void RemoveGameAnalogSignalListener(int32_t iId, int32_t iPlayer, const void* pListener);
    void RemoveAxisAnalogSignalListener(int32_t iId, int32_t iPlayer, const void* pListener);
    void RemoveMenuRotateSignalListener(int32_t iId, int32_t iPlayer, const void* pListener);

    TFunctorArrayOneArg<const SBaseButtonInfo&>& GetButtonInfoFunctors() { return m_ButtonInfo; }
    // The main menu listens; nothing raises it.
    TFunctorArrayOneArg<int>& GetControllerLostFunctors() { return m_ControllerLost; }

    // Device assignment.
    // Gives the set holding the device to the player: false when no set holds it (reported) or
    // the set is assigned already. The player's previous set is released.
    bool AssignDeviceToPlayer(int32_t iPlayer, const TInputDeviceHandle& device);
    bool UnassignPlayerDevice(int32_t iPlayer);
    // 1 or 2 active players; lowering it releases the sets of the players it drops.
    void SetPlayersCount(int32_t iCount);
    int32_t GetPlayersCount() const { return m_iPlayersCount.load(); }
    // The owner of the set containing the device, -1 when none.
    int32_t FindDeviceSetOwner(const TInputDeviceHandle& device);
    // 0 none lost; with one active player 3 when it is; with two, 3 both, else player + 1.
    int32_t GetLostDeviceCode();
    int32_t GetIncompleteMotionSetCode();
    int32_t GetMissingCameraCode();
    static bool IsControllerTypeCompatible(int32_t iControllerType, int32_t iSetKind);

    // The input device manager's connection event.
    void OnDeviceEvent(const SDeviceEventInfo& info);
    // Both profiles' controller-type and steering-scheme events.
    void OnControllerTypeChanged(const CControllerManager::EManualControllerType& eType);
    void OnControllerModeChanged(const CControllerManager::EManualControllerMode& eMode);

    bool IsInputBlocked() const { return m_bInputBlocked.load(); }
    // The message the running wait shows, NO_MESSAGE while none does.
    int32_t GetWaitMessage() const { return m_iWaitMessage.load(); }
    int32_t GetDeviceSetCount();
    int32_t GetDeviceCount();
    // "KeyboardWin32", "GamePadWin32+..." or "none": the devices of the player's set.
    std::string DescribePlayerDevices(int32_t iPlayer);
    // The first device of the player's set (a pad set's pad); the handle of no device when the
    // player has no set or an empty one.
    TInputDeviceHandle GetPlayerDevice(int32_t iPlayer);

    // The keyboard input of an engine key code (Config.xml's bindings), -1 for a key the
    // keyboard does not have; and whether that key is held now.
    static int32_t KeyboardInputOfEngineKey(uint8_t uKeyCode);
    // The cursor's move from (x0, y0) to (x1, y1), in the mouse's -1..1 across a window of
    // iWidth x iHeight pixels, as the engine's mouse counts it: whole pixels, y downwards.
    static void MouseMovementInPixels(float fX0, float fY0, float fX1, float fY1, int32_t iWidth, int32_t iHeight,
                                      int32_t& iX, int32_t& iY);
    bool IsEngineKeyHeld(uint8_t uKeyCode) const;
    // The mouse's movement that the last Update read, in whole pixels (y downwards).
    void GetFrameMouseMovement(int32_t& iX, int32_t& iY) const
    {
        iX = m_aiFrameMouse[0];
        iY = m_aiFrameMouse[1];
    }
    // The mouse wheel's turn that the last Update read, in notches (positive away from the user).
    int32_t GetFrameWheelMovement() const { return m_iFrameWheel; }
    // Whether mouse button 0 (left), 1 (right) or 2 (middle) is held now.
    bool IsMouseButtonHeld(int32_t iButton) const;
    // The window's size in pixels (Config.xml's video mode before the window exists).
    void GetScreenSize(int32_t& iWidth, int32_t& iHeight) const;

    // Signals raised off the main thread still waiting for it.
    int32_t GetQueuedSignalCount() const;
    // Hands the queued signals to their handlers; on the main thread only (elsewhere nothing).
    void DeliverQueuedSignals();

private:
    friend class CPlayerInputAdapter;
    friend class CBaseSignalListener;

    // Holds the input device manager's lock, then the adapter's.
    class CLock
    {
    public:
        explicit CLock(CInputAdapter& adapter);
        ~CLock();
        CLock(const CLock&) = delete;
        CLock& operator=(const CLock&) = delete;

    private:
        CInputAdapter& m_Adapter;
        bool m_bManagerLocked = false;
    };

    void OnDeviceConnected(const TInputDeviceHandle& device, bool bAutoAssign);
    void OnDeviceDisconnected(const TInputDeviceHandle& device);
    // A motion controller or its navigation partner joins the set that waits for it, or
    // starts a set of its own, which it returns (null when it joined one).
    SDeviceSet* AddMotionDevice(const TInputDeviceHandle& device, bool bMove);
    void SubscribeKeyboardExtras(const TInputDeviceHandle& keyboard, bool bSubscribe);
    void BindDeviceSet(int32_t iPlayer, SDeviceSet* pSet);
    void UnbindDeviceSet(SDeviceSet* pSet);
    void SubscribeSet(CPlayerInputAdapter& player, SDeviceSet* pSet, bool bSubscribe);
    void ReleaseSet(SDeviceSet* pSet);
    SDeviceSet* FindSetOf(const TInputDeviceHandle& device) const;
    void ApplyConfigControllerType(int32_t iPlayer);
    void SyncProfileWithDeviceSet(int32_t iPlayer);
    void AssignInitialSet();
    void DeleteSet(SDeviceSet* pSet);
    // The first active player without a working set, -1 none.
    int32_t FirstLostPlayer() const;
    int32_t ComputeCode(bool (*pAffected)(const SDeviceSet*, const CInputAdapter&));
    // The lost-controller check of Update.
    void CheckLostControllers();
    // An accept input went down on a device during the wait (the device-polling thread).
    void OnAcceptDuringWait(const TInputDeviceHandle& device);
    SProfile* Profile(int32_t iPlayer) const;
    void ComputeMouseMovement(int32_t& iX, int32_t& iY, int32_t& iWheel);

    // The kinds of signals the queue holds.
    enum EQueuedSignalKind : int32_t
    {
        QUEUED_MENU,
        QUEUED_GAME,
        QUEUED_GAME_ANALOG,
        QUEUED_AXIS,
        QUEUED_MENU_ROTATE,
    };
    // A signal raised off the main thread, as it was raised.
    struct SQueuedSignal
    {
        CPlayerInputAdapter* m_pPlayer; // the block that raised it (owned by the adapter)
        int32_t m_iKind;                // EQueuedSignalKind
        int32_t m_iId;
        int32_t m_iState;               // digital signals
        float m_fValue;                 // analog signals
        int32_t m_iPlayerIndex;         // the block's player index when it was raised
    };
    // On the main thread: delivers what is queued and returns false (the caller raises its
    // signal). Elsewhere: queues the signal and returns true.
    bool QueueUnlessMainThread(const SQueuedSignal& signal);
    static void DeliverSignal(const SQueuedSignal& signal);
    void LogDevices();
    bool InputManagerAlive() const;

    std::atomic<int32_t> m_iPlayersCount{1};
    CPlayerInputAdapter* m_apPlayers[PLAYERS] = {};       // owned
    CVectorSimple<TInputDeviceHandle> m_vDevices{5, 1.5f};
    CVectorSimple<SDeviceSet*> m_vDeviceSets{5, 1.5f};    // owned
    CVectorSimple<CBaseSignalListener*> m_vButtonListeners{5, 1.5f}; // owned
    TInputDeviceHandle m_Camera;
    bool m_bCameraConnected = false;
    TDeviceConnector<IInputDeviceContext>* m_pConnector = nullptr; // not owned
    CInputDeviceManager* m_pInputManager = nullptr;       // the manager subscribed to, not owned
    CProfileData* m_pProfileData = nullptr;               // the profiles subscribed to, not owned
    TFunctorArrayOneArg<const SBaseButtonInfo&> m_ButtonInfo;
    TFunctorArrayOneArg<int> m_ControllerLost;
    std::atomic<bool> m_bInputBlocked{false};
    std::atomic<bool> m_bWaiting{false};
    std::atomic<int32_t> m_iWaitMessage{NO_MESSAGE};
    mutable CRITICAL_SECTION m_Lock;                      // devices, sets, the players' sets
    float m_afLastMouse[2] = {};                          // the cursor at the last Update (-1..1)
    bool m_bMouseKnown = false;
    int32_t m_aiFrameMouse[2] = {};                       // the last Update's movement, pixels
    int32_t m_iFrameWheel = 0;                            // the last Update's wheel turn, notches
    const std::thread::id m_MainThread = std::this_thread::get_id();
    mutable std::mutex m_QueueMutex;                      // the queue only; nothing is called under it
    std::vector<SQueuedSignal> m_vQueuedSignals;
    std::atomic<bool> m_bSignalsQueued{false};
    bool m_bQueueFullReported = false;                    // under m_QueueMutex
    bool m_bDelivering = false;                           // main thread: the queue is being handed out
    std::atomic<int64_t> m_iUpdates{0};                   // Update calls
};

template <class A>
bool CInputAdapter::TSignal<A>::UnbindIfBoundTo(const void* pObject)
{
    CCriticalSectionLock lock(this->m_Section);
    const void* pBound = GetBoundObject();
    if (!pBound || pBound != pObject)
        return false;
    this->Unbind();
    return true;
}

template <class A>
const void* CInputAdapter::TSignal<A>::GetBoundObject() const
{
    CCriticalSectionLock lock(this->m_Section);
    typedef typename TFunctorSingleOneArg<A>::IFunctorOneArgBase IHandler;
    const IHandler* pHandler = dynamic_cast<const IHandler*>(this->m_pHandler);
    return pHandler ? pHandler->GetObjectAddress() : nullptr;
}
