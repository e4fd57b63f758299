// Where the game-data tables learn the difficulty whose values they serve: the difficulty of
// the first player's profile, asked on every read, so that a change in the profile applies to
// the next value at once. The profile installs its reader at start-up; until then, and for a
// value outside Easy .. Hard (reported), the difficulty is Normal. Any thread.
#pragma once

#include <cstdint>

enum EDifficulty : int32_t
{
    DIFFICULTY_EASY = 0,
    DIFFICULTY_NORMAL = 1,
    DIFFICULTY_HARD = 2,
    DIFFICULTIES_COUNT = 3,
};

class CDifficultySource
{
public:
    // Returns the first player's difficulty as the profile stores it.
    using Reader = int32_t (*)();

    // Installs the reader (null: none) and returns the one installed until now.
    static Reader SetReader(Reader pReader);
    // 0 Easy, 1 Normal, 2 Hard: the index of the per-difficulty values.
    static int32_t GetDifficulty();
};
