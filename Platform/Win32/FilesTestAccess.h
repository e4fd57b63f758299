// Hooks for tests of the callers of the file calls (Files.h): make chosen calls fail as the
// system would fail them, or run a hook before them. Built in the test-only library
// PlatformWin32TestAccess (TestAccess/FilesTestAccess.cpp), which reaches the file calls through
// their seam (FileCallSeam.h); the program links neither.
#pragma once

#include "Platform/Win32/FileCallSeam.h"

#include <functional>
#include <string>

class FilesTestAccess
{
public:
    // The next iCount calls of this kind on a path that contains sPathPart (every path when it
    // is empty) fail as the system would fail them, without touching the disk. For reads,
    // writes, flushes and closes the path is the one the file was opened with; for a
    // replacement, the target path.
    static void FailCalls(EFileCall eCall, const std::string& sPathPart, int iCount = 1);
    // Runs the hook before every call of this kind on a matching path (for instance to end the
    // process there, as a power cut would). An empty hook removes it.
    static void SetHook(EFileCall eCall, const std::string& sPathPart, std::function<void(const std::string&)> hook);
    // Calls of this kind made since the last Reset.
    static int GetCallCount(EFileCall eCall);
    // No failures, no hooks, counts 0.
    static void Reset();
};
