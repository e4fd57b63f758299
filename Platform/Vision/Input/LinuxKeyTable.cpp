/*
 * Translates evdev key and mouse button codes into the engine's control numbers. Keys sit in one
 * constant table of code, control and name, which the key lookup walks from the top and
 * VGetLinuxKeyTable hands out whole, so that a caller can also search it by name. Mouse buttons
 * are not in the table and go through a switch of their own. Both lookups answer -1 for a code
 * they do not know, so a caller has to test for that before using the result as a control.
 */
#include "Platform/Vision/Input/LinuxKeyTable.h"

#include "Platform/Vision/Input/InputControls.h"

namespace
{
// evdev numbers from the kernel's input-event-codes; written out so the stand-in builds
// without kernel headers.
constexpr VLinuxKeyMapping kKeyTable[] = {
    {1, CT_KB_ESCAPE, "Escape"},
    {2, CT_KB_1, "1"},
    {3, CT_KB_1 + 1, "2"},
    {4, CT_KB_1 + 2, "3"},
    {5, CT_KB_1 + 3, "4"},
    {6, CT_KB_1 + 4, "5"},
    {7, CT_KB_1 + 5, "6"},
    {8, CT_KB_1 + 6, "7"},
    {9, CT_KB_1 + 7, "8"},
    {10, CT_KB_9, "9"},
    {11, CT_KB_0, "0"},
    {12, CT_KB_MINUS, "Minus"},
    {13, CT_KB_EQUAL, "Equal"},
    {14, CT_KB_BACKSPACE, "Backspace"},
    {15, CT_KB_TAB, "Tab"},
    {16, VKeyboardControlOfLetter('Q'), "Q"},
    {17, VKeyboardControlOfLetter('W'), "W"},
    {18, VKeyboardControlOfLetter('E'), "E"},
    {19, VKeyboardControlOfLetter('R'), "R"},
    {20, VKeyboardControlOfLetter('T'), "T"},
    {21, VKeyboardControlOfLetter('Y'), "Y"},
    {22, VKeyboardControlOfLetter('U'), "U"},
    {23, VKeyboardControlOfLetter('I'), "I"},
    {24, VKeyboardControlOfLetter('O'), "O"},
    {25, VKeyboardControlOfLetter('P'), "P"},
    {26, CT_KB_LBRACKET, "LeftBracket"},
    {27, CT_KB_RBRACKET, "RightBracket"},
    {28, CT_KB_ENTER, "Enter"},
    {29, CT_KB_LCTRL, "LeftCtrl"},
    {30, VKeyboardControlOfLetter('A'), "A"},
    {31, VKeyboardControlOfLetter('S'), "S"},
    {32, VKeyboardControlOfLetter('D'), "D"},
    {33, VKeyboardControlOfLetter('F'), "F"},
    {34, VKeyboardControlOfLetter('G'), "G"},
    {35, VKeyboardControlOfLetter('H'), "H"},
    {36, VKeyboardControlOfLetter('J'), "J"},
    {37, VKeyboardControlOfLetter('K'), "K"},
    {38, VKeyboardControlOfLetter('L'), "L"},
    {39, CT_KB_SEMICOLON, "Semicolon"},
    {40, CT_KB_APOSTROPHE, "Apostrophe"},
    {41, CT_KB_GRAVE, "Grave"},
    {42, CT_KB_LSHIFT, "LeftShift"},
    {43, CT_KB_BACKSLASH, "Backslash"},
    {44, VKeyboardControlOfLetter('Z'), "Z"},
    {45, VKeyboardControlOfLetter('X'), "X"},
    {46, VKeyboardControlOfLetter('C'), "C"},
    {47, VKeyboardControlOfLetter('V'), "V"},
    {48, VKeyboardControlOfLetter('B'), "B"},
    {49, VKeyboardControlOfLetter('N'), "N"},
    {50, VKeyboardControlOfLetter('M'), "M"},
    {51, CT_KB_COMMA, "Comma"},
    {52, CT_KB_PERIOD, "Period"},
    {53, CT_KB_SLASH, "Slash"},
    {54, CT_KB_RSHIFT, "RightShift"},
    {55, CT_KB_KP_MULTIPLY, "KeypadMultiply"},
    {56, CT_KB_LALT, "LeftAlt"},
    {57, CT_KB_SPACE, "Space"},
    {58, CT_KB_CAPSLOCK, "CapsLock"},
    {59, CT_KB_F1, "F1"},
    {60, CT_KB_F1 + 1, "F2"},
    {61, CT_KB_F1 + 2, "F3"},
    {62, CT_KB_F1 + 3, "F4"},
    {63, CT_KB_F1 + 4, "F5"},
    {64, CT_KB_F1 + 5, "F6"},
    {65, CT_KB_F1 + 6, "F7"},
    {66, CT_KB_F1 + 7, "F8"},
    {67, CT_KB_F1 + 8, "F9"},
    {68, CT_KB_F1 + 9, "F10"},
    {69, CT_KB_NUMLOCK, "NumLock"},
    {70, CT_KB_SCROLLLOCK, "ScrollLock"},
    {71, CT_KB_KP_0 + 7, "Keypad7"},
    {72, CT_KB_KP_0 + 8, "Keypad8"},
    {73, CT_KB_KP_9, "Keypad9"},
    {74, CT_KB_KP_SUBTRACT, "KeypadSubtract"},
    {75, CT_KB_KP_0 + 4, "Keypad4"},
    {76, CT_KB_KP_0 + 5, "Keypad5"},
    {77, CT_KB_KP_0 + 6, "Keypad6"},
    {78, CT_KB_KP_ADD, "KeypadAdd"},
    {79, CT_KB_KP_0 + 1, "Keypad1"},
    {80, CT_KB_KP_0 + 2, "Keypad2"},
    {81, CT_KB_KP_0 + 3, "Keypad3"},
    {82, CT_KB_KP_0, "Keypad0"},
    {83, CT_KB_KP_DECIMAL, "KeypadDecimal"},
    {86, CT_KB_OEM_102, "102nd"},
    {87, CT_KB_F1 + 10, "F11"},
    {88, CT_KB_F12, "F12"},
    {96, CT_KB_KP_ENTER, "KeypadEnter"},
    {97, CT_KB_RCTRL, "RightCtrl"},
    {98, CT_KB_KP_DIVIDE, "KeypadDivide"},
    {99, CT_KB_PRINTSCREEN, "PrintScreen"},
    {100, CT_KB_RALT, "RightAlt"},
    {102, CT_KB_HOME, "Home"},
    {103, CT_KB_UP, "Up"},
    {104, CT_KB_PAGEUP, "PageUp"},
    {105, CT_KB_LEFT, "Left"},
    {106, CT_KB_RIGHT, "Right"},
    {107, CT_KB_END, "End"},
    {108, CT_KB_DOWN, "Down"},
    {109, CT_KB_PAGEDOWN, "PageDown"},
    {110, CT_KB_INSERT, "Insert"},
    {111, CT_KB_DELETE, "Delete"},
    {119, CT_KB_PAUSE, "Pause"},
    {125, CT_KB_LWIN, "LeftMeta"},
    {126, CT_KB_RWIN, "RightMeta"},
    {127, CT_KB_MENU, "Compose"},
};

// Taken from the array itself, so adding or removing a row needs no change here. Rows written as a
// base plus an offset, such as CT_KB_F1 + 10 for F11, hold only while the engine numbers those
// controls without gaps.
constexpr int kKeyCount = static_cast<int>(sizeof(kKeyTable) / sizeof(kKeyTable[0]));

// evdev BTN_LEFT, BTN_RIGHT, BTN_MIDDLE.
constexpr int kLinuxButtonLeft = 0x110;
// Right comes before middle in evdev. The three codes are 272, 273 and 274 in decimal, above the
// table's highest key code, 127, so keys and buttons cannot be mistaken for each other.
constexpr int kLinuxButtonRight = 0x111;
constexpr int kLinuxButtonMiddle = 0x112;
}  // namespace

