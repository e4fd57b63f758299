// What a mission's world asks of the game's file layer without knowing it: the resources the
// main menu pre-cached for the mission, let go of first when the world is destroyed (the
// file-system manager's general and keyed lists; its fixed list of common textures stays), and
// the all-planes data archive, mounted before the world preloads the mission's planes (a
// mission started from the debug menu has had no menu preload to mount it). The file-system
// manager installs both while it lives; without one the world lets go of nothing there and
// mounts nothing. Main thread only.
#pragma once

namespace WorldPreCache
{
using ReleaseFunction = void (*)();
// Installs the release (null removes it).
void SetRelease(ReleaseFunction pRelease);
ReleaseFunction GetRelease();
// Runs the installed release, if any.
void Release();

using MountPlanesFunction = void (*)();
// Installs the all-planes mount (null removes it).
void SetMountPlanes(MountPlanesFunction pMount);
MountPlanesFunction GetMountPlanes();
// Runs the installed all-planes mount, if any.
void MountPlanes();
} // namespace WorldPreCache
