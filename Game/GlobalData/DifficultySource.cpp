/*
 * Keeps one process-wide reader function in an atomic pointer and checks every value it returns
 * before passing it on as an index.
 */
#include "Game/GlobalData/DifficultySource.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <atomic>

namespace
{
std::atomic<CDifficultySource::Reader> s_pReader{nullptr};
} // namespace

CDifficultySource::Reader CDifficultySource::SetReader(Reader pReader) { return s_pReader.exchange(pReader); }

int32_t CDifficultySource::GetDifficulty()
{
    // Loaded once into a local, so that a SetReader(nullptr) on another thread cannot clear it
    // between the test and the call.
    const Reader pReader = s_pReader.load();
    if (!pReader)
        return DIFFICULTY_NORMAL;
    const int32_t iDifficulty = pReader();
    if (iDifficulty < DIFFICULTY_EASY || iDifficulty >= DIFFICULTIES_COUNT)
    {
        ORVEX_REPORT("CDifficultySource::GetDifficulty", "The profile's difficulty %d is none of 0 .. 2; using Normal",
                     iDifficulty);
        return DIFFICULTY_NORMAL;
    }
    return iDifficulty;
}
