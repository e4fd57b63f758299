/*
 * Turns each message box into a record and an immediate answer. Both entry points fill a record
 * and pass it to ShowBox, which stores and logs it, then takes the answer from the handler, else
 * from the fixed answer, and falls back to the style's default when that is 0. The test access
 * functions change the same state under the same mutex, so a change applies to boxes that enter
 * ShowBox afterwards.
 */
#include "Platform/Win32/MessageBox.h"

#include "Platform/Win32/MessageBoxTestAccess.h"
#include "Platform/Win32/Threads.h"
#include "Platform/Win32/Utf.h"

#include <cstdio>
#include <mutex>

namespace
{
// The mutex guards every other field; hold it for each read or write.
struct SMessageBoxState
{
    std::mutex m_Mutex;
    int m_iAnswer = 0; // 0: the default button
    std::function<int(const SMessageBoxRecord&)> m_AnswerHandler;
    std::vector<SMessageBoxRecord> m_vShown;
    int m_iOpen = 0;
    bool m_bLogging = true;
};

// Never destroyed: boxes may be shown from any thread until the process ends.
SMessageBoxState& State()
{
    static SMessageBoxState* s_pState = new SMessageBoxState;
    return *s_pState;
}

const char* ButtonsOf(UINT uType)
{
    // The mask drops the icon and modality bits: 0x34 is a warning icon with style 4, so it gives
    // "Yes, No".
    switch (uType & MB_TYPEMASK)
    {
    case MB_OKCANCEL: return "OK, Cancel";
    case MB_ABORTRETRYIGNORE: return "Abort, Retry, Ignore";
    case MB_YESNOCANCEL: return "Yes, No, Cancel";
    case MB_YESNO: return "Yes, No";
    case MB_RETRYCANCEL: return "Retry, Cancel";
    case MB_CANCELTRYCONTINUE: return "Cancel, Try Again, Continue";
    default: return "OK";
    }
}

int ShowBox(SMessageBoxRecord record)
{
    SMessageBoxState& state = State();
    std::function<int(const SMessageBoxRecord&)> handler;
    int iAnswer = 0;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        state.m_vShown.push_back(record);
        ++state.m_iOpen;
        // Handler and answer are copied under the lock, so a change made while this box is open
        // does not affect it.
        handler = state.m_AnswerHandler;
        iAnswer = state.m_iAnswer;
        // Logging inside the lock keeps the log in the same order as m_vShown.
        if (state.m_bLogging)
            std::fprintf(stderr, "[MessageBox] %s: %s [%s]\n", record.m_sCaption.c_str(), record.m_sText.c_str(),
                         ButtonsOf(record.m_uType));
    }
    // The handler runs without the lock, so it may keep this box open while others are shown.
    if (handler)
        iAnswer = handler(record);
    // 0 is no button's id, so a handler can also return it to ask for the default.
    if (iAnswer == 0)
        iAnswer = GetMessageBoxDefaultAnswer(record.m_uType);
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        --state.m_iOpen;
    }
    return iAnswer;
}
} // namespace

int GetMessageBoxDefaultAnswer(UINT uType)
{
    // MB_OK, MB_OKCANCEL and unknown styles all end in the default case, as does the button text
    // in ButtonsOf for unknown styles.
    switch (uType & MB_TYPEMASK)
    {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    case MB_CANCELTRYCONTINUE: return IDCANCEL;
    default: return IDOK;
    }
}

int MessageBoxW(HWND, const char16_t* szText, const char16_t* szCaption, UINT uType)
{
    SMessageBoxRecord record;
    record.m_sCaption = Utf16ToUtf8(szCaption);
    record.m_sText = Utf16ToUtf8(szText);
    record.m_uType = uType;
    record.m_uThreadId = GetCurrentThreadId();
    return ShowBox(std::move(record));
}

int MessageBoxA(HWND, const char* szText, const char* szCaption, UINT uType)
{
    SMessageBoxRecord record;
    // A std::string must not be built from a null pointer, so null becomes empty here.
    record.m_sCaption = szCaption ? szCaption : "";
    record.m_sText = szText ? szText : "";
    record.m_uType = uType;
    record.m_uThreadId = GetCurrentThreadId();
    return ShowBox(std::move(record));
}

void MessageBoxTestAccess::SetAnswer(int iAnswer)
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    State().m_iAnswer = iAnswer;
}

void MessageBoxTestAccess::SetAnswerHandler(std::function<int(const SMessageBoxRecord& box)> handler)
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    State().m_AnswerHandler = std::move(handler);
}

std::vector<SMessageBoxRecord> MessageBoxTestAccess::GetShownBoxes()
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads show
    // boxes.
    return State().m_vShown;
}

int MessageBoxTestAccess::GetOpenBoxCount()
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    return State().m_iOpen;
}

void MessageBoxTestAccess::SetLogging(bool bEnabled)
{
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    State().m_bLogging = bEnabled;
}

void MessageBoxTestAccess::Reset()
{
    // m_iOpen is left alone: a box still open lowers it when answered, and a reset to 0 would then
    // make it negative.
    std::lock_guard<std::mutex> lock(State().m_Mutex);
    State().m_iAnswer = 0;
    State().m_AnswerHandler = nullptr;
    State().m_vShown.clear();
    State().m_bLogging = true;
}
