/*
 * Holds what the achievements have in common: the unlocked flag with its event, lookup between ids
 * and names, creation by id, and the clock they read. The name table and the switch in Create both
 * expand SKARROW_TROPHY_LIST. Time comes from the engine unless SetClock has put another clock in
 * its place.
 */
#include "Game/VNManagers/TrophyManager/Trophy.h"

#include "Game/VNManagers/TrophyManager/Trophies.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"

#include <cstring>

namespace
{
#define SKARROW_TROPHY_NAME(NAME) #NAME,
// Indexed by id, so the list's order must match the enum's values.
const char* const TROPHY_NAMES[CTrophy::TROPHY_COUNT] = {SKARROW_TROPHY_LIST(SKARROW_TROPHY_NAME)};
#undef SKARROW_TROPHY_NAME

// The engine's clock; zero time and no date without an engine.
class CEngineTrophyClock : public ITrophyClock
{
public:
    float GetTotalTime() override
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        return pEngine ? pEngine->GetTotalTime() : 0.0f;
    }
    SOrvexDateTime GetLocalDateTime() override
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        const SOrvexDateTime* pDate = pEngine ? pEngine->GetLocalDateTime() : nullptr;
        return pDate ? *pDate : SOrvexDateTime();
    }
};

CEngineTrophyClock g_EngineTrophyClock;
ITrophyClock* g_pTrophyClock = nullptr;
} // namespace

void CTrophy::SetUnlocked(bool bUnlocked)
{
    // Repeats are dropped here, so the event fires once per change to unlocked; locking again is
    // silent.
    if (bUnlocked == m_bUnlocked)
        return;
    m_bUnlocked = bUnlocked;
    if (bUnlocked)
        m_UnlockEvent.Call(m_eId);
}

const char* CTrophy::GetTrophyName(int32_t iId)
{
    return iId >= 0 && iId < TROPHY_COUNT ? TROPHY_NAMES[iId] : nullptr;
}

int32_t CTrophy::FindTrophyId(const char* szName)
{
    if (!szName)
        return -1;
    for (int32_t i = 0; i < TROPHY_COUNT; ++i)
        if (std::strcmp(TROPHY_NAMES[i], szName) == 0)
            return i;
    return -1;
}

// Keeps the bare pointer, so the clock must outlive its use; null brings back the engine's clock.
void CTrophy::SetClock(ITrophyClock* pClock) { g_pTrophyClock = pClock; }

ITrophyClock& CTrophy::GetClock() { return g_pTrophyClock ? *g_pTrophyClock : g_EngineTrophyClock; }

CTrophy* CTrophy::Create(int32_t iId)
{
    switch (iId)
    {
// The leading :: picks the global class, as inside CTrophy the plain name means the enumerator.
// The caller gets the new object to delete.
#define SKARROW_TROPHY_CREATE(NAME)                                                                              \
    case CTrophy::NAME:                                                                                          \
        return new ::NAME;
        SKARROW_TROPHY_LIST(SKARROW_TROPHY_CREATE)
#undef SKARROW_TROPHY_CREATE
    default:
        return nullptr;
    }
}
