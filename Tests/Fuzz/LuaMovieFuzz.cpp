// Movie files of the Flash-player stand-in: the input is served as the movie file of a loader
// with a file opener over memory. A refused file leaves nothing behind; an accepted movie is
// played: created, advanced, given events, invoked by name with every argument format,
// given a program function under _root.CFunctions that echoes its arguments back, and its
// variables read. Every step ends within its script budget, and once released nothing of the
// kit is left alive.
#include "FuzzSupport.h"

#include "Platform/GFx/GFxMovie.h"
#include "Platform/GFx/GFxMovieFile.h"
#include "Platform/GFx/GFxScript.h"
#include "Platform/GFx/GFxTestAccess.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace Scaleform;

namespace
{
// A read-only file over its own copy of the input. Every move of the read position keeps it
// between 0 and the size, so the subtractions of the position from the size below cannot wrap
// around.
class CMemoryFile : public File
{
public:
    CMemoryFile(const uint8_t* pData, size_t uSize) : m_sBytes(reinterpret_cast<const char*>(pData), uSize) {}
    const char* GetFilePath() override { return "fuzz.swf"; }
    bool IsValid() override { return true; }
    bool IsWritable() override { return false; }
    int Tell() override { return static_cast<int>(m_uPos); }
    SInt64 LTell() override { return static_cast<SInt64>(m_uPos); }
    int GetLength() override { return static_cast<int>(m_sBytes.size()); }
    SInt64 LGetLength() override { return static_cast<SInt64>(m_sBytes.size()); }
    int GetErrorCode() override { return 0; }
    int Write(const uint8_t*, int) override { return 0; }
    int Read(uint8_t* pBuffer, int iNumBytes) override
    {
        if (iNumBytes <= 0)
            return 0;
        // A read past the end is cut short: with 10 bytes and the position at 8, asking for 5
        // copies 2 and moves to 10, and the next read gives 0.
        const size_t uCount = std::min(static_cast<size_t>(iNumBytes), m_sBytes.size() - m_uPos);
        std::memcpy(pBuffer, m_sBytes.data() + m_uPos, uCount);
        m_uPos += uCount;
        return static_cast<int>(uCount);
    }
    int SkipBytes(int iNumBytes) override
    {
        // A zero or negative count moves nothing, so this cannot step backwards; the count
        // returned is what was really skipped.
        const size_t uCount = iNumBytes > 0 ? std::min(static_cast<size_t>(iNumBytes), m_sBytes.size() - m_uPos) : 0;
        m_uPos += uCount;
        return static_cast<int>(uCount);
    }
    int BytesAvailable() override { return static_cast<int>(m_sBytes.size() - m_uPos); }
    bool Flush() override { return true; }
    int Seek(int iOffset, int iOrigin) override { return static_cast<int>(LSeek(iOffset, iOrigin)); }
    SInt64 LSeek(SInt64 iOffset, int) override
    {
        // An offset equal to the size is taken and means the end; one outside the file gives -1
        // and leaves the position where it was.
        if (iOffset < 0 || static_cast<size_t>(iOffset) > m_sBytes.size())
            return -1;
        m_uPos = static_cast<size_t>(iOffset);
        return iOffset;
    }
    bool ChangeSize(int) override { return false; }
    int CopyFromStream(File*, int) override { return 0; }
    bool Close() override { return true; }

private:
    std::string m_sBytes;
    size_t m_uPos = 0;
};

class CMemoryOpener : public GFx::FileOpener
{
public:
    CMemoryOpener(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    // Whatever path is asked for, the caller gets a new file that starts at byte 0, so files
    // opened one after another or together do not share a position.
    File* OpenFile(const char*, int, int) override { return new CMemoryFile(m_pData, m_uSize); }

private:
    // Borrowed, not copied: the input has to outlive the opener, while each opened file holds its
    // own bytes.
    const uint8_t* m_pData;
    size_t m_uSize;
};

// Reads every formatted line to its end.
class CQuietLog : public Log
{
public:
    void LogMessageVarg(LogMessageId, const char* szFormat, va_list args) override
    {
        char szText[4096];
        // Formatting makes the arguments be read as the format says; a line longer than 4095
        // characters is cut to fit.
        std::vsnprintf(szText, sizeof(szText), szFormat, args);
        // The volatile store keeps the walk over the text from being optimised away.
        volatile size_t uLength = std::strlen(szText);
        (void)uLength;
        ++m_iLines;
    }
    // Lets the harness require that a refused movie was logged at least once.
    int m_iLines = 0;
};

class CCommands : public GFx::FSCommandHandler
{
public:
    void Callback(GFx::Movie* pMovie, const char* szCommand, const char* szArgs) override
    {
        // Even a command without arguments has to arrive with a string, since both are walked to
        // their ends.
        SKARROW_FUZZ_CHECK(pMovie && szCommand && szArgs);
        volatile size_t uLength = std::strlen(szCommand) + std::strlen(szArgs);
        (void)uLength;
    }
};

// Echoes its arguments: a copy of the last one, or an array of them all when asked by the
// count being even.
class CEcho : public GFx::FunctionHandler
{
public:
    void Call(const Params& params) override
    {
        SKARROW_FUZZ_CHECK(params.pMovie && params.pRetVal);
        for (unsigned i = 0; i < params.ArgCount; ++i)
        {
            const GFx::Value& arg = params.pArgs[i];
            if (arg.IsArray())
            {
                const unsigned uSize = arg.GetArraySize();
                GFx::Value element;
                // Reads at most 8 elements, one level deep, so a huge array cannot make a single
                // call slow.
                for (unsigned j = 0; j < uSize && j < 8; ++j)
                    arg.GetElement(j, &element);
            }
        }
        // Zero is even, so without this return a call without arguments would give back an empty
        // array; instead the return value stays untouched.
        if (params.ArgCount == 0)
            return;
        // Two arguments a and b come back as the array [a, b]; three come back as the third alone.
        if (params.ArgCount % 2 == 0)
        {
            params.pMovie->CreateArray(params.pRetVal);
            for (unsigned i = 0; i < params.ArgCount; ++i)
                params.pRetVal->PushBack(params.pArgs[i]);
        }
        else
            *params.pRetVal = params.pArgs[params.ArgCount - 1];
    }
};

void Play(GFx::Movie* pMovie)
{
    GFx::Value root;
    // The movie is fuzz input and may have replaced or dropped this object, in which case no
    // function is added.
    if (pMovie->GetVariable(&root, "_root.CFunctions") && root.IsObject())
    {
        CEcho* pEcho = new CEcho;
        GFx::Value function;
        pMovie->CreateFunction(&function, pEcho);
        // Gives up the reference from new, so that the function value alone decides how long the
        // handler lives.
        pEcho->Release();
        root.SetMember("Echo", function);
        root.SetMember("Call", function);
    }
    for (int i = 0; i < 3; ++i)
        pMovie->Advance(1.0f / 30.0f, 2, true);
    pMovie->HandleEvent(GFx::MouseEvent(GFx::Event::MouseMove, 0, 10.0f, 20.0f));
    pMovie->HandleEvent(GFx::MouseEvent(GFx::Event::MouseDown, 0, 10.0f, 20.0f));
    pMovie->HandleEvent(GFx::KeyEvent(GFx::Event::KeyDown, GFx::Key::Return));
    pMovie->HandleEvent(GFx::CharEvent(65));
    // Movies need not define the functions invoked here, so whether a call succeeds is not
    // checked.
    pMovie->Invoke("OnInputEvent", nullptr, "%d%d", 3, 0);
    GFx::Value result;
    pMovie->Invoke("Receive", &result, "%d%f%s%ls", -7, 2.5, "text", u"wide");
    pMovie->Invoke("CallBack", &result, "%s%d", "Echo", 1);
    pMovie->Invoke("_root.main", &result, "%s", "x");
    GFx::Value frames;
    pMovie->GetVariable(&frames, "frames");
    // Overwrites the variable with a number, whatever type the movie had given it.
    pMovie->SetVariable("frames", GFx::Value(1.0));
    SKARROW_FUZZ_CHECK(pMovie->GetCapturedFrame() != nullptr);
    SKARROW_FUZZ_CHECK(pMovie->GetCapturedFrame()->m_Items.size() <= GFx::ScriptVM::MAX_FRAME_ITEMS);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    // Small budgets keep one input's run short; the limits work the same at any size.
    GFxTestAccess::SetScriptLimits(4u * 1024u * 1024u, 300000);
    GFxTestAccess::SetScriptTimeLimit(0.05);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // The margin of 1024 bytes lets inputs just above the limit through, so that the size refusal
    // is exercised too.
    if (uSize > GFx::MovieFile::MAX_FILE_SIZE + 1024)
        return 0;
    // Counts are compared with those before the run, not with zero, so anything already alive does
    // not matter.
    const int64_t iObjectsBefore = GFxTestAccess::GetLiveObjects();
    const int64_t iBlocksBefore = GFxTestAccess::GetLiveBlocks();
    {
        // The inner block destroys the movie, then its definition, then the loader before the
        // counts are compared.
        GFx::Loader loader;
        CQuietLog* pLog = new CQuietLog;
        loader.SetLog(pLog);
        // The log is still read further down, which relies on the loader holding its own
        // reference.
        pLog->Release();
        CMemoryOpener* pOpener = new CMemoryOpener(pData, uSize);
        loader.SetFileOpener(pOpener);
        pOpener->Release();
        CCommands* pCommands = new CCommands;
        loader.SetFSCommandHandler(pCommands);
        pCommands->Release();

        Ptr<GFx::MovieDef> spDef;
        // Adopt takes over the reference CreateMovie returns, so no extra Release is needed.
        spDef.Adopt(loader.CreateMovie("fuzz.swf"));
        std::string sKind;
        // Compiled Flash data must never be accepted as a movie.
        if (GFx::MovieFile::IsCompiledFlash(pData, uSize, sKind))
            SKARROW_FUZZ_CHECK(!spDef);
        if (spDef)
        {
            SKARROW_FUZZ_CHECK(spDef->GetWidth() >= 1.0f && spDef->GetHeight() >= 1.0f);
            Ptr<GFx::Movie> spMovie;
            spMovie.Adopt(spDef->CreateInstance(GFx::MovieDef::MemoryParams(), true));
            // An accepted definition may still give no instance; that is not a failure, and the
            // leak checks still run.
            if (spMovie)
                Play(spMovie);
        }
        else
            SKARROW_FUZZ_CHECK(pLog->m_iLines > 0);
    }
    SKARROW_FUZZ_CHECK(GFxTestAccess::GetLiveObjects() == iObjectsBefore);
    SKARROW_FUZZ_CHECK(GFxTestAccess::GetLiveBlocks() == iBlocksBefore);
    return 0;
}
