// The main menu's built-in lists of static scenery meshes (city blocks, buildings, huts, field
// works) of the scenes that have them, and their loading into pre-cached resources, where they
// stay loaded until the resources are released. Main thread; the caller keeps other users of
// the resources away while it runs.
#pragma once

#include <cstdint>

class CPreCachedResources;

namespace MainMenuPreCache
{
// The listed mesh paths of a scene, in loading order, as handed to the engine.
struct SSceneMeshes
{
    const char* const* m_apLists[2] = {};  // the scene's mesh lists, in order
    int32_t m_aiCounts[2] = {};            // their lengths
    int32_t m_iListCount = 0;

    int32_t GetMeshCount() const { return m_aiCounts[0] + m_aiCounts[1]; }
    // The path at an index over all the scene's lists; null outside them.
    const char* GetMesh(int32_t iIndex) const;
};

// The lists of a scene number (EScenes); no list (count 0) for any scene without one.
SSceneMeshes GetSceneMeshes(int32_t iScene);

// Loads each listed mesh of the scene file's scene (the name must match the scene table to the
// letter) and appends it to the general list of the resources; a mesh that cannot be loaded is
// reported and not appended. Answers the meshes appended.
int32_t PreCacheSceneStaticMeshes(const char* szSceneFile, CPreCachedResources& resources);
} // namespace MainMenuPreCache
