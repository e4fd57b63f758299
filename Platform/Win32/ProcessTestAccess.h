// Test access to process start and end: tests intercept both, so that a program that would
// end the process or start the launcher can be tested in the test's own process. The program
// never uses it.
#pragma once

#include "Platform/Win32/Process.h"

#include <functional>
#include <string>

// With an end interceptor installed, EndProcess runs the hooks, then calls the interceptor
// with the exit code and the message instead of ending the process, and returns.
using ProcessEndInterceptor = std::function<void(UINT uExitCode, const std::string& sMessage)>;
ProcessEndInterceptor SetProcessEndInterceptor(ProcessEndInterceptor interceptor);
// With a start interceptor installed, StartProcess hands the request to it (after the
// path check) instead of starting anything, and returns its answer.
using ProcessStartInterceptor = std::function<bool(const SProcessStart& start, std::string* psError)>;
ProcessStartInterceptor SetProcessStartInterceptor(ProcessStartInterceptor interceptor);
