// Carries the players' menu input into a movie: listens to a player's menu signals, queues
// presses (up to the queue limit) and hands them to the movie's "OnInputEvent" on the main
// thread, repeats held directions through its own CFakePress, forwards the analog menu-rotate
// signal ("OnAnalogInputEvent"), offers every accepted signal to subscribers, and cuts the
// second player's menu input off while the main menu's two-player countdown runs.
//
// Signals arrive on the thread that delivers input; the queues they fill are guarded by a lock
// of their own and emptied by Update on the main thread, which alone calls the movie.
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <atomic>
#include <mutex>
#include <vector>

class CFakePress;

class CInputFlashCommunicationComponent : public CBaseFlashCommunicationUpdatedComponent
{
public:
    static constexpr int32_t FUNCTIONS = 2;
    static constexpr int32_t MENU_SIGNAL_COUNT = 13;
    static const int32_t MENU_SIGNALS[MENU_SIGNAL_COUNT];
    // The first nine of the menu signals.
    static constexpr int32_t COOP_SIGNAL_COUNT = 9;
    // The menu-rotate signal forwarded.
    static constexpr int32_t ROTATE_SIGNAL = 1;
    // Analog values kept between two updates at most; older ones are dropped.
    static constexpr size_t MAX_QUEUED_ANALOG = 64;

    CInputFlashCommunicationComponent(CVectorAnimation* pMovie, int32_t iQueueLimit);
    ~CInputFlashCommunicationComponent() override;

    // Delivers the queued presses and the fake press's repeats; while the scene manager's
    // curtain is requested the fake press is reset and the queue kept.
    void Update(float fDt) override;
    // A menu signal from the input adapter (any thread).
    virtual void OnSignal(const CInputAdapter::SSignalEvent& event);
    // A press for the movie (main thread); releases are ignored.
    virtual void OnInputEvent(const CInputAdapter::SSignalEvent& event);
    // The menu-rotate signal from the input adapter (any thread).
    void OnAnalogInputEvent(const CInputAdapter::SMenuRotateAnalogSignal& signal);

    void StartForwardingMenuSignals(int32_t iPlayer);
    void StopForwardingMenuSignals(int32_t iPlayer);
    void StartForwardingRotateSignal(int32_t iPlayer);
    static void StopForwardingRotateSignal(int32_t iPlayer);

    void OnCoopCountDownStarted(CVectorAnimationArgs* pArgs);
    void OnCoopCountDownBroken(CVectorAnimationArgs* pArgs);

    TFunctorArrayOneArg<const CInputAdapter::SSignalEvent&>& GetForwardedSignalEvent() { return m_ForwardedEvent; }
    CFakePress* GetFakePress() const { return m_pFakePress; }
    bool IsCoopCountDownRunning() const { return m_bCoopCountDown.load(); }
    size_t GetQueuedCount() const;
    // Forgets the presses queued for the movie.
    void DiscardQueued();

private:
    // Binds this component as player p's listener of the first iCount menu signals, or unbinds
    // it from those it still listens to: a signal another listener has taken since stays his (a
    // menu released behind the curtain goes after the next scene has bound its keys).
    void BindSignals(int32_t iPlayer, int32_t iCount, bool bBind);

    CFakePress* m_pFakePress = nullptr; // owned
    mutable std::mutex m_QueueMutex;
    std::vector<CInputAdapter::SSignalEvent> m_Queue;                   // under m_QueueMutex
    std::vector<CInputAdapter::SMenuRotateAnalogSignal> m_AnalogQueue;  // under m_QueueMutex
    TFunctorArrayOneArg<const CInputAdapter::SSignalEvent&> m_ForwardedEvent{5};
    std::atomic<bool> m_bCoopCountDown{false};
    int32_t m_iQueueLimit;
};
