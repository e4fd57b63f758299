/*
 * Publishes the process-wide engine pointer from the base constructor and withdraws it in the base
 * destructor, beside the frame flags and the random helper.
 */
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"

#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "Platform/Win32/Rand.h"

#include <atomic>
#include <cstdint>

namespace
{
std::atomic<COrvexEngine*> s_pOrvexEngine{nullptr};
} // namespace

SOrvexFrameFlags& GetOrvexFrameFlags()
{
    static SOrvexFrameFlags s_Flags;
    return s_Flags;
}

COrvexEngine::COrvexEngine() : m_pQuitRequestedFunctors(new TFunctorArrayOneArg<int32_t>)
{
    s_pOrvexEngine.store(this);
}

COrvexEngine::~COrvexEngine()
{
    // A local copy, since a failed exchange overwrites it; the pointer is cleared only while it
    // still names this object.
    COrvexEngine* pThis = this;
    s_pOrvexEngine.compare_exchange_strong(pThis, nullptr);
    delete m_pQuitRequestedFunctors;
}

COrvexEngine* GetOrvexEngine() { return s_pOrvexEngine.load(); }

void DestroyOrvexEngine()
{
    COrvexEngine* pEngine = s_pOrvexEngine.load();
    if (!pEngine)
        return;
    // Derived destructors run first, so GetOrvexEngine still answers during their teardown.
    delete pEngine;
    s_pOrvexEngine.store(nullptr);
}

int OrvexRandomInt(int n)
{
    // No range below 0; n + 1 is formed in 64 bits so that the largest n does not overflow.
    if (n < 0)
        return 0;
    return static_cast<int>(MsvcRand() % (static_cast<int64_t>(n) + 1));
}
