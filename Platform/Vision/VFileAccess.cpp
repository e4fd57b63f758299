#include "Platform/Vision/VFileAccess.h"

#include "Platform/Vision/VFileAccessTestAccess.h"
#include "Platform/Vision/VisError.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<VFileAccessErrorHandler> s_pErrorHandler{nullptr};

// Device errors raised through the test access, met one per open attempt.
struct SPendingErrors
{
    std::mutex m_Mutex;
    int m_iErrorState = VFILEACCESS_ERROR_NONE;
    int m_iCount = 0;
};

SPendingErrors& PendingErrors()
{
    static SPendingErrors* s_pPending = new SPendingErrors; // never destroyed: opens may run until exit
    return *s_pPending;
}

// The device error this open attempt meets, or VFILEACCESS_ERROR_NONE.
int TakePendingError()
{
    SPendingErrors& pending = PendingErrors();
    std::lock_guard<std::mutex> lock(pending.m_Mutex);
    if (pending.m_iCount <= 0)
        return VFILEACCESS_ERROR_NONE;
    --pending.m_iCount;
    return pending.m_iErrorState;
}
} // namespace

VFileAccessErrorHandler VFileAccess::SetErrorHandlerCallback(VFileAccessErrorHandler pHandler)
{
    return s_pErrorHandler.exchange(pHandler);
}

VFileAccessErrorHandler VFileAccess::GetErrorHandlerCallback() { return s_pErrorHandler.load(); }

bool VFileAccess::CheckOpen(const char* szFileName)
{
    // Each retry is a new attempt, which may meet the next error; the handler decides how long
    // to go on.
    for (int iErrorState = TakePendingError(); iErrorState != VFILEACCESS_ERROR_NONE; iErrorState = TakePendingError())
    {
        const VFileAccessErrorHandler pHandler = s_pErrorHandler.load();
        const int iAnswer = pHandler ? pHandler(iErrorState) : VFILEACCESS_ANSWER_FAIL;
        if (iAnswer != VFILEACCESS_ANSWER_RETRY)
        {
            Vision::Error.Warning("VFileAccess: '%s' could not be opened (device error %d)", szFileName ? szFileName : "",
                                  iErrorState);
            return false;
        }
    }
    return true;
}

void VFileAccessTestAccess::RaiseOpenErrors(int iErrorState, int iCount)
{
    SPendingErrors& pending = PendingErrors();
    std::lock_guard<std::mutex> lock(pending.m_Mutex);
    pending.m_iErrorState = iErrorState;
    pending.m_iCount = iErrorState == VFILEACCESS_ERROR_NONE || iCount < 0 ? 0 : iCount;
}

int VFileAccessTestAccess::GetPendingErrorCount()
{
    SPendingErrors& pending = PendingErrors();
    std::lock_guard<std::mutex> lock(pending.m_Mutex);
    return pending.m_iCount;
}

void VFileAccessTestAccess::Reset()
{
    RaiseOpenErrors(VFILEACCESS_ERROR_NONE, 0);
    s_pErrorHandler.store(nullptr);
}
