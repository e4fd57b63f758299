// The fixed table from this machine's key codes (Linux evdev KEY_* and BTN_* numbers, as a
// windowed backend receives them) to the 3D engine's keyboard and mouse control numbers
// (InputControls.h). Keys the engine's keyboard does not have map to nothing.
#pragma once

// The engine keyboard control of an evdev key code, or -1.
int VKeyboardControlFromLinuxKey(int iLinuxKeyCode);

// The engine mouse control of an evdev button code (left, right, middle), or -1.
int VMouseControlFromLinuxButton(int iLinuxButtonCode);

// One row of the key table.
struct VLinuxKeyMapping
{
    int m_iLinuxKeyCode;
    int m_iControl;
    const char* m_szName;  // the key's name, for logs
};

// The whole key table, for backends that list the keys they grab and for tests.
const VLinuxKeyMapping* VGetLinuxKeyTable(int& iCount);
