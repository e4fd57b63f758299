// Movie definitions and movies. A MovieDef is a loaded movie file: its stage size, its images
// and its script text. A Movie is one playing instance with its own script state
// (GFxScript.h): creating it runs the script's top level (its first frame), Advance runs the
// script's onFrame, HandleEvent its onEvent, Invoke any function of it by name; what it draws
// in a frame is captured for the renderer (GFxRender.h), which records it in the engine's frame
// record.
//
// The movie script format is described in GFxMovieFile.h. A movie is used by one thread at a
// time (it may be loaded on one thread and played on another).
#pragma once

#include "Platform/GFx/GFxLoader.h"
#include "Platform/GFx/GFxValue.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

namespace Scaleform
{
namespace Render
{
class ContextNotify;
}

namespace GFx
{
class ScriptVM;
struct MovieFileDesc;

// An image of a movie. Its texture exists once it is drawn or prepared, until dropped.
class Image : public RefCountBase
{
public:
    explicit Image(const std::string& sName) : m_sName(sName) {}
    const std::string& GetName() const { return m_sName; }
    bool HasTexture() const { return m_bTexture; }
    void CreateTexture() { m_bTexture = true; }
    void DropTexture() { m_bTexture = false; }

private:
    std::string m_sName;
    bool m_bTexture = false;
};

enum ResourceType
{
    RT_None = 0,
    RT_Image = 1,
    RT_Font = 2
};

// Resource visit masks (the kit's): images and the images of nested movies.
enum ResourceVisitMask
{
    ResVisit_Bitmaps = 0x0002,
    ResVisit_GradientImages = 0x0004,
    ResVisit_NestedMovies = 0x8000
};

class Resource : public RefCountBase
{
public:
    virtual ResourceType GetResourceType() const { return RT_None; }
};

class ImageResource : public Resource
{
public:
    explicit ImageResource(Image* pImage) : m_spImage(pImage) {}
    ResourceType GetResourceType() const override { return RT_Image; }
    Image* GetImage() const { return m_spImage; }

private:
    Ptr<Image> m_spImage;
};

// Viewport of a movie: where in the render target it is drawn (pixels).
struct Viewport
{
    int BufferWidth = 0;
    int BufferHeight = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int ScissorLeft = 0;
    int ScissorTop = 0;
    int ScissorWidth = 0;
    int ScissorHeight = 0;
    unsigned Flags = 0;
    float Scale = 1.0f;
    float AspectRatio = 1.0f;
};

// Input events.
struct Event
{
    enum EventType
    {
        None = 0,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        KeyDown,
        KeyUp,
        Char,
        IME
    };
    explicit Event(EventType eType) : Type(eType) {}
    virtual ~Event() = default;
    EventType Type;
};

struct MouseEvent : Event
{
    MouseEvent(EventType eType, unsigned uButton, float fX, float fY, float fScroll = 0.0f)
        : Event(eType), x(fX), y(fY), ScrollDelta(fScroll), Button(uButton)
    {
    }
    float x;
    float y;
    float ScrollDelta;
    unsigned Button;
};

struct KeyEvent : Event
{
    KeyEvent(EventType eType, int iKeyCode, unsigned char uAsciiCode = 0, uint32_t uWcharCode = 0)
        : Event(eType), KeyCode(iKeyCode), AsciiCode(uAsciiCode), WcharCode(uWcharCode)
    {
    }
    int KeyCode;
    unsigned char AsciiCode;
    uint32_t WcharCode;
};

struct CharEvent : Event
{
    explicit CharEvent(uint32_t uWcharCode) : Event(Char), WcharCode(uWcharCode) {}
    uint32_t WcharCode;
};

struct IMEWin32Event : Event
{
    IMEWin32Event(unsigned uMessage, uintptr_t uWParam, intptr_t iLParam, void* hWnd)
        : Event(IME), Message(uMessage), WParam(uWParam), LParam(iLParam), HWnd(hWnd)
    {
    }
    unsigned Message;
    uintptr_t WParam;
    intptr_t LParam;
    void* HWnd;
};

// HandleEvent's result bits.
enum HandleEventResult
{
    HE_NotHandled = 0,
    HE_Handled = 1,
    HE_NoDefaultAction = 2,
    HE_Completed = HE_Handled | HE_NoDefaultAction
};

namespace Key
{
// The kit's key codes used by the engine layer (same numbers as the Windows keys).
enum Code
{
    Backspace = 8,
    Return = 13,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46
};
} // namespace Key

// One captured frame of a movie: what the renderer draws.
struct CapturedFrame
{
    uint64_t m_uFrame = 0;              // the movie's frame number (1 for the first frame)
    std::vector<std::string> m_Items;   // what the frame drew, in order
    Viewport m_Viewport;
    float m_fBackgroundAlpha = 1.0f;
};

// What the renderer draws a movie from: the latest captured frame.
class MovieDisplayHandle
{
public:
    MovieDisplayHandle() = default;
    explicit MovieDisplayHandle(Movie* pMovie) : m_spMovie(pMovie) {}
    // True when the movie has captured a frame (its latest is then the render entry).
    bool NextCapture(Render::ContextNotify* pNotify);
    Movie* GetRenderEntry() const { return m_spMovie; }
    void Clear() { m_spMovie.Clear(); }

private:
    Ptr<Movie> m_spMovie;
};

class MovieDef : public RefCountBase
{
public:
    // From a recognised movie file (GFxMovieFile.h).
    MovieDef(const MovieFileDesc& desc, Loader* pLoader);
    ~MovieDef() override;

    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    const char* GetFileURL() const { return m_sFileName.c_str(); }
    const std::string& GetScript() const { return m_sScript; }

