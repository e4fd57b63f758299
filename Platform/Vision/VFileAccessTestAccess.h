// Test access to the file-access errors: device errors that the next opens meet. The program
// never uses it.
#pragma once

#include "Platform/Vision/VFileAccess.h"

class VFileAccessTestAccess
{
public:
    // The next iCount opens meet a device error of that state, one error per attempt.
    static void RaiseOpenErrors(int iErrorState, int iCount = 1);
    // Device errors raised and not yet met.
    static int GetPendingErrorCount();
    // No pending errors, no handler.
    static void Reset();
};
