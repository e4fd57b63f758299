// The program's entry: turns the run log on and hands over to the game's main routine.
// A run may be bounded by the headless engine's settings (SKARROW_MAX_FRAMES,
// SKARROW_MAX_SECONDS), never by the command line, which is the game's.
#include "Game/Application/VNApplication.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

int main(int argc, char** argv)
{
    OrvexSetRunLogEnabled(true);
    OrvexRunLog("Skarrow: Second World War air combat, on the Orvex engine layer (headless build)");
    return ApplicationMain(argc, argv);
}
