/*
 * Forwards scene loading and unloading to the implementation in the face's storage; the destructor
 * ends that implementation directly, without going through the virtual UnloadScene.
 */
#include "OrvexEngine/Interface/Objects/World.h"

#include "OrvexEngine/Implementation/Objects/WorldImpl.h"

namespace
{
const char* const WORLD_SOURCE = "OrvexEngine/Interface/Objects/World";
}

CWorld::CWorld() : CBaseFace(WORLD_SOURCE) { ConstructImplementation(this, GetFaceData()); }

CWorld::~CWorld() { DestroyImplementation(); }

void CWorld::LoadScene(const char* szFileName, int32_t iKeep) { GetImplementation()->LoadScene(szFileName, iKeep); }

void CWorld::UnloadScene() { GetImplementation()->UnloadScene(); }

bool CWorld::IsSceneLoaded() const { return GetImplementation()->IsSceneLoaded(); }
