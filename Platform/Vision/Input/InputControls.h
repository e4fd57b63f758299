// The 3D engine's control numbers: which number stands for which button, key or stick
// direction of its pads, its keyboard and its mouse. Input maps bind these numbers; every
// control reads as a value from 0 (released, at rest) to 1 (pressed, fully deflected).
#pragma once

// Pad controls 0 to 23. Sticks are read as four directions each, so that every control stays
// within 0..1; a stick's axis is the difference of two opposite directions.
enum VPadControl : int
{
    CT_PAD_UP = 0,             // direction pad
    CT_PAD_DOWN = 1,
    CT_PAD_LEFT = 2,
    CT_PAD_RIGHT = 3,
    CT_PAD_START = 4,
    CT_PAD_SELECT = 5,
    CT_PAD_LEFT_SHOULDER = 6,
    CT_PAD_RIGHT_SHOULDER = 7,
    CT_PAD_LEFT_THUMB = 8,     // stick clicks
    CT_PAD_RIGHT_THUMB = 9,
    CT_PAD_A = 10,             // face buttons: bottom, right, left, top
    CT_PAD_B = 11,
    CT_PAD_X = 12,
    CT_PAD_Y = 13,
    CT_PAD_LEFT_STICK_UP = 14,
    CT_PAD_LEFT_STICK_DOWN = 15,
    CT_PAD_LEFT_STICK_LEFT = 16,
    CT_PAD_LEFT_STICK_RIGHT = 17,
    CT_PAD_RIGHT_STICK_UP = 18,
    CT_PAD_RIGHT_STICK_DOWN = 19,
    CT_PAD_RIGHT_STICK_LEFT = 20,
    CT_PAD_RIGHT_STICK_RIGHT = 21,
    CT_PAD_LEFT_TRIGGER = 22,
    CT_PAD_RIGHT_TRIGGER = 23,

    CT_PAD_CONTROL_COUNT = 24
};

// Mouse buttons.
enum VMouseControl : int
{
    CT_MOUSE_LEFT_BUTTON = 31,
    CT_MOUSE_RIGHT_BUTTON = 32,
    CT_MOUSE_MIDDLE_BUTTON = 33,

    CT_MOUSE_CONTROL_COUNT = 34
};

// Keyboard controls 74 to 210. Numbers between the named ones are not used by this keyboard.
enum VKeyboardControl : int
{
    CT_KB_FIRST = 74,

    CT_KB_GRAVE = 74,          // the key left of 1 (console key)
    CT_KB_LSHIFT = 76,
    CT_KB_RSHIFT = 77,
    CT_KB_LCTRL = 78,
    CT_KB_RCTRL = 79,
    CT_KB_LALT = 80,
    CT_KB_RALT = 81,
    CT_KB_LWIN = 82,
    CT_KB_RWIN = 83,
    CT_KB_CAPSLOCK = 84,
    CT_KB_NUMLOCK = 85,
    CT_KB_SCROLLLOCK = 86,
    CT_KB_ENTER = 87,
    CT_KB_MINUS = 88,
    CT_KB_EQUAL = 89,
    CT_KB_LBRACKET = 90,
    CT_KB_RBRACKET = 91,
    CT_KB_SEMICOLON = 92,
    CT_KB_APOSTROPHE = 93,
    CT_KB_COMMA = 94,
    CT_KB_PERIOD = 95,
    CT_KB_SLASH = 96,
    CT_KB_BACKSLASH = 97,
    CT_KB_OEM_102 = 98,        // the extra key beside left shift on European keyboards
    CT_KB_MENU = 99,
    CT_KB_PRINTSCREEN = 100,
    CT_KB_ESCAPE = 101,
    CT_KB_UP = 102,
    CT_KB_DOWN = 103,
    CT_KB_LEFT = 104,
    CT_KB_RIGHT = 105,
    CT_KB_SPACE = 106,
    CT_KB_TAB = 107,
    CT_KB_BACKSPACE = 108,
    CT_KB_PAUSE = 110,

    CT_KB_0 = 122,             // 122 to 131: 0, then 1 to 9
    CT_KB_1 = 123,
    CT_KB_9 = 131,

    CT_KB_A = 139,             // 139 to 164: A to Z
    CT_KB_Z = 164,

    CT_KB_KP_DIVIDE = 165,
    CT_KB_KP_MULTIPLY = 166,
    CT_KB_KP_SUBTRACT = 167,
    CT_KB_KP_ADD = 168,
    CT_KB_KP_ENTER = 169,
    CT_KB_KP_DECIMAL = 170,
    CT_KB_KP_0 = 171,          // 171 to 180: keypad 0 to 9
    CT_KB_KP_9 = 180,

    CT_KB_F1 = 184,            // 184 to 195: F1 to F12
    CT_KB_F12 = 195,

    CT_KB_INSERT = 205,
    CT_KB_DELETE = 206,
    CT_KB_HOME = 207,
    CT_KB_END = 208,
    CT_KB_PAGEUP = 209,
    CT_KB_PAGEDOWN = 210,

    CT_KB_LAST = 210,
    CT_KB_CONTROL_COUNT = 211
};

// The letter key of an upper-case ASCII letter, or the digit key of '0' to '9'.
constexpr int VKeyboardControlOfLetter(char c) { return CT_KB_A + (c - 'A'); }
constexpr int VKeyboardControlOfDigit(char c) { return c == '0' ? CT_KB_0 : CT_KB_1 + (c - '1'); }
