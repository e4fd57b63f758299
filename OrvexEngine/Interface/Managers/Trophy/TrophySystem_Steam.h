// The trophy system's implementation over the store's user statistics: RequestStats asks for
// them, the answer (delivered on the engine's secondary thread, where the store's callbacks
// are pumped) makes the implementation ready, and Unlock sets and stores an achievement. The
// state is shared between the two threads and kept atomic.
#pragma once

#include "OrvexEngine/Interface/Managers/Trophy/TrophySystemImplInterface.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "Platform/Steam/SteamCallback.h"
#include "Platform/Steam/SteamCallbackTypes.h"

#include <atomic>

class CTrophySystem_Steam : public ITrophySystem_ImplInterface
{
public:
    // Registers for the statistics answer.
    CTrophySystem_Steam();
    ~CTrophySystem_Steam() override;

    void Update(float) override {}
    // State 1; asks the store for the statistics when a user is logged on.
    void RequestStats() override;
    void ResetState() override { m_iState.store(TROPHY_STATE_IDLE); }
    int32_t GetState() override { return m_iState.load(); }
    // Only when ready: sets and stores the achievement, then asks for the statistics again.
    void Unlock(const char* szName) override;
    // Only when ready: the store's achieved flag; false otherwise.
    bool IsUnlocked(const char* szName) override;
    // Never fired by this implementation.
    TFunctorSingleOneArg<const char*>* GetUnlockedFunctor() override { return &m_UnlockedFunctor; }

    // The statistics answer: for this game, ready (result OK) or failed; others are ignored.
    void OnUserStatsReceived(UserStatsReceived_t* pCallback);

private:
    std::atomic<int32_t> m_iState{TROPHY_STATE_IDLE};
    TFunctorSingleOneArg<const char*> m_UnlockedFunctor;
    CCallback<CTrophySystem_Steam, UserStatsReceived_t> m_StatsCallback;
};