    struct MemoryParams
    {
        UPInt MemoryArena = 0;
    };
    class ResourceVisitor
    {
    public:
        virtual ~ResourceVisitor() = default;
        virtual void Visit(MovieDef* pMovieDef, Resource* pResource, int iResourceId, const char* szExportName) = 0;
    };

    // A playing instance (creation reference to the caller), or null when its script fails:
    // the reason is in the loader's log. bInitFirstFrame runs the script's top level.
    Movie* CreateInstance(const MemoryParams& memParams, bool bInitFirstFrame = true, void* pActionControl = nullptr,
                          void* pThreadCommandQueue = nullptr);
    // Visits the images when the mask asks for bitmaps.
    void VisitResources(ResourceVisitor* pVisitor, unsigned uVisitMask);

    // The image of that name, or null.
    Image* FindImage(const std::string& sName) const;

private:
    friend class Movie;
    std::string m_sFileName;
    float m_fWidth;
    float m_fHeight;
    float m_fFrameRate;
    std::string m_sScript;
    std::vector<Ptr<ImageResource>> m_Images;
    Ptr<Log> m_spLog;
    Ptr<FSCommandHandler> m_spFSCommandHandler;
};

enum EdgeAAMode
{
    EdgeAA_Inherit = 0,
    EdgeAA_On = 4
};

class Movie : public RefCountBase
{
public:
    enum ScaleModeType
    {
        SM_NoScale = 0,
        SM_ShowAll = 1,
        SM_ExactFit = 2,
        SM_NoBorder = 3
    };

    ~Movie() override;

    MovieDef* GetMovieDef() const { return m_spDef; }

    // Runs the script's onFrame(dt) once; a captured frame is kept when bCapture is set.
    void Advance(float fDeltaSeconds, unsigned uFrameCatchUpCount = 2, bool bCapture = true);
    // Sends the event to the script's onEvent; HE_Completed when it returned true.
    unsigned HandleEvent(const Event& event);

