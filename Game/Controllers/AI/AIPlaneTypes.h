// How the AI pilots sort planes: the plane class (fighters, bombers and other slow multi-engine
// planes, the flying bomb, no plane) and the plane model (one number for every variant of an
// airframe, so that airframe-specific behaviour is keyed once). Both are fixed functions of the
// plane type and read no game data.
#pragma once

#include <cstdint>

enum EAIPlaneClass : int32_t
{
    EAIPC_FIGHTER = 0,
    EAIPC_BOMBER = 1,      // bombers and other slow multi-engine planes
    EAIPC_FLYING_BOMB = 2,
    EAIPC_OTHER = 3,       // the night Pe-3 and every value from 130 on
};

// The model of a value that names no plane type (130 and above, and negative values).
constexpr int32_t AI_PLANE_MODEL_NONE = 48;

int32_t GetAIPlaneClass(int32_t iPlaneType);
int32_t GetAIPlaneModel(int32_t iPlaneType);
