#include "Game/World/Trails/VaporTrail.h"

#include "Platform/Win32/Rand.h"

#include <atomic>

namespace
{
// Random values of the registry, each rand / 32767 x 2 - 1.
constexpr int VAPOR_TRAIL_RANDOM_COUNT = 129;
float g_afVaporTrailRandom[VAPOR_TRAIL_RANDOM_COUNT] = {};
bool g_bVaporTrailInitialised = false;
int g_iVaporTrailUpdates = 0;
std::atomic<int> g_iLiveVaporTrails{0};
} // namespace

CVaporTrail::CVaporTrail(CEntity3D* pOwner) : m_pOwner(pOwner) { ++g_iLiveVaporTrails; }

CVaporTrail::~CVaporTrail() { --g_iLiveVaporTrails; }

void CVaporTrail::Emit(float) { ++m_iEmits; }

void CVaporTrail::StaticInit()
{
    for (float& f : g_afVaporTrailRandom)
        f = static_cast<float>(MsvcRand()) / 32767.0f * 2.0f - 1.0f;
    g_bVaporTrailInitialised = true;
    g_iVaporTrailUpdates = 0;
}

void CVaporTrail::StaticShutdown() { g_bVaporTrailInitialised = false; }

void CVaporTrail::StaticUpdate() { ++g_iVaporTrailUpdates; }

bool CVaporTrail::IsInitialised() { return g_bVaporTrailInitialised; }

int CVaporTrail::GetStaticUpdateCount() { return g_iVaporTrailUpdates; }

int CVaporTrail::GetLiveCount() { return g_iLiveVaporTrails.load(); }

float CVaporTrail::GetRandomValue(int iIndex)
{
    return iIndex >= 0 && iIndex < VAPOR_TRAIL_RANDOM_COUNT ? g_afVaporTrailRandom[iIndex] : 0.0f;
}
