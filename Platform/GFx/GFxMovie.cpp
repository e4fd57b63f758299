/*
 * Builds movie definitions from parsed files, makes playing movies from them and carries frames,
 * events and calls into each movie's ScriptVM. A movie owns its VM, while the VM is only told
 * which movie it serves and is told again when that movie goes. Advance runs one script frame and
 * then swaps in a new captured frame, which display handles look for. Advance, HandleEvent and
 * Invoke do nothing until the VM has started. Shutdown is timed by one count of ended renderer
 * frames that all movies share.
 */
#include "Platform/GFx/GFxMovie.h"

#include "Platform/GFx/GFxMovieFile.h"
#include "Platform/GFx/GFxReport.h"
#include "Platform/GFx/GFxScript.h"

#include <atomic>
#include <cstring>

namespace Scaleform
{
namespace GFx
{
namespace
{
std::atomic<uint64_t> s_uRendererFramesEnded{0};
// Frames' pictures keep at most this many images.
constexpr size_t MAX_USED_IMAGES = 64;
} // namespace

// Does not use up the frame: once a movie has captured one, this stays true on later calls, even
// if nothing new was drawn.
bool MovieDisplayHandle::NextCapture(Render::ContextNotify*) { return m_spMovie && m_spMovie->GetCapturedFrame(); }

// Copies what it needs from the description. The log and fscommand handler are those the loader
// has at this moment; setting others on the loader later does not change this definition or its
// movies.
MovieDef::MovieDef(const MovieFileDesc& desc, Loader* pLoader)
    : m_sFileName(desc.m_sFileName), m_fWidth(static_cast<float>(desc.m_iStageWidth)),
      m_fHeight(static_cast<float>(desc.m_iStageHeight)), m_fFrameRate(static_cast<float>(desc.m_iFrameRate)),
      m_sScript(desc.m_sScript)
{
    for (const std::string& sImage : desc.m_Images)
    {
        Image* pImage = new Image(sImage);
        ImageResource* pResource = new ImageResource(pImage);
        // The image's count goes from 1 to 2 when the resource takes it and back to 1 here, so it
        // lives as long as its resource.
        pImage->Release();
        m_Images.emplace_back();
        m_Images.back().Adopt(pResource);
    }
    if (pLoader)
    {
        m_spLog = pLoader->GetLog();
        m_spFSCommandHandler = static_cast<FSCommandHandler*>(pLoader->GetState(State_FSCommandHandler));
    }
}

MovieDef::~MovieDef() = default;

Movie* MovieDef::CreateInstance(const MemoryParams&, bool bInitFirstFrame, void*, void*)
{
    Movie* pMovie = new Movie(this);
    ScriptVM* pVM = new ScriptVM(m_sFileName, m_spLog, m_spFSCommandHandler);
    pMovie->m_spVM.Adopt(pVM);
    // The VM must know its movie before Start, because the script's top level already runs there.
    // With bInitFirstFrame false the movie is returned unstarted.
    pVM->SetMovie(pMovie);
    if (bInitFirstFrame && !pVM->Start(m_sScript, static_cast<int>(m_fWidth), static_cast<int>(m_fHeight),
                                       static_cast<int>(m_fFrameRate)))
    {
        pMovie->Release();
        return nullptr;
    }
    return pMovie;
}

void MovieDef::VisitResources(ResourceVisitor* pVisitor, unsigned uVisitMask)
{
    // Either image bit is enough: 0x8002 passes, while ResVisit_NestedMovies alone (0x8000) visits
    // nothing. Ids are positions in the image list, from 0.
    if (!pVisitor || !(uVisitMask & (ResVisit_Bitmaps | ResVisit_GradientImages)))
        return;
    // The visitor may hold references of its own; the list is not changed meanwhile.
    const std::vector<Ptr<ImageResource>> images = m_Images;
    int iId = 0;
    for (const Ptr<ImageResource>& spResource : images)
        pVisitor->Visit(this, spResource, iId++, spResource->GetImage()->GetName().c_str());
}

// Names must match exactly; with duplicates the first in file order wins. The pointer is borrowed
// from the definition.
Image* MovieDef::FindImage(const std::string& sName) const
{
    for (const Ptr<ImageResource>& spResource : m_Images)
        if (spResource->GetImage()->GetName() == sName)
            return spResource->GetImage();
    return nullptr;
}

Movie::Movie(MovieDef* pDef) : m_spDef(pDef) {}

Movie::~Movie()
{
    // The VM is counted and may outlive the movie, so its pointer back is cleared first.
    if (m_spVM)
        m_spVM->SetMovie(nullptr);
}

void Movie::Advance(float fDeltaSeconds, unsigned, bool bCapture)
{
    if (!m_spVM || !m_spVM->IsStarted())
        return;
    // The script can call handlers of the program, which may release the last outside reference;
    // this one keeps the movie alive until the method returns. The other methods that run or reach
    // into the script do the same.
    Ptr<Movie> spKeep(this);
    // Counted before the script runs, so the first frame is 1, and counted also when nothing is
    // captured.
    ++m_uFrame;
    m_spVM->BeginFrame();
    Value dt(static_cast<double>(fDeltaSeconds));
    m_spVM->Call("onFrame", &dt, 1, nullptr, true);
    if (!bCapture)
        return;
    std::unique_ptr<CapturedFrame> pFrame(new CapturedFrame);
    pFrame->m_uFrame = m_uFrame;
    pFrame->m_Items = m_spVM->GetFrameItems();
    pFrame->m_Viewport = m_Viewport;
    pFrame->m_fBackgroundAlpha = m_fBackgroundAlpha;
    std::vector<Ptr<Image>> used;
    for (const std::string& sItem : pFrame->m_Items)
    {
        Image* pImage = m_spDef ? m_spDef->FindImage(sItem) : nullptr;
        // An image drawn twice is listed twice and counts twice towards the limit. Images beyond
        // it are left out here, but their items stay in the frame.
        if (pImage && used.size() < MAX_USED_IMAGES)
            used.emplace_back(pImage);
    }
    m_UsedImages.swap(used);
    // Frees the previous frame, so a pointer from GetCapturedFrame is good only until the next
    // capturing Advance.
    m_pCaptured = std::move(pFrame);
}

unsigned Movie::HandleEvent(const Event& event)
{
    if (!m_spVM || !m_spVM->IsStarted())
        return HE_NotHandled;
    Ptr<Movie> spKeep(this);
    Value args[4];
    switch (event.Type)
    {
    case Event::MouseMove:
    case Event::MouseDown:
    case Event::MouseUp:
    case Event::MouseWheel:
    {
        // The casts in this switch trust Type, so an event must be built as the struct that
        // belongs to its type.
        const MouseEvent& mouse = static_cast<const MouseEvent&>(event);
        static const char* const s_aszKinds[] = {"mouseMove", "mouseDown", "mouseUp", "mouseWheel"};
        // Relies on the four mouse types being consecutive and in the table's order: MouseUp is 3,
        // less MouseMove (1) gives 2, "mouseUp".
        args[0].SetString(s_aszKinds[event.Type - Event::MouseMove]);
        args[1].SetNumber(mouse.x);
        args[2].SetNumber(mouse.y);
        args[3].SetNumber(event.Type == Event::MouseWheel ? mouse.ScrollDelta : mouse.Button);
        break;
    }
    case Event::KeyDown:
    case Event::KeyUp:
        args[0].SetString(event.Type == Event::KeyDown ? "keyDown" : "keyUp");
        args[1].SetNumber(static_cast<const KeyEvent&>(event).KeyCode);
        args[2].SetNumber(static_cast<const KeyEvent&>(event).WcharCode);
        break;
    case Event::Char:
        args[0].SetString("char");
        args[1].SetNumber(static_cast<const CharEvent&>(event).WcharCode);
        break;
    case Event::IME:
    {
        const IMEWin32Event& ime = static_cast<const IMEWin32Event&>(event);
        args[0].SetString("ime");
        args[1].SetNumber(ime.Message);
        args[2].SetNumber(static_cast<double>(ime.WParam));
        args[3].SetNumber(static_cast<double>(ime.LParam));
        break;
    }
    case Event::None:
        return HE_NotHandled;
    }
    Value result;
    if (!m_spVM->Call("onEvent", args, 4, &result, true))
        return HE_NotHandled;
    // Only a boolean true completes the event; a returned number 1 does not.
    return result.IsBool() && result.GetBool() ? HE_Completed : HE_NotHandled;
}

void Movie::ShutdownRendering(bool)
{
    // A repeated request keeps the first mark, so asking every frame does not put off completion.
    // The call does not wait; the caller polls IsShutdownRenderingComplete.
    if (m_bShutdownRequested)
        return;
    m_bShutdownRequested = true;
    m_uShutdownFrame = s_uRendererFramesEnded.load();
}

bool Movie::IsShutdownRenderingComplete() const
{
    // Strictly greater: asked at count 10, it is complete once the count reaches 11.
    return m_bShutdownRequested && s_uRendererFramesEnded.load() > m_uShutdownFrame;
}

uint64_t Movie::GetRendererFramesEnded() { return s_uRendererFramesEnded.load(); }

void Movie::OnRendererFrameEnded() { s_uRendererFramesEnded.fetch_add(1); }

bool Movie::GetVariable(Value* pValue, const char* szPath)
{
    if (!m_spVM)
    {
        if (pValue)
            pValue->SetUndefined();
        return false;
    }
    Ptr<Movie> spKeep(this);
    return m_spVM->GetPath(szPath, pValue);
}

bool Movie::SetVariable(const char* szPath, const Value& value)
{
    Ptr<Movie> spKeep(this);
    return m_spVM && m_spVM->SetPath(szPath, value);
}

bool Movie::Invoke(const char* szPath, Value* pResult, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const bool bOk = InvokeArgs(szPath, pResult, szFormat, args);
    va_end(args);
    return bOk;
}

// Turns the format into values, then calls by value: "%d, %ls" gives a number and a UTF-16 string,
// with the comma and space skipped. Widths and precisions are not parsed, so "%.2f" stops at the
// dot as unknown.
bool Movie::InvokeArgs(const char* szPath, Value* pResult, const char* szFormat, va_list args)
{
    Value aArgs[ScriptVM::MAX_CALL_ARGS];
    unsigned uCount = 0;
    for (const char* p = szFormat ? szFormat : ""; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        bool bLong = false;
        while (*p == 'l' || *p == 'h')
        {
            bLong = bLong || *p == 'l';
            ++p;
        }
        // A lone % at the end must leave the loop here, or its ++p would step past the terminator.
        if (*p == '\0')
            break;
        if (*p == '%')
            continue;
        // Checked only when another conversion comes, so exactly MAX_CALL_ARGS arguments pass
        // without a report.
        if (uCount >= ScriptVM::MAX_CALL_ARGS)
        {
            GFxReport("Invoke '%s': more than %u arguments; the rest are dropped", szPath ? szPath : "",
                      ScriptVM::MAX_CALL_ARGS);
            break;
        }
        switch (*p)
        {
        case 'd':
        case 'i':
            aArgs[uCount++].SetNumber(va_arg(args, int));
            break;
        case 'u':
            aArgs[uCount++].SetNumber(va_arg(args, unsigned));
            break;
        case 'f':
        case 'g':
        case 'e':
            // A float argument arrives here as a double by the promotion rules of variadic calls.
            aArgs[uCount++].SetNumber(va_arg(args, double));
            break;
        case 's':
            if (bLong)
                aArgs[uCount++].SetStringW(va_arg(args, const char16_t*));
            else
                aArgs[uCount++].SetString(va_arg(args, const char*));
            break;
        default:
            GFxReport("Invoke '%s': the format '%%%c' is not known; the rest are dropped", szPath ? szPath : "", *p);
            // The size of an unknown argument is not known, so those after it cannot be read
            // either. This moves to the last character and the loop's ++p then ends it; for "x%d"
            // that is 2 steps to the d. The call still goes ahead with the arguments gathered so
            // far.
            p += std::strlen(p) - 1;
            break;
        }
    }
    return Invoke(szPath, pResult, aArgs, uCount);
}

bool Movie::Invoke(const char* szPath, Value* pResult, const Value* pArgs, unsigned uCount)
{
    if (!m_spVM || !m_spVM->IsStarted())
    {
        // Clears the result, so the caller does not take an older value for an answer.
        if (pResult)
            pResult->SetUndefined();
        return false;
    }
    Ptr<Movie> spKeep(this);
    return m_spVM->Call(szPath, pArgs, uCount, pResult, false);
}

// Like CreateArray and CreateObject, this asks only for a VM, not for a started script.
void Movie::CreateFunction(Value* pValue, FunctionHandler* pHandler, void* pUserData)
{
    if (m_spVM)
        m_spVM->CreateFunction(pValue, pHandler, pUserData);
    else if (pValue)
        pValue->SetUndefined();
}

void Movie::CreateArray(Value* pValue)
{
    if (m_spVM)
        m_spVM->CreateArray(pValue);
    else if (pValue)
        pValue->SetUndefined();
}

void Movie::CreateObject(Value* pValue)
{
    if (m_spVM)
        m_spVM->CreateObject(pValue);
    else if (pValue)
        pValue->SetUndefined();
}
} // namespace GFx
} // namespace Scaleform
