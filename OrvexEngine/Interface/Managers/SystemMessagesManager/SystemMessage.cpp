/*
 * Runs the modal wait that blocking messages share, and gives them the table's lock and
 * null-tolerant access to the engine's managers. A blocking show goes through Begin, WaitUntil and
 * End; each looks the engine object up afresh, since it may go away while a thread is waiting.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessage.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/CriticalSection.h"
#include "Platform/Win32/Threads.h"

namespace
{
// ms the waiting thread sleeps between two idle frames.
constexpr DWORD MODAL_WAIT_SLEEP_MS = 5;
} // namespace

void ISystemMessage::HideAndBlockUntilFinished() { ORVEX_REPORT("ISystemMessage::HideAndBlockUntilFinished", "Not implemented"); }

bool SystemMessageWait::Begin()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return false;
    pEngine->Pause();
    pEngine->Mute();
    return true;
}

bool SystemMessageWait::WaitUntil(const std::function<bool()>& bFinished, bool bRunSecondaryUpdate)
{
    // Tested before the first frame, so a condition that already holds costs no frame and no
    // sleep.
    while (!bFinished())
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        if (!pEngine)
            return false;
        pEngine->IdleFrame();
        if (bRunSecondaryUpdate)
            pEngine->SecondaryUpdate();
        Sleep(MODAL_WAIT_SLEEP_MS);
    }
    return GetOrvexEngine() != nullptr;
}

void SystemMessageWait::End()
{
    if (COrvexEngine* pEngine = GetOrvexEngine())
    {
        // Undoes Begin in reverse order: it paused, then muted.
        pEngine->Unmute();
        pEngine->Unpause();
    }
}

void SystemMessageWait::Run(const std::function<bool()>& bFinished)
{
    if (!Begin())
        return;
    if (WaitUntil(bFinished))
        End();
}

CRITICAL_SECTION& GetSystemMessagesLock()
{
    // Never destroyed: messages may be shown from any thread until the process ends.
    static CRITICAL_SECTION* s_pSection = [] {
        // The initialiser of a local static runs once even when two threads get here together, so
        // the section is set up a single time.
        CRITICAL_SECTION* pSection = new CRITICAL_SECTION;
        InitializeCriticalSection(pSection);
        return pSection;
    }();
    return *s_pSection;
}

COSManager* GetSystemMessagesOSManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetOSManager() : nullptr;
}

CTextManager* GetSystemMessagesTextManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetTextManager() : nullptr;
}
