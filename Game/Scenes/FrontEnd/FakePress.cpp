/*
 * Turns held menu directions into repeated presses. OnSignal starts or stops one timer per player
 * and signal, and Update advances those of the repeating signals and fires the press event. A
 * negative elapsed time marks a stopped timer. One mutex guards the whole table, because signals
 * and frames may come on different threads.
 */
#include "Game/Scenes/FrontEnd/FakePress.h"


CFakePress::CFakePress() = default;

void CFakePress::OnSignal(const CInputAdapter::SSignalEvent& event)
{
    if (event.m_iPlayerIndex < 0 || event.m_iPlayerIndex >= PLAYERS || event.m_iId < 0 || event.m_iId >= SIGNALS)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The table is laid out player by player: player 1's signal 4 is at 1 * 39 + 4 = 43.
    STimer& timer = m_aTimers[event.m_iPlayerIndex * SIGNALS + event.m_iId];
    // State 0 is a press. Another press of a signal already held starts its 0.6 s wait again.
    if (event.m_iState == 0)
        timer = STimer{0.0f, FIRST_REPEAT};
    else
        timer = STimer{};
}

void CFakePress::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (STimer& timer : m_aTimers)
        timer = STimer{};
}

// The range is checked first because the pair is used directly as an array index.
bool CFakePress::IsRunning(int32_t iPlayer, int32_t iSignal) const
{
    if (iPlayer < 0 || iPlayer >= PLAYERS || iSignal < 0 || iSignal >= SIGNALS)
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_aTimers[iPlayer * SIGNALS + iSignal].m_fElapsed >= 0.0f;
}

void CFakePress::Update(float fDt)
{
    // Room for 2 players * 4 signals = 8 presses, which is enough because a timer gives at most
    // one press per update.
    CInputAdapter::SSignalEvent aPresses[PLAYERS * (LAST_REPEATED_SIGNAL - FIRST_REPEATED_SIGNAL + 1)];
    int iPresses = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (int32_t iPlayer = 0; iPlayer < PLAYERS; ++iPlayer)
            for (int32_t iSignal = FIRST_REPEATED_SIGNAL; iSignal <= LAST_REPEATED_SIGNAL; ++iSignal)
            {
                STimer& timer = m_aTimers[iPlayer * SIGNALS + iSignal];
                if (timer.m_fElapsed < 0.0f)
                    continue;
                timer.m_fElapsed += fDt;
                if (timer.m_fElapsed > timer.m_fInterval)
                {
                    // The surplus is dropped, not carried over: at 0.5 s a frame of 0.25 s gives
                    // 0.75 > 0.6, so one press is raised and the count restarts at 0, not 0.15.
                    timer = STimer{0.0f, NEXT_REPEAT};
                    aPresses[iPresses++] = CInputAdapter::SSignalEvent{iSignal, 0, iPlayer};
                }
            }
    }
    // Raised outside the timers' lock: a handler may feed signals back.
    for (int i = 0; i < iPresses; ++i)
        m_PressEvent.Fire(aPresses[i]);
}
