// The one reader of the stand-ins' SKARROW_* settings from the process environment. Each
// stand-in keeps a record of its settings (VisionSettings, SteamSettings) that is read through
// this reader on first use; tests and the program's entry may set a record outright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

class CEnvironmentSettingsReader
{
public:
    // Told, as one line, each value that cannot be used: the variable, its text and the value
    // that is kept.
    using ReportFunction = void (*)(const char* szMessage);

    // szOwner names the record in reports ("VisionSettings").
    CEnvironmentSettingsReader(const char* szOwner, ReportFunction pReport) : m_szOwner(szOwner), m_pReport(pReport) {}

    // Each leaves the value as it is when the variable is unset or empty, and reports and
    // leaves it when the whole text is not a value of the kind or lies outside the range.
    // A decimal integer from iMin to iMax. szZeroMeans, when given, says in a report what a
    // kept value of 0 means ("no frame limit").
    void ReadInt(const char* szName, int iMin, int iMax, int& iValue, const char* szZeroMeans = nullptr) const;
    // Seconds, 0 or more, in the "C" locale's form.
    void ReadSeconds(const char* szName, double& fValue, const char* szZeroMeans = nullptr) const;
    // "0" or "1".
    void ReadFlag(const char* szName, bool& bValue) const;
    // A decimal unsigned 64-bit number.
    void ReadUInt64(const char* szName, uint64_t& ulValue) const;
    // Any text of at most uMaxBytes bytes (a file name, taken as it is written).
    void ReadText(const char* szName, size_t uMaxBytes, std::string& sValue) const;

    // Reports a value that cannot be used, as the reads do: for a use that fails only later
    // (a file the setting names that cannot be written).
    void Report(const char* szFormat, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // Says what the stand-in does with a setting that shows in the run (the notice hook's
    // line: a file it writes, a limit it reaches); nothing without a hook.
    static void Notice(const char* szFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

private:
    static std::string ZeroMeaning(double fKept, const char* szZeroMeans);

    const char* m_szOwner;
    ReportFunction m_pReport;
};

// Installs a hook told, besides the owner's own report, each setting that cannot be used
// ("SKARROW_MAX_SECONDS='2s' is not a number of seconds; keeping 0 (no time limit)"): the
// program's entry writes it into its run log. Null removes it; returns the previous one.
CEnvironmentSettingsReader::ReportFunction SetEnvironmentSettingsBadValueHook(
    CEnvironmentSettingsReader::ReportFunction pHook);
// Installs a hook told, as one line, what a stand-in does with a setting that shows in the run
// ("frame record: written to frames.txt, ..."): the program's entry writes it into its run log.
// Null removes it; returns the previous one.
CEnvironmentSettingsReader::ReportFunction SetEnvironmentSettingsNoticeHook(
    CEnvironmentSettingsReader::ReportFunction pHook);

// A stand-in's settings record (TSettings has a static FromEnvironment): read from the
// environment by the first Get, replaced by Set. Any thread.
template <class TSettings>
class TEnvironmentSettingsStore
{
public:
    TSettings Get()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_bLoaded)
        {
            m_Settings = TSettings::FromEnvironment();
            m_bLoaded = true;
        }
        return m_Settings;
    }

    void Set(const TSettings& settings)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Settings = settings;
        m_bLoaded = true;
    }

private:
    std::mutex m_Mutex;
    bool m_bLoaded = false;
    TSettings m_Settings;
};
