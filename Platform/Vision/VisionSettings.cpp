/*
 * Supplies the headless engine's settings record. The first Get has the store build the record
 * through FromEnvironment, and later calls return the stored copy until Set replaces it. Each read
 * in FromEnvironment starts from the member's default and overwrites it only with a usable value.
 */
#include "Platform/Vision/VisionSettings.h"

#include "Platform/Vision/VisError.h"
#include "Platform/Win32/EnvironmentSettings.h"

namespace
{
TEnvironmentSettingsStore<VisionSettings>& Store()
{
    static TEnvironmentSettingsStore<VisionSettings> s_Store;
    return s_Store;
}

// Unusable values go to the engine's error output.
void ReportToEngine(const char* szMessage) { Vision::Error.Warning("%s", szMessage); }
} // namespace

VisionSettings VisionSettings::Get() { return Store().Get(); }

void VisionSettings::Set(const VisionSettings& settings) { Store().Set(settings); }

// On the first Get this runs with the store's mutex held, so nothing it calls, the error output's
// handler included, may call Get or Set: the mutex is not recursive.
VisionSettings VisionSettings::FromEnvironment()
{
    const CEnvironmentSettingsReader reader("VisionSettings", ReportToEngine);
    VisionSettings settings;
    reader.ReadInt("SKARROW_DESKTOP_WIDTH", 1, 65535, settings.m_iDesktopWidth);
    reader.ReadInt("SKARROW_DESKTOP_HEIGHT", 1, 65535, settings.m_iDesktopHeight);
    reader.ReadInt("SKARROW_MAX_FRAMES", 0, 2147483647, settings.m_iMaxFrames, "no frame limit");
    reader.ReadSeconds("SKARROW_MAX_SECONDS", settings.m_fMaxSeconds, "no time limit");
    reader.ReadText("SKARROW_FRAME_RECORD", VisionSettings::MAX_FILE_NAME_BYTES, settings.m_sFrameRecordFile);
    reader.ReadText("SKARROW_INPUT_PLAN", VisionSettings::MAX_FILE_NAME_BYTES, settings.m_sInputPlanFile);
    // ReadSeconds checks no upper limit, so the step goes through a local first. With "2.5" the
    // local becomes 2.5, which is above 1, and m_fFrameStep stays 0; exactly 1 is accepted.
    double fFrameStep = settings.m_fFrameStep;
    reader.ReadSeconds("SKARROW_FRAME_STEP", fFrameStep, "the engine clock follows real time");
    if (fFrameStep > VisionSettings::MAX_FRAME_STEP)
        reader.Report("SKARROW_FRAME_STEP='%g' is more than %g s; keeping 0 (the engine clock follows real time)",
                      fFrameStep, VisionSettings::MAX_FRAME_STEP);
    else
        settings.m_fFrameStep = fFrameStep;
    return settings;
}
