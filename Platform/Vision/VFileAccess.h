// The 3D engine's file-access error handler. When the file manager cannot open a file because
// of a device error (an unreadable medium, a device that is not ready), it hands the error
// state to the installed handler and follows its answer: try the open again, or let it fail.
// A file that is simply absent is not an error state and reaches no handler. Any thread.
#pragma once

// Error states handed to the handler.
enum VFileAccessErrorState_e
{
    VFILEACCESS_ERROR_NONE = 0,
    VFILEACCESS_ERROR_READ = 1,      // the medium could not be read
    VFILEACCESS_ERROR_NOT_READY = 2, // the device is not ready (removed, spun down)
};

// Answers of a handler.
enum VFileAccessAnswer_e
{
    VFILEACCESS_ANSWER_FAIL = 0,  // give up: the open fails
    VFILEACCESS_ANSWER_RETRY = 1, // try the open again
};

// Receives the error state, returns the answer.
using VFileAccessErrorHandler = int (*)(int iErrorState);

class VFileAccess
{
public:
    // Installs the handler (null: none) and returns the one installed until now.
    static VFileAccessErrorHandler SetErrorHandlerCallback(VFileAccessErrorHandler pHandler);
    static VFileAccessErrorHandler GetErrorHandlerCallback();

    // The file manager, before it opens szFileName: every device error of this moment goes to
    // the handler; true when the open may go on, false (reported) when the handler gave up or
    // there is no handler to ask.
    static bool CheckOpen(const char* szFileName);
};