    void SetViewport(const Viewport& viewport) { m_Viewport = viewport; }
    const Viewport& GetViewport() const { return m_Viewport; }
    void SetViewScaleMode(ScaleModeType eMode) { m_eScaleMode = eMode; }
    ScaleModeType GetViewScaleMode() const { return m_eScaleMode; }
    void SetEdgeAAMode(EdgeAAMode eMode) { m_eEdgeAA = eMode; }
    EdgeAAMode GetEdgeAAMode() const { return m_eEdgeAA; }
    void SetUserData(void* pUserData) { m_pUserData = pUserData; }
    void* GetUserData() const { return m_pUserData; }
    void SetMouseCursorCount(unsigned uCount) { m_uMouseCursorCount = uCount; }
    unsigned GetMouseCursorCount() const { return m_uMouseCursorCount; }
    void SetBackgroundAlpha(float fAlpha) { m_fBackgroundAlpha = fAlpha; }
    float GetBackgroundAlpha() const { return m_fBackgroundAlpha; }
    // A handle on this movie for the renderer (it holds a reference).
    MovieDisplayHandle GetDisplayHandle() { return MovieDisplayHandle(this); }

    // Asks the renderer to let go of the movie; complete after the renderer's next frame.
    void ShutdownRendering(bool bWait);
    bool IsShutdownRenderingComplete() const;

    // The value at a dotted path from the script's globals ("_root.CFunctions"); false and
    // undefined when a part of the path is missing.
    bool GetVariable(Value* pValue, const char* szPath);
    // Sets the value at a dotted path whose parent exists.
    bool SetVariable(const char* szPath, const Value& value);
    // Calls the function at the path with arguments given by a format ("%d" int, "%u"
    // unsigned, "%f" double, "%s" narrow text, "%ls" UTF-16 text; other characters are
    // skipped). The result is stored in pResult when given. False when the function is missing
    // or failed (the reason is in the log).
    bool Invoke(const char* szPath, Value* pResult, const char* szFormat, ...);
    bool InvokeArgs(const char* szPath, Value* pResult, const char* szFormat, va_list args);
    // Calls with values.
    bool Invoke(const char* szPath, Value* pResult, const Value* pArgs, unsigned uCount);

    // A function value that calls the handler (the movie holds a reference while the value
    // lives in the script).
    void CreateFunction(Value* pValue, FunctionHandler* pHandler, void* pUserData = nullptr);
    void CreateArray(Value* pValue);
    void CreateObject(Value* pValue);

    // The latest captured frame, or null before the first.
    const CapturedFrame* GetCapturedFrame() const { return m_pCaptured.get(); }
    uint64_t GetFrameCount() const { return m_uFrame; }
    ScriptVM* GetVM() const { return m_spVM; }

    // The images the latest captured frame drew.
    const std::vector<Ptr<Image>>& GetUsedImages() const { return m_UsedImages; }
    // Renderer frames ended since the process started (a shutdown completes after one).
    static uint64_t GetRendererFramesEnded();
    static void OnRendererFrameEnded();

private:
    friend class MovieDef;
    friend class ScriptVM;
    explicit Movie(MovieDef* pDef);

    Ptr<MovieDef> m_spDef;
    Ptr<ScriptVM> m_spVM;
    Viewport m_Viewport;
    ScaleModeType m_eScaleMode = SM_ShowAll;
    EdgeAAMode m_eEdgeAA = EdgeAA_Inherit;
    void* m_pUserData = nullptr;
    unsigned m_uMouseCursorCount = 0;
    float m_fBackgroundAlpha = 1.0f;
    uint64_t m_uFrame = 0;
    std::unique_ptr<CapturedFrame> m_pCaptured;
    std::vector<Ptr<Image>> m_UsedImages; // images the latest captured frame drew
    bool m_bShutdownRequested = false;
    uint64_t m_uShutdownFrame = 0; // renderer frames ended when the shutdown was asked
};
} // namespace GFx
} // namespace Scaleform
