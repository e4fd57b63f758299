/*
 * Keeps two process-wide function pointers, both null at the start, and calls through them; a step
 * whose pointer is null does nothing, and installing a function replaces the one before.
 */
#include "Game/World/WorldPreCache.h"

namespace
{
WorldPreCache::ReleaseFunction g_pRelease = nullptr;
WorldPreCache::MountPlanesFunction g_pMountPlanes = nullptr;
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

void SetMountPlanes(MountPlanesFunction pMount) { g_pMountPlanes = pMount; }

MountPlanesFunction GetMountPlanes() { return g_pMountPlanes; }

void MountPlanes()
{
    if (g_pMountPlanes)
        g_pMountPlanes();
}
} // namespace WorldPreCache
