#include "Platform/Vision/Scene/VisMirrorManager.h"

#include <atomic>

namespace
{
std::atomic<int> g_iMirrorFrames{0};
std::atomic<int> g_iRequests{0};
}

void VisMirrorManager_cl::SetMirrorsVisibleNextFrame(int iFrames)
{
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

void VisMirrorManager_cl::Reset()
{
    g_iMirrorFrames = 0;
    g_iRequests = 0;
}
