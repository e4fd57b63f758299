// The kit's loader: a bag of states (file opener, log, image handlers, fscommand handler,
// font provider, zlib and ActionScript support) and CreateMovie, which reads a movie file
// through the file opener into a movie definition (GFxMovie.h).
//
// A movie here is a movie script of this kit's own format (GFxMovieFile.h), run in a Lua
// state of its own; a compiled Flash file is recognised by its signature and refused as
// unsupported. Every refusal is written to the loader's log.
#pragma once

#include "Platform/GFx/GFxFile.h"
#include "Platform/GFx/GFxLog.h"
#include "Platform/GFx/GFxSystem.h"

#include <string>
#include <vector>

namespace Scaleform
{
namespace GFx
{
class Movie;
class MovieDef;

// The kit's numbered state types.
enum StateType
{
    State_Log = 3,
    State_FSCommandHandler = 5,
    State_FileOpener = 8,
    State_ImageFileHandlerRegistry = 11,
    State_FontProvider = 17,
    State_ZlibSupport = 25,
    State_AS2Support = 33,
    State_AS3Support = 34
};

class State : public RefCountBase
{
public:
    explicit State(StateType eType) : m_eType(eType) {}
    StateType GetStateType() const { return m_eType; }

private:
    StateType m_eType;
};

// Opens the files a loader reads. The default opener of a new loader opens nothing (the
// program installs its own).
class FileOpener : public State
{
public:
    FileOpener() : State(State_FileOpener) {}
    // A new file (creation reference to the caller), or null.
    virtual File* OpenFile(const char* szUrl, int iFlags = Open_Read | Open_Buffered, int iMode = 0);
    virtual SInt64 GetFileModifyTime(const char* szUrl);
    // OpenFile, with a line in the log when the file did not open.
    virtual File* OpenFileEx(const char* szUrl, Log* pLog, int iFlags = Open_Read | Open_Buffered, int iMode = 0);
};

// Receives a movie's fscommands (command and arguments as the movie gave them).
class FSCommandHandler : public State
{
public:
    FSCommandHandler() : State(State_FSCommandHandler) {}
    virtual void Callback(Movie* pMovie, const char* szCommand, const char* szArgs) = 0;
};

// An image reader the registry offers (by the format it reads).
class ImageFileReader : public RefCountBase
{
public:
    explicit ImageFileReader(const char* szFormat) : m_sFormat(szFormat) {}
    const std::string& GetFormat() const { return m_sFormat; }

private:
    std::string m_sFormat;
};

namespace JPEG
{
class FileReader : public ImageFileReader
{
public:
    FileReader() : ImageFileReader("JPEG") {}
    static FileReader* GetInstance();
};
} // namespace JPEG
namespace PNG
{
class FileReader : public ImageFileReader
{
public:
    FileReader() : ImageFileReader("PNG") {}
    static FileReader* GetInstance();
};
} // namespace PNG
namespace TGA
{
class FileReader : public ImageFileReader
{
public:
    FileReader() : ImageFileReader("TGA") {}
    static FileReader* GetInstance();
};
} // namespace TGA
namespace DDS
{
class FileReader : public ImageFileReader
{
public:
    FileReader() : ImageFileReader("DDS") {}
    static FileReader* GetInstance();
};
} // namespace DDS

class ImageFileHandlerRegistry : public State
{
public:
    ImageFileHandlerRegistry() : State(State_ImageFileHandlerRegistry) {}
    void AddHandler(ImageFileReader* pReader);
    // The formats in the order added.
    std::vector<std::string> GetFormats() const;

private:
    std::vector<Ptr<ImageFileReader>> m_Readers;
};

// The system font provider on a device context (the whole screen's here; nothing is drawn).
class FontProviderWin32 : public State
{
public:
    explicit FontProviderWin32(void* hDC) : State(State_FontProvider), m_hDC(hDC) {}
    void* GetDC() const { return m_hDC; }

private:
    void* m_hDC;
};

class ZlibSupport : public State
{
public:
    ZlibSupport() : State(State_ZlibSupport) {}
};
class AS2Support : public State
{
public:
    AS2Support() : State(State_AS2Support) {}
};
class AS3Support : public State
{
public:
    AS3Support() : State(State_AS3Support) {}
};

// A holder of states by type; each type holds at most one (a counted reference).
class StateBag
{
public:
    virtual ~StateBag();
    // Replaces the state of that type; null clears it.
    void SetState(StateType eType, State* pState);
    State* GetStateAddRef(StateType eType) const;
    State* GetState(StateType eType) const;

    void SetLog(Log* pLog) { m_spLog = pLog; }
    Log* GetLog() const { return m_spLog; }
    void SetFileOpener(FileOpener* pOpener) { SetState(State_FileOpener, pOpener); }
    void SetFSCommandHandler(FSCommandHandler* pHandler) { SetState(State_FSCommandHandler, pHandler); }
    void SetImageFileHandlerRegistry(ImageFileHandlerRegistry* pRegistry)
    {
        SetState(State_ImageFileHandlerRegistry, pRegistry);
    }
    void SetFontProvider(FontProviderWin32* pProvider) { SetState(State_FontProvider, pProvider); }

private:
    static constexpr int STATE_SLOTS = 40;
    Ptr<State> m_aStates[STATE_SLOTS];
    Ptr<Log> m_spLog;
};

// Load flags and memory arena of CreateMovie (none used by this kit).
enum LoadFlags
{
    LoadAll = 0
};

class Loader : public StateBag
{
public:
    // With zlib support and the default (empty) file opener.
    Loader();
    ~Loader() override;
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Reads the movie file; a new definition (creation reference to the caller) or null, with
    // the reason in the log.
    MovieDef* CreateMovie(const char* szFileName, unsigned uLoadFlags = LoadAll, UPInt uMemoryArena = 0);
};
} // namespace GFx
} // namespace Scaleform
