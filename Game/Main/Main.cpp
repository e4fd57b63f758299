// The program's entry: turns the run log on, hands the engine layer's plug-in to the
// engine-layer application (which initialises it at start-up) and hands over to the game's
// main routine. A run may be bounded by the headless engine's settings (SKARROW_MAX_FRAMES,
// SKARROW_MAX_SECONDS), never by the command line, which is the game's; SKARROW_VERBOSE=1 puts
// every report of the report routine in the run log. A setting of the environment that cannot
// be used is bad input of the run; what a stand-in does with one that shows in the run (the
// frame record's file) is a line of the run log. Whatever way the program gives up, the run
// log's last word is "fatal error: <why>" and the exit code is not 0.
#include "Game/Application/RunOutput.h"
#include "Game/Application/VNApplication.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/EnvironmentSettings.h"

namespace
{
void ReportBadEnvironmentSetting(const char* szMessage)
{
    ORVEX_REPORT_BAD_INPUT("main", "environment", "%s", szMessage);
}

// What a stand-in does with a setting that shows in the run (the frame record's file).
void LogEnvironmentSettingNotice(const char* szMessage) { OrvexRunLog("%s", szMessage); }
} // namespace

int main(int argc, char** argv)
{
    OrvexSetRunLogEnabled(true);
    InstallUncaughtExceptionHandler();
    SetEnvironmentSettingsBadValueHook(&ReportBadEnvironmentSetting);
    SetEnvironmentSettingsNoticeHook(&LogEnvironmentSettingNotice);
    OrvexRunLog("Skarrow: Second World War air combat, on the Orvex engine layer (headless build)");
    InstallVerboseReportsFromEnvironment();
    RegisterOrvexEnginePlugin();
    return ApplicationMain(argc, argv);
}
