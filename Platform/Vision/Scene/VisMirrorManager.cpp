/*
 * Owns the scene's mirrors and records requests to render them for some frames. The mirror list
 * and the two request counters are independent: removing the mirrors leaves the counters alone,
 * and only Reset clears both.
 */
#include "Platform/Vision/Scene/VisMirrorManager.h"

#include <vector>

#include <atomic>

namespace
{
std::atomic<int> g_iMirrorFrames{0};
std::atomic<int> g_iRequests{0};
}

void VisMirrorManager_cl::SetMirrorsVisibleNextFrame(int iFrames)
{
    // A new request replaces the old count instead of adding to it: 5 and then 2 leaves 2, with
    // two requests counted.
    g_iMirrorFrames = iFrames;
    ++g_iRequests;
}

int VisMirrorManager_cl::GetMirrorsVisibleFrames()
{
    return g_iMirrorFrames.load();
}

int VisMirrorManager_cl::GetRequestCount()
{
    return g_iRequests.load();
}

namespace
{
std::vector<std::unique_ptr<VisMirror_cl>>& MirrorManagerMirrors()
{
    static std::vector<std::unique_ptr<VisMirror_cl>> s_Mirrors;
    return s_Mirrors;
}
} // namespace

PlanarWater_cl* VisMirrorManager_cl::CreatePlanarWater(const float afPosition[3], float fSizeX, float fSizeY)
{
    MirrorManagerMirrors().push_back(std::make_unique<PlanarWater_cl>(afPosition, fSizeX, fSizeY));
    // The downcast holds because the last element is the planar water just added.
    return static_cast<PlanarWater_cl*>(MirrorManagerMirrors().back().get());
}

int VisMirrorManager_cl::GetMirrorCount() { return static_cast<int>(MirrorManagerMirrors().size()); }

VisMirror_cl* VisMirrorManager_cl::GetMirror(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetMirrorCount())
        return nullptr;
    return MirrorManagerMirrors()[static_cast<size_t>(iIndex)].get();
}

void VisMirrorManager_cl::RemoveAllMirrors() { MirrorManagerMirrors().clear(); }

void VisMirrorManager_cl::Reset()
{
    RemoveAllMirrors();
    g_iMirrorFrames = 0;
    g_iRequests = 0;
}
