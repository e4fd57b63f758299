/*
 * Maps a plane type number to the AI's class and model through fixed tables. The two lookups are
 * independent and keep no state, but both take AI_PLANE_TYPE_COUNT as the end of the valid types.
 */
#include "Game/Controllers/AI/AIPlaneTypes.h"

#include <array>
#include <cstddef>

namespace
{
// Sizes the model table as well. Raising it without adding entries still compiles, and the new
// types silently get model 0.
constexpr int32_t AI_PLANE_TYPE_COUNT = 130;

constexpr int32_t BOMBER_CLASS_TYPES[] = {4,  5,  9,  11, 16, 17, 18, 20, 21,  23,  25,  26,  29,  34,  40,  42,  43,
                                          46, 51, 53, 58, 62, 69, 76, 96, 98, 102, 103, 104, 105, 115, 127, 128, 129};

// The plane model of every plane type, by type.
constexpr std::array<int8_t, AI_PLANE_TYPE_COUNT> AI_PLANE_MODELS = {
    46, 0,  1,  3,  4,  5,  2,  6,  7,  8,  // 0 .. 9
    9,  10, 47, 11, 12, 13, 14, 15, 16, 17, // 10 .. 19
    18, 19, 20, 21, 22, 10, 18, 23, 0,  10, // 20 .. 29
    1,  1,  2,  2,  4,  7,  7,  0,  46, 3,  // 30 .. 39
    5,  3,  4,  5,  13, 26, 27, 24, 24, 28, // 40 .. 49
    29, 14, 30, 31, 32, 33, 34, 35, 36, 37, // 50 .. 59
    38, 39, 40, 41, 42, 43, 44, 25, 46, 45, // 60 .. 69
    44, 38, 12, 7,  26, 26, 8,  47, 47, 47, // 70 .. 79
    47, 46, 46, 0,  0,  0,  0,  1,  1,  37, // 80 .. 89
    17, 17, 6,  2,  39, 39, 45, 33, 36, 32, // 90 .. 99
    32, 32, 31, 31, 40, 40, 46, 11, 43, 30, // 100 .. 109
    12, 22, 30, 44, 13, 27, 28, 3,  3,  20, // 110 .. 119
    24, 25, 41, 34, 35, 29, 42, 18, 21, 16, // 120 .. 129
};
} // namespace

int32_t GetAIPlaneClass(int32_t iPlaneType)
{
    // There is no lower bound here: a negative type matches no list entry and comes out as
    // EAIPC_FIGHTER, whereas GetAIPlaneModel answers AI_PLANE_MODEL_NONE.
    if (iPlaneType == 119 || iPlaneType >= AI_PLANE_TYPE_COUNT)
        return EAIPC_OTHER;
    if (iPlaneType == 10)
        return EAIPC_FLYING_BOMB;
    for (int32_t iType : BOMBER_CLASS_TYPES)
        if (iType == iPlaneType)
            return EAIPC_BOMBER;
    return EAIPC_FIGHTER;
}

int32_t GetAIPlaneModel(int32_t iPlaneType)
{
    if (iPlaneType < 0 || iPlaneType >= AI_PLANE_TYPE_COUNT)
        return AI_PLANE_MODEL_NONE;
    // Several types may share a model: 12 and 77 both give 47.
    return AI_PLANE_MODELS[static_cast<std::size_t>(iPlaneType)];
}
