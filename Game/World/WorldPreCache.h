// What a mission's world lets go of first when it is destroyed: the resources the main menu
// pre-cached for the mission (the file-system manager's general and keyed lists; its fixed list
// of common textures stays). The file-system manager installs the release while it lives;
// without one the world lets go of nothing there. Main thread only.
#pragma once

namespace WorldPreCache
{
using ReleaseFunction = void (*)();
// Installs the release (null removes it).
void SetRelease(ReleaseFunction pRelease);
ReleaseFunction GetRelease();
// Runs the installed release, if any.
void Release();
} // namespace WorldPreCache
