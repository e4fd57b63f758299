// Finds an entity of the loaded scene by its name (its key in the scene file). Implemented over
// the 3D engine in OrvexEngine/Implementation/Objects/EntitySearchImpl.cpp. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

// True, with the entity's position and scaling, when an entity of that name exists (the first
// the engine finds); false otherwise.
bool OrvexSearchEntity(const char* szName, OrvexVector3f& vPosition, OrvexVector3f& vScaling);
