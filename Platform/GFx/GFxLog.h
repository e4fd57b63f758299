// The kit's log: a loader's Log receives what the kit and its movies have to say (load
// failures, a movie's traces and script errors), formatted printf-style.
#pragma once

#include "Platform/GFx/GFxSystem.h"

#include <cstdarg>

namespace Scaleform
{
// Kinds of message (the kit's; a program's log may ignore them).
enum LogMessageId
{
    Log_Message = 0,
    Log_Warning = 1,
    Log_Error = 2,
    Log_Trace = 3 // a movie's own trace
};

class Log : public RefCountBase
{
public:
    virtual void LogMessageVarg(LogMessageId eMessageId, const char* szFormat, va_list args) = 0;
    // Formats and hands over to LogMessageVarg.
    void LogMessage(LogMessageId eMessageId, const char* szFormat, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
};
} // namespace Scaleform
