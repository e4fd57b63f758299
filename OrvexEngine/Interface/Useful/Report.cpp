#include "OrvexEngine/Interface/Useful/Report.h"

#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace
{
std::mutex& SinkMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

OrvexReportSink& Sink()
{
    static OrvexReportSink s_Sink;
    return s_Sink;
}

std::mutex& BadInputSinkMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

OrvexBadInputSink& BadInputSink()
{
    static OrvexBadInputSink s_Sink;
    return s_Sink;
}

// Set while this thread hands a piece of bad input to the report sink: the run log has its
// own line for it.
thread_local bool t_bReportingBadInput = false;

// The folder this build names its sources under, taken from this file's own name ("" when
// the compiler gave it without one).
std::string_view SourceRoot()
{
    constexpr std::string_view THIS_FILE = "OrvexEngine/Interface/Useful/Report.cpp";
    const std::string_view file(__FILE__);
    if (file.size() < THIS_FILE.size() || file.substr(file.size() - THIS_FILE.size()) != THIS_FILE)
        return std::string_view();
    return file.substr(0, file.size() - THIS_FILE.size());
}

// The source file as the repository names it: the build's folder and leading "./" and "../"
// (a compile from inside the build folder) taken away.
std::string_view RepositoryFileName(std::string_view file)
{
    const std::string_view root = SourceRoot();
    if (!root.empty() && file.substr(0, root.size()) == root)
        file.remove_prefix(root.size());
    for (;;)
    {
        if (file.substr(0, 2) == "./")
            file.remove_prefix(2);
        else if (file.substr(0, 3) == "../")
            file.remove_prefix(3);
        else
            return file;
    }
}

// One line, whatever the message held: its trailing line ends go, other control characters
// show as '?'.
std::string OneLine(const char* szText)
{
    std::string sLine(szText);
    while (!sLine.empty() && (sLine.back() == '\n' || sLine.back() == '\r'))
        sLine.pop_back();
    for (char& c : sLine)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return sLine;
}
} // namespace

OrvexBadInputSink OrvexSetBadInputSink(OrvexBadInputSink sink)
{
    std::lock_guard<std::mutex> lock(BadInputSinkMutex());
    return std::exchange(BadInputSink(), std::move(sink));
}

void OrvexReport(const char* szFile, const char* szMethod, int iLine, const char* szFormat, ...)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (!Sink())
        return;

    char szBuffer[1024];
    va_list args;
    va_start(args, szFormat);
    if (szFormat)
        std::vsnprintf(szBuffer, sizeof(szBuffer), szFormat, args);
    else
        szBuffer[0] = '\0';
    va_end(args);
    Sink()(szFile ? szFile : "", szMethod ? szMethod : "", iLine, szBuffer);
}

OrvexReportSink OrvexSetReportSink(OrvexReportSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    return std::exchange(Sink(), std::move(sink));
}

void OrvexReportToStderr()
{
    OrvexSetReportSink([](const char* szFile, const char* szMethod, int iLine, const char* szMessage) {
        std::string message(szMessage);
        if (!message.empty() && message.back() == '\n')
            message.pop_back();
        std::fprintf(stderr, "[report] %s (%s:%d): %s\n", szMethod, szFile, iLine, message.c_str());
    });
}

std::string OrvexReportLine(const char* szFile, const char* szMethod, int iLine, const char* szMessage)
{
    return "report: " + OneLine(szMethod ? szMethod : "") + " (" +
           OneLine(std::string(RepositoryFileName(szFile ? szFile : "")).c_str()) + ":" + std::to_string(iLine) +
           "): " + OneLine(szMessage ? szMessage : "");
}

void OrvexReportToRunLog()
{
    OrvexSetReportSink([](const char* szFile, const char* szMethod, int iLine, const char* szMessage) {
        if (!t_bReportingBadInput)
            OrvexRunLog("%s", OrvexReportLine(szFile, szMethod, iLine, szMessage).c_str());
    });
}

void OrvexReportBadInput(const char* szFile, const char* szMethod, int iLine, const char* szDataFile,
                         const char* szFormat, ...)
{
    char szMessage[1024];
    va_list args;
    va_start(args, szFormat);
    if (szFormat)
        std::vsnprintf(szMessage, sizeof(szMessage), szFormat, args);
    else
        szMessage[0] = '\0';
    va_end(args);
    const char* szSource = szDataFile && *szDataFile ? szDataFile : "(unnamed data)";
    {
        std::lock_guard<std::mutex> lock(BadInputSinkMutex());
        if (BadInputSink())
            BadInputSink()(szSource, szMessage);
    }
    std::string sLine = std::string(szSource) + ": " + szMessage;

    t_bReportingBadInput = true;
    OrvexReport(szFile, szMethod, iLine, "%s", sLine.c_str());
    t_bReportingBadInput = false;
    // One line, whatever the data held.
    for (char& c : sLine)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    OrvexRunLog("bad input: %s", sLine.c_str());
}
