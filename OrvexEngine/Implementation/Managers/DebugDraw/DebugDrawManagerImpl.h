// The debug-draw manager over the 3D engine: the queue operations build line-mesh primitives.
#pragma once

#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"

class CDebugDrawManagerImpl : public CDebugDrawManager
{
public:
    CDebugDrawManagerImpl() = default;
};
