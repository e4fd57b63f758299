// Test access to message boxes: the answer every box gets, a handler that answers (and may
// keep a box open), and the record of the boxes shown. The program never uses it.
#pragma once

#include "Platform/Win32/MessageBox.h"

#include <functional>
#include <string>
#include <vector>

struct SMessageBoxRecord
{
    std::string m_sCaption; // UTF-8
    std::string m_sText;    // UTF-8
    UINT m_uType = 0;
    DWORD m_uThreadId = 0;  // the thread that showed the box
};

class MessageBoxTestAccess
{
public:
    // Chooses the answer of every following box (0: the default button again).
    static void SetAnswer(int iAnswer);
    // Lets the handler answer every following box, on the thread that shows it; it may block
    // to keep the box open. An empty handler goes back to SetAnswer's answer.
    static void SetAnswerHandler(std::function<int(const SMessageBoxRecord& box)> handler);
    // The boxes shown so far, oldest first.
    static std::vector<SMessageBoxRecord> GetShownBoxes();
    // Boxes open at this moment (shown and not yet answered).
    static int GetOpenBoxCount();
    // Writing boxes to standard error on (the default) or off.
    static void SetLogging(bool bEnabled);
    // Default answers, no handler, no record, logging on.
    static void Reset();
};
