// Message boxes as the Windows call shows them, for a program that has no desktop: the box
// writes its caption and text to the log (standard error) and answers at once with its default
// button, the first button of its style. Callable from any thread; a box blocks only the thread
// that shows it (a test's answer handler may keep it waiting).
#pragma once

#include "Platform/Win32/Types.h"

using HWND = void*;

// Button styles (the low four bits of the type).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons and modality; accepted and shown in the log only.
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_SYSTEMMODAL = 0x1000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

// Shows the box and returns the button chosen. A null text or caption counts as empty.
int MessageBoxW(HWND hWnd, const char16_t* szText, const char16_t* szCaption, UINT uType);
int MessageBoxA(HWND hWnd, const char* szText, const char* szCaption, UINT uType);

// The button a box of this type answers when nobody chooses: the first button of its style.
int GetMessageBoxDefaultAnswer(UINT uType);
