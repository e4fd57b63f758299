#include "Game/World/WorldPreCache.h"

namespace
{
WorldPreCache::ReleaseFunction g_pRelease = nullptr;
} // namespace

namespace WorldPreCache
{
void SetRelease(ReleaseFunction pRelease) { g_pRelease = pRelease; }

ReleaseFunction GetRelease() { return g_pRelease; }

void Release()
{
    if (g_pRelease)
        g_pRelease();
}
} // namespace WorldPreCache
