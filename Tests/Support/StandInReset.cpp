// Every test of an executable that links this starts and ends with the platform stand-ins in
// their start state: the 3D engine reset (no engine callback handler, no renderer node or
// context, counters and frame record cleared), its input layer, the store client, the sound
// system and the Flash player too. A test then never sees what an earlier one left behind,
// whichever order they run in. The game's seeds from the wall clock are fixed too, and the test's
// own thread starts from the generator's first seed, so that a test draws the same numbers on
// every run.
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/GFx/GFxTestAccess.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

namespace
{
class CStandInReset : public ::testing::EmptyTestEventListener
{
public:
    static void ResetStandIns()
    {
        VisionTestAccess::ResetEngine();
        VInputTestAccess::Reset();
        SteamTestAccess::Reset();
        FmodTestAccess::Reset();
        GFxTestAccess::Reset();
        FixClockSeed(1);
        MsvcSrand(1);
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override { ResetStandIns(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetStandIns(); }
};

// Installed before main runs the tests; the listener list owns it.
const bool s_bInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CStandInReset);
    return true;
}();
} // namespace
