// A loader of the Flash-player stand-in that reads movies from memory, with a log that keeps
// its lines and an fscommand handler that keeps the commands.
#pragma once

#include "Platform/GFx/GFxMovie.h"
#include "Platform/GFx/GFxScript.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace GFxTest
{
// Read as binary so that the bytes and line ends stay as stored, which tests that cut at a fixed
// offset rely on. A file that cannot be opened gives an empty string, not an error.
inline std::string ReadFixture(const std::string& sName)
{
    std::ifstream file(std::string(SKARROW_SOURCE_DIR "/Tests/Fixtures/Movies/") + sName, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A read-only file that is read once from front to back: it cannot be written, skipped through or
// sought in. m_uPos never passes the size of m_sBytes.
class CMemoryFile : public Scaleform::File
{
public:
    explicit CMemoryFile(std::string sBytes) : m_sBytes(std::move(sBytes)) {}
    const char* GetFilePath() override { return "memory"; }
    bool IsValid() override { return true; }
    bool IsWritable() override { return false; }
    int Tell() override { return static_cast<int>(m_uPos); }
    Scaleform::SInt64 LTell() override { return static_cast<Scaleform::SInt64>(m_uPos); }
    int GetLength() override { return static_cast<int>(m_sBytes.size()); }
    Scaleform::SInt64 LGetLength() override { return static_cast<Scaleform::SInt64>(m_sBytes.size()); }
    int GetErrorCode() override { return 0; }
    int Write(const uint8_t*, int) override { return 0; }
    // Gives what is left when more is asked for: with 10 bytes and 8 of them read, a request for 4
    // returns 2, and the next returns 0. A negative count reads nothing.
    int Read(uint8_t* pBuffer, int iNumBytes) override
    {
        const size_t uCount = std::min(static_cast<size_t>(std::max(iNumBytes, 0)), m_sBytes.size() - m_uPos);
        std::memcpy(pBuffer, m_sBytes.data() + m_uPos, uCount);
        m_uPos += uCount;
        return static_cast<int>(uCount);
    }
    int SkipBytes(int) override { return 0; }
    int BytesAvailable() override { return static_cast<int>(m_sBytes.size() - m_uPos); }
    bool Flush() override { return true; }
    int Seek(int iOffset, int) override { return static_cast<int>(LSeek(iOffset, 0)); }
    // Every seek fails, Seek included, since it ends up here.
    Scaleform::SInt64 LSeek(Scaleform::SInt64, int) override { return -1; }
    bool ChangeSize(int) override { return false; }
    int CopyFromStream(Scaleform::File*, int) override { return 0; }
    bool Close() override { return true; }

private:
    std::string m_sBytes;
    size_t m_uPos = 0;
};

// Serves one text as every file.
class CMemoryOpener : public Scaleform::GFx::FileOpener
{
public:
    explicit CMemoryOpener(std::string sBytes) : m_sBytes(std::move(sBytes)) {}
    // Each call makes a new file with its own copy of the bytes and its position at the start. The
    // caller takes over its reference.
    Scaleform::File* OpenFile(const char*, int, int) override { return new CMemoryFile(m_sBytes); }

private:
    std::string m_sBytes;
};

class CLinesLog : public Scaleform::Log
{
public:
    // Formats at once, since args are valid only during the call. A line longer than 2047
    // characters is cut there.
    void LogMessageVarg(Scaleform::LogMessageId, const char* szFormat, va_list args) override
    {
        char szText[2048];
        std::vsnprintf(szText, sizeof(szText), szFormat, args);
        m_Lines.emplace_back(szText);
    }
    bool Contains(const std::string& sText) const
    {
        for (const std::string& sLine : m_Lines)
            if (sLine.find(sText) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> m_Lines;
};

class CCommandList : public Scaleform::GFx::FSCommandHandler
{
public:
    // Joins both parts with a bar, so "quit" with "now" becomes "quit|now". szArgs must not be
    // null; a command without arguments has to come with an empty text.
    void Callback(Scaleform::GFx::Movie* pMovie, const char* szCommand, const char* szArgs) override
    {
        m_Commands.push_back(std::string(szCommand) + "|" + szArgs);
        m_pMovie = pMovie;
    }
    std::vector<std::string> m_Commands;
    Scaleform::GFx::Movie* m_pMovie = nullptr;
};

// A loader over one movie text.
struct SMovieLoader
{
    // Each helper starts with the reference from new, which is released once the loader holds its
    // own. m_pLog and m_pCommands are therefore plain pointers, valid as long as m_Loader keeps
    // them.
    explicit SMovieLoader(const std::string& sBytes)
    {
        m_pLog = new CLinesLog;
        m_Loader.SetLog(m_pLog);
        m_pLog->Release();
        CMemoryOpener* pOpener = new CMemoryOpener(sBytes);
        m_Loader.SetFileOpener(pOpener);
        pOpener->Release();
        m_pCommands = new CCommandList;
        m_Loader.SetFSCommandHandler(m_pCommands);
        m_pCommands->Release();
    }

    // The definition and a playing movie (either null when refused).
    bool Load()
    {
        m_spDef.Adopt(m_Loader.CreateMovie("Test.swf"));
        if (!m_spDef)
            return false;
        // The true makes the script run at once, so a failing script gives no movie. m_spDef stays
        // set then, which tells this case from a refused file.
        m_spMovie.Adopt(m_spDef->CreateInstance(Scaleform::GFx::MovieDef::MemoryParams(), true));
        return m_spMovie.GetPtr() != nullptr;
    }

    // A global of the movie as text ("" when not a string).
    std::string Global(const char* szPath)
    {
        // Needs a movie, so Load() must have succeeded.
        Scaleform::GFx::Value value;
        m_spMovie->GetVariable(&value, szPath);
        return value.IsString() ? value.GetString() : std::string();
    }

    // Members are destroyed from the last to the first: the movie goes before its definition, and
    // both before the loader with its log and handlers.
    Scaleform::GFx::Loader m_Loader;
    CLinesLog* m_pLog;
    CCommandList* m_pCommands;
    Scaleform::Ptr<Scaleform::GFx::MovieDef> m_spDef;
    Scaleform::Ptr<Scaleform::GFx::Movie> m_spMovie;
};

// A movie script with the header and a stage of 640 x 480.
inline std::string Movie(const std::string& sBody) { return "--!SkarrowMovie 1\n--!stage 640 480\n" + sBody; }
} // namespace GFxTest
