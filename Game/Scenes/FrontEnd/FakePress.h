// Auto-repeat of the four held direction signals of the menus (ids 3 to 6): a held signal
// repeats 0.6 s after its press and then every 0.2 s until its release. A menu feeds it every
// menu signal (OnSignal, on the thread that delivers input), updates it every frame (main
// thread) and sends the repeated presses it raises to its movie like real presses. The timers
// are guarded by a lock of their own; presses are raised outside it.
#pragma once

#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <mutex>

class CFakePress
{
public:
    static constexpr int32_t PLAYERS = 2;
    static constexpr int32_t SIGNALS = 39;
    static constexpr int32_t TIMERS = PLAYERS * SIGNALS;
    static constexpr float FIRST_REPEAT = 0.6f; // s
    static constexpr float NEXT_REPEAT = 0.2f;  // s
    static constexpr int32_t FIRST_REPEATED_SIGNAL = 3;
    static constexpr int32_t LAST_REPEATED_SIGNAL = 6;

    CFakePress();
    virtual ~CFakePress() = default;
    CFakePress(const CFakePress&) = delete;
    CFakePress& operator=(const CFakePress&) = delete;

    // A press starts the signal's timer (0, 0.6), a release stops it; a signal or player out of
    // range is ignored.
    void OnSignal(const CInputAdapter::SSignalEvent& event);
    // Stops every timer.
    void Reset();
    // Advances the timers of signals 3..6 of player 0, then player 1, raising a press for each
    // that passes its interval.
    void Update(float fDt);
    // Whether the timer of (player, signal) runs.
    bool IsRunning(int32_t iPlayer, int32_t iSignal) const;

    TFunctorArrayOneArg<const CInputAdapter::SSignalEvent&>& GetPressEvent() { return m_PressEvent; }

private:
    struct STimer
    {
        float m_fElapsed = -1.0f;  // s since the last press; negative: inactive
        float m_fInterval = -1.0f; // s until the next repeat
    };

    mutable std::mutex m_Mutex; // the timers
    STimer m_aTimers[TIMERS];
    TFunctorArrayOneArg<const CInputAdapter::SSignalEvent&> m_PressEvent{5};
};