int VKeyboardControlFromLinuxKey(int iLinuxKeyCode)
{
    // The codes have gaps, so they cannot serve as indices and the rows are compared one by one.
    // Code 3 stops at the third row and gives CT_KB_1 + 1, the key named "2"; code 84 matches no
    // row and ends at the -1 below. Each code appears once, so the order of the rows does not
    // affect the result.
    for (const VLinuxKeyMapping& mapping : kKeyTable)
        if (mapping.m_iLinuxKeyCode == iLinuxKeyCode)
            return mapping.m_iControl;
    return -1;
}

int VMouseControlFromLinuxButton(int iLinuxButtonCode)
{
    // Each button is matched by itself, so the engine's button controls need not follow the evdev
    // order.
    switch (iLinuxButtonCode)
    {
    case kLinuxButtonLeft:
        return CT_MOUSE_LEFT_BUTTON;
    case kLinuxButtonRight:
        return CT_MOUSE_RIGHT_BUTTON;
    case kLinuxButtonMiddle:
        return CT_MOUSE_MIDDLE_BUTTON;
    // Further mouse buttons, such as the side ones, end here, and so do keyboard codes.
    default:
        return -1;
    }
}

const VLinuxKeyMapping* VGetLinuxKeyTable(int& iCount)
{
    // The table has no closing row, so the caller needs this count to know where to stop: valid
    // indices run from 0 to iCount - 1.
    iCount = kKeyCount;
    // The array has static storage, so the pointer stays valid for the whole run and must not be
    // freed.
    return kKeyTable;
}
