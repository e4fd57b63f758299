#include "OrvexEngine/Interface/Useful/Report.h"

#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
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

    OrvexReport(szFile, szMethod, iLine, "%s", sLine.c_str());
    // One line, whatever the data held.
    for (char& c : sLine)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    OrvexRunLog("bad input: %s", sLine.c_str());
}
