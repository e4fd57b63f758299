// The trophy system: reports achievements to the platform through its implementation (the
// store's user statistics) and queues the unlocks that arrive before the platform is ready,
// passing at most one of them on per frame once it is. Owned by the engine object and updated
// by it once per frame on the main thread. The queue keeps its own copies of the names.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <mutex>

class ITrophySystem_ImplInterface;
template <typename A>
class TFunctorSingleOneArg;

class CTrophySystem
{
public:
    // With the store's implementation.
    CTrophySystem();
    // With the given implementation, which the trophy system owns.
    explicit CTrophySystem(ITrophySystem_ImplInterface* pImplementation);
    virtual ~CTrophySystem();
    CTrophySystem(const CTrophySystem&) = delete;
    CTrophySystem& operator=(const CTrophySystem&) = delete;

    // The implementation's unlocked delegate.
    virtual TFunctorSingleOneArg<const char*>* GetUnlockedFunctor();

    // Main thread, once per frame: updates the implementation, then passes the first queued
    // name on when the implementation is ready (the last queued name takes its place).
    void Update(float fDt);
    // Passes the name on at once when the implementation is ready, otherwise queues a copy.
    void Unlock(const char* szName);
    int32_t GetState();
    ITrophySystem_ImplInterface* GetImplementation() { return m_pImplementation; }
    int GetPendingCount();

private:
    ITrophySystem_ImplInterface* m_pImplementation; // owned
    std::mutex m_PendingMutex;
    CVectorSimple<OrvexString> m_vPending; // names waiting for the implementation
};
