/*
 * Keeps a loader's states in counted slots and turns a file name into a movie definition.
 * CreateMovie takes the opener from its slot, reads the file through it in chunks, closes it and
 * passes the bytes to MovieFile::Parse; a missing opener, a failed open or a refused parse gives
 * null. The log is held apart from the slots, so GetLog does not look at State_Log.
 */
#include "Platform/GFx/GFxLoader.h"

#include "Platform/GFx/GFxMovie.h"
#include "Platform/GFx/GFxMovieFile.h"

#include <vector>

namespace Scaleform
{
void Log::LogMessage(LogMessageId eMessageId, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    LogMessageVarg(eMessageId, szFormat, args);
    va_end(args);
}

namespace GFx
{
File* FileOpener::OpenFile(const char*, int, int) { return nullptr; }

SInt64 FileOpener::GetFileModifyTime(const char*) { return 0; }

// A file that exists but is not valid is logged and still returned, so the caller must check
// IsValid as well as null and owns the reference either way.
File* FileOpener::OpenFileEx(const char* szUrl, Log* pLog, int iFlags, int iMode)
{
    File* pFile = OpenFile(szUrl, iFlags, iMode);
    if ((!pFile || !pFile->IsValid()) && pLog)
        pLog->LogMessage(Log_Error, "Loader: could not open '%s'", szUrl ? szUrl : "");
    return pFile;
}

// Each call makes a new reader, not a shared one; the creation reference is the caller's.
JPEG::FileReader* JPEG::FileReader::GetInstance() { return new FileReader; }
PNG::FileReader* PNG::FileReader::GetInstance() { return new FileReader; }
TGA::FileReader* TGA::FileReader::GetInstance() { return new FileReader; }
DDS::FileReader* DDS::FileReader::GetInstance() { return new FileReader; }

void ImageFileHandlerRegistry::AddHandler(ImageFileReader* pReader)
{
    if (pReader)
        m_Readers.emplace_back(pReader);
}

std::vector<std::string> ImageFileHandlerRegistry::GetFormats() const
{
    std::vector<std::string> formats;
    for (const Ptr<ImageFileReader>& spReader : m_Readers)
        formats.push_back(spReader->GetFormat());
    return formats;
}

StateBag::~StateBag() = default;

// Slots are indexed by type number, 0 to 39, so State_AS3Support (34) fits and a number outside is
// ignored. The state's own type is not compared with eType: the caller must match them, since
// CreateMovie casts what it finds in the opener's slot.
void StateBag::SetState(StateType eType, State* pState)
{
    const int iSlot = static_cast<int>(eType);
    if (iSlot < 0 || iSlot >= STATE_SLOTS)
        return;
    m_aStates[iSlot] = pState;
}

State* StateBag::GetState(StateType eType) const
{
    const int iSlot = static_cast<int>(eType);
    return iSlot >= 0 && iSlot < STATE_SLOTS ? m_aStates[iSlot].GetPtr() : nullptr;
}

State* StateBag::GetStateAddRef(StateType eType) const
{
    State* pState = GetState(eType);
    if (pState)
        pState->AddRef();
    return pState;
}

Loader::Loader()
{
    // SetState takes a reference of its own, so the creation reference is released and the slot is
    // left as owner.
    ZlibSupport* pZlib = new ZlibSupport;
    SetState(State_ZlibSupport, pZlib);
    pZlib->Release();
    FileOpener* pOpener = new FileOpener;
    SetState(State_FileOpener, pOpener);
    pOpener->Release();
}

Loader::~Loader() = default;

MovieDef* Loader::CreateMovie(const char* szFileName, unsigned, UPInt)
{
    const char* szName = szFileName ? szFileName : "";
    Log* pLog = GetLog();
    FileOpener* pOpener = static_cast<FileOpener*>(GetState(State_FileOpener));
    if (!pOpener)
    {
        if (pLog)
            pLog->LogMessage(Log_Error, "Loader: no file opener to open '%s'", szName);
        return nullptr;
    }
    Ptr<File> spFile;
    spFile.Adopt(pOpener->OpenFileEx(szName, pLog));
    if (!spFile || !spFile->IsValid())
        return nullptr;
    // One byte more than the largest movie tells a larger file apart.
    std::vector<unsigned char> bytes;
    const size_t uCap = MovieFile::MAX_FILE_SIZE + 1;
    unsigned char aChunk[16384];
    while (bytes.size() < uCap)
    {
        const size_t uWant = std::min(sizeof(aChunk), uCap - bytes.size());
        const int iRead = spFile->Read(aChunk, static_cast<int>(uWant));
        if (iRead <= 0)
            break;
        // Clamped to what was asked for, so a Read that reports more cannot make the copy run past
        // aChunk.
        bytes.insert(bytes.end(), aChunk, aChunk + std::min(static_cast<size_t>(iRead), uWant));
    }
    spFile->Close();
    MovieFileDesc desc;
    std::string sError;
    if (!MovieFile::Parse(szName, bytes.data(), bytes.size(), desc, sError))
    {
        if (pLog)
            pLog->LogMessage(Log_Error, "Loader: '%s' is refused: %s", szName, sError.c_str());
        return nullptr;
    }
    return new MovieDef(desc, this);
}
} // namespace GFx
} // namespace Scaleform
