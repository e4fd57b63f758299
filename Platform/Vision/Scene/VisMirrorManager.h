// The engine's mirrors and water reflections. Normally a mirror is re-rendered only when it
// is seen; after a camera cut the engine is asked to render them all for a few frames.
#pragma once

class VisMirrorManager_cl
{
public:
    // Renders every mirror in each of the next iFrames frames.
    static void SetMirrorsVisibleNextFrame(int iFrames);
    // The frame count of the last request, and how many requests were made (frame record).
    static int GetMirrorsVisibleFrames();
    static int GetRequestCount();

private:
    friend class VisionTestAccess;
    // Forgets the requests (test access).
    static void Reset();
};
