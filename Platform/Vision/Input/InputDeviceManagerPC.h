// The 3D engine's PC input layer: one keyboard, one mouse and four pad ports, process-wide.
// The pads report themselves active only once the layer is initialised and its pad layer
// started (EnsurePadsInitializedAndActive), and only while a pad is plugged into the port.
// Every operation may be called from any thread.
#pragma once

class IVJoypad;
class VKeyboardPC;
class VMousePC;

class VInputDeviceManagerPC
{
public:
    static constexpr int MAX_PADS = 4;

    // The arguments of the last Init, kept for tests and the run log; the stand-in has no
    // buffers or exclusive modes, so they change nothing else.
    struct SInitArguments
    {
        int m_iKeyboardBufferSize = 0;
        int m_iMouseBufferSize = 0;
        bool m_bKeyboard = false;
        bool m_bMouse = false;
        bool m_bPads = false;
    };

    static bool IsInitialized();
    // Starts the layer. Returns true; a second call only records its arguments again.
    static bool Init(int iKeyboardBufferSize, int iMouseBufferSize, bool bKeyboard, bool bMouse, bool bPads);
    // Stops the layer: pads read inactive until it is started again.
    static void DeInit();
    // Starts the pad layer of an initialised manager; does nothing before Init.
    static void EnsurePadsInitializedAndActive();
    // Initialised and the pad layer started.
    static bool ArePadsActive();

    // The pad of port 0 to 3, or null for any other index.
    static IVJoypad* GetPad(int iPad);
    static VKeyboardPC& GetKeyboard();
    static VMousePC& GetMouse();

    static SInitArguments GetInitArguments();
    static int GetInitCount();

private:
    friend class VInputTestAccess;
    // Back to the state of a fresh process (test access).
    static void ResetForTest();
};
