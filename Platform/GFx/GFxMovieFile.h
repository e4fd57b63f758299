// The movie file format of this kit: a movie script, Lua 5.1 text that starts with a header of
// comment lines the Lua compiler skips:
//
//     --!SkarrowMovie 1
//     --!stage 1280 720 30        stage width and height, optional frame rate (default 30)
//     --!image Buttons.png        an image of the movie (up to 64)
//     ... the script ...
//
// The script runs in a Lua state of the movie's own (GFxScript.h). It may define:
//     onFrame(dt)                 run by every Advance, dt in seconds
//     onEvent(kind, a, b, c)      input events: "mouseMove" x y, "mouseDown"/"mouseUp" x y button,
//                                 "keyDown"/"keyUp" code, "char" code, "ime" message wParam lParam;
//                                 returning true marks the event handled
//     any global function          called by the program by name (Movie::Invoke), dotted paths
//                                 reach functions inside tables ("_root.menu.show")
// and may use:
//     _root                       the root display object; the program installs its functions
//                                 as members of the objects the movie creates (conventionally
//                                 _root.CFunctions = {})
//     fscommand(command, args)    sends an fscommand to the loader's handler
//     trace(...) / print(...)     writes to the loader's log
//     draw(name)                  adds an item to the frame's picture (an image name draws it)
//     Array(...)                  an array (size in its field n), MovieClip(t) a display object,
//     WideString(s)               a UTF-16 string value, null  the null value
// A compiled Flash file (signature FWS, CWS or ZWS) is recognised and refused as unsupported.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Scaleform
{
namespace GFx
{
struct MovieFileDesc
{
    std::string m_sFileName;
    int m_iStageWidth = 0;  // the movie's units
    int m_iStageHeight = 0;
    int m_iFrameRate = 30;  // frames per second
    std::vector<std::string> m_Images;
    std::string m_sScript;  // the whole text, header included (line numbers stay right)
};

class MovieFile
{
public:
    // The largest movie file read (bytes): a menu script is a few KiB.
    static constexpr size_t MAX_FILE_SIZE = 1024 * 1024;
    static constexpr int MAX_STAGE_SIZE = 16384; // the movie's units
    static constexpr int MAX_FRAME_RATE = 120;
    static constexpr size_t MAX_IMAGES = 64;
    static constexpr size_t MAX_IMAGE_NAME = 128;

    // True when the bytes start as a compiled Flash file; sKind names it ("FWS", version).
    static bool IsCompiledFlash(const unsigned char* pBytes, size_t uSize, std::string& sKind);
    // Reads the header; false with the reason in sError.
    static bool Parse(const char* szFileName, const unsigned char* pBytes, size_t uSize, MovieFileDesc& desc,
                      std::string& sError);
};
} // namespace GFx
} // namespace Scaleform
