/*
 * Stores, reads and renames files in the store user's save folder. Plain names pass through
 * GetFullPath, which makes sure of the folder, before they reach the platform's file calls. Open
 * fills the handle, position and size that the stream classes then use, and a failure stays in
 * m_iError, so later reads, writes and seeks on that stream do nothing until it is reset.
 * WriteWhole ties the parts together: it writes and flushes a temporary stream, closes it and only
 * then renames it over the target, so that the old content survives a failed step.
 */
#include "OrvexEngine/Interface/Managers/SaveManager/NandFile.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Steam/SteamUser.h"
#include "Platform/Win32/Files.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
// The longest file name a save folder path may take, as the console storage allowed.
constexpr size_t MAX_NAND_PATH_LENGTH = 64;
// The folder of the save files when no store user is logged on.
// How many damaged copies of one file are kept beside it; the last name is reused beyond.
constexpr int MAX_SET_ASIDE_COPIES = 100;
// bytes, the largest file the 32-bit positions and sizes of a stream can describe.
constexpr int64_t MAX_NAND_FILE_BYTES = 0x7FFFFFFF;
// The name of the file a whole-file write goes to before it takes the file's place.
constexpr const char* TEMPORARY_SUFFIX = ".tmp";

// Guards s_sLastFolder, which GetSaveFolder compares and updates. The folder is created and logged
// under the same lock, so two threads cannot both announce one change.
std::mutex s_FolderMutex;
std::string s_sLastFolder; // the last folder made sure of, so each change is logged once

const char* NameOrEmpty(const char* szText) { return szText ? szText : ""; }
} // namespace

CNandFile::CNandFile() = default;

// The result of this close is dropped, so a writer that must know whether its bytes arrived has to
// call Close and test the error first.
CNandFile::~CNandFile()
{
    if (m_hFile != FILE_HANDLE_INVALID)
        FileClose(m_hFile);
}

std::string CNandFile::GetSaveFolderPath(bool* pbOnline)
{
    // The store user's 64-bit id in decimal, logged on or not (the store's offline mode keeps
    // the user's id, and so the user's saves); without a store user the id is 0.
    uint64_t ulUser = 0;
    bool bOnline = false;
    if (ISteamUser* pUser = SteamUser())
    {
        ulUser = pUser->GetSteamID().ConvertToUint64();
        bOnline = pUser->BLoggedOn() && ulUser != 0;
    }
    if (pbOnline)
        *pbOnline = bOnline;
    return GetSaveFolderRoot() + "/" + std::to_string(ulUser);
}

OrvexString CNandFile::GetSaveFolder()
{
    bool bOnline = false;
    const std::string sFolder = GetSaveFolderPath(&bOnline);

    std::lock_guard<std::mutex> lock(s_FolderMutex);
    // While the folder stays the same, creation and logging are skipped. When the user changes,
    // for example from id 0 to a real one, the path differs and the new folder is made.
    if (sFolder != s_sLastFolder)
    {
        if (!CreateFolderPath(sFolder))
        {
            ORVEX_REPORT("CNandFile::GetSaveFolder", "Can't create the save folder %s", sFolder.c_str());
            OrvexRunLog("save folder %s cannot be created: nothing can be saved or loaded", sFolder.c_str());
            // s_sLastFolder is left unchanged, so the next call tries again. The path is still
            // returned, and the caller learns of the trouble only from its own file call.
            return OrvexString(sFolder);
        }
        if (bOnline)
            OrvexRunLog("save folder %s", sFolder.c_str());
        else
            OrvexRunLog("save folder %s (no store user is logged on)", sFolder.c_str());
        s_sLastFolder = sFolder;
    }
    return OrvexString(sFolder);
}

// Goes through GetSaveFolder, so even a mere existence test creates the folder when the user has
// changed.
OrvexString CNandFile::GetFullPath(const char* szFileName)
{
    OrvexString sPath = GetSaveFolder();
    sPath += '/';
    sPath += szFileName;
    return sPath;
}

void CNandFile::VerifyFilePath(const char* szFileName)
{
    // A '/' and 63 more characters make 64 and are reported; 63 characters in all are not. Open
    // carries on after the report.
    if (szFileName && szFileName[0] == '/' && std::strlen(szFileName) >= MAX_NAND_PATH_LENGTH)
        ORVEX_REPORT("CNandFile::VerifyFilePath", "NAND path '%s' is invalid.\nThe maximum path length is 64 characters.\n",
                     szFileName);
}

bool CNandFile::FileExists(const char* szFileName)
{
    const FileHandle hFile = FileOpen(GetFullPath(szFileName).GetStdString(), FILE_ACCESS_READ);
    if (hFile == FILE_HANDLE_INVALID)
        return false;
    FileClose(hFile);
    return true;
}

bool CNandFile::CreateFile(const char* szFileName)
{
    // FILE_ACCESS_CREATE would accept an existing file and keep its bytes, so this test is what
    // makes an existing file a failure.
    if (FileExists(szFileName))
    {
        ORVEX_REPORT("CNandFile::CreateFileA", "NAND file already exists: %s !\n", NameOrEmpty(szFileName));
        return false;
    }
    const FileHandle hFile = FileOpen(GetFullPath(szFileName).GetStdString(), FILE_ACCESS_CREATE);
    if (hFile == FILE_HANDLE_INVALID)
    {
        ORVEX_REPORT("CNandFile::CreateFileA", "Can't create NAND file %s", NameOrEmpty(szFileName));
        return false;
    }
    FileClose(hFile);
    return true;
}

bool CNandFile::DeleteFile(const char* szFileName)
{
    if (!FileRemove(GetFullPath(szFileName).GetStdString()))
    {
        ORVEX_REPORT("CNandFile::DeleteFileA", "Can't delete NAND file: %s !\n", NameOrEmpty(szFileName));
        return false;
    }
    return true;
}

bool CNandFile::MoveFile(const char* szFileName, const char* szTargetFolder)
{
    const OrvexString sTargetFolder(szTargetFolder);
    if (sTargetFolder.IsEmpty() || sTargetFolder[0] != '/')
        ORVEX_REPORT("CNandFile::MoveFileA", "Absolute target directory path required !");
    const OrvexString sSource = GetFullPath(szFileName);
    // The file name part of the source: after its last '/', or the whole path without one.
    const std::string& sSourceText = sSource.GetStdString();
    // For "n/a.bin" the slash is at index 1 and the size is 7, so SubStr takes 5 characters from
    // index 2: "a.bin".
    const size_t uSlash = sSourceText.find_last_of('/');
    const OrvexString sBaseName =
        uSlash == std::string::npos ? sSource
                                    : sSource.SubStr(static_cast<int32_t>(uSlash + 1),
                                                     static_cast<int32_t>(sSourceText.size() - uSlash - 1));
    // The source lies in the save folder, but the target is taken as given. A '/' is added unless
    // one is there already, so "/x" and "/x/" both give "/x/a.bin".
    OrvexString sTarget = sTargetFolder;
    if (sTarget.IsEmpty() || sTarget[sTarget.GetLength() - 1] != '/')
        sTarget += '/';
    sTarget += sBaseName;
    if (!FileReplace(sSource.GetStdString(), sTarget.GetStdString()))
    {
        ORVEX_REPORT("CNandFile::MoveFileA", "Can't move NAND file: %s into %s!\n", NameOrEmpty(szFileName),
                     sTargetFolder.GetBuffer());
        return false;
    }
    return true;
}

bool CNandFile::ReplaceFile(const char* szFromName, const char* szToName)
{
    if (!FileReplace(GetFullPath(szFromName).GetStdString(), GetFullPath(szToName).GetStdString()))
    {
        ORVEX_REPORT("CNandFile::ReplaceFile", "Can't put NAND file %s in place of %s", NameOrEmpty(szFromName),
                     NameOrEmpty(szToName));
        return false;
    }
    return true;
}

OrvexString CNandFile::SetAside(const char* szFileName)
{
    const OrvexString sName(szFileName);
    OrvexString sAside;
    // For the name "save" this tries "save.bad", "save.bad1" and so on up to "save.bad99" and
    // stops at the first free one. With all 100 taken the loop ends holding "save.bad99", and the
    // rename below replaces that copy.
    for (int i = 0; i < MAX_SET_ASIDE_COPIES; ++i)
    {
        sAside = sName;
        sAside += ".bad";
        if (i > 0)
            sAside += std::to_string(i).c_str();
        if (IsAbsent(sAside.GetBuffer()))
            break;
    }
    if (!FileReplace(GetFullPath(szFileName).GetStdString(), GetFullPath(sAside.GetBuffer()).GetStdString()))
    {
        ORVEX_REPORT("CNandFile::SetAside", "Can't set the damaged NAND file %s aside", sName.GetBuffer());
        return OrvexString();
    }
    return sAside;
}

bool CNandFile::IsAbsent(const char* szFileName)
{
    const std::string sPath = GetFullPath(szFileName).GetStdString();
    // The :: picks the platform's function. The member FileExists works by opening the file, so it
    // would call a file that cannot be opened missing.
    return !::FileExists(sPath) && !FolderExists(sPath);
}

bool CNandFile::WriteWhole(const char* szFileName, const uint8_t* pBytes, int32_t iCount)
{
    OrvexString sTemporary(szFileName);
    sTemporary += TEMPORARY_SUFFIX;
    // A temporary file left by a save that was cut off goes first: its bytes must not stay.
    if (!IsAbsent(sTemporary.GetBuffer()))
        DeleteFile(sTemporary.GetBuffer());

    bool bWritten = false;
    {
        CONandFileStream file(sTemporary.GetBuffer());
        // Opening with OM_WRITE keeps old bytes, and a write never shortens a file: 64 new bytes
        // over a 96-byte leftover would still give 96 bytes, with a stale tail that the rename
        // would put in place. A temporary file that is not empty therefore ends the attempt.
        if (file.IsOpened() && file.GetFileSize() != 0)
            ORVEX_REPORT("CNandFile::WriteWhole", "NAND file %s could not be emptied", sTemporary.GetBuffer());
        else if (file.IsOpened())
        {
            file.Write(pBytes, iCount);
            file.Flush();
            bWritten = !file.HasError();
            file.Close();
            // Close can fail after a good write and flush and then sets error 4, so the error is
            // tested again before the rename.
            bWritten = bWritten && !file.HasError();
        }
    }
    // The inner block has ended, so the stream is destroyed and its handle released before the
    // temporary file is renamed or removed.
    if (bWritten && ReplaceFile(sTemporary.GetBuffer(), szFileName))
        return true;
    ORVEX_REPORT("CNandFile::WriteWhole", "NAND file %s was not written; the previous one is kept", NameOrEmpty(szFileName));
    if (!IsAbsent(sTemporary.GetBuffer()))
        FileRemove(GetFullPath(sTemporary.GetBuffer()).GetStdString());
    return false;
}

bool CNandFile::Open(const char* szFileName, EFileOpenMode eMode)
{
    VerifyFilePath(szFileName);
    if (m_hFile != FILE_HANDLE_INVALID)
        CloseHandle("CNandFile::Open");
    m_sName = szFileName;
    m_eMode = eMode;
    m_bOpened = false;
    m_iPosition = 0;
    m_iSize = 0;
    const std::string sPath = GetFullPath(szFileName).GetStdString();

    FileHandle hFile = FILE_HANDLE_INVALID;
    switch (eMode)
    {
    case OM_READ:
        // A missing file is not reported in read mode, unlike a failed creation below: the caller
        // sees error 1 and decides what it means.
        hFile = FileOpen(sPath, FILE_ACCESS_READ);
        break;
    case OM_WRITE:
    case OM_READ_WRITE:
        hFile = FileOpen(sPath, FILE_ACCESS_CREATE);
        if (hFile == FILE_HANDLE_INVALID)
            ORVEX_REPORT("CNandFile::Open", "Can't create NAND file %s", m_sName.GetBuffer());
        break;
    default:
        ORVEX_REPORT("CNandFile::Open", "Unknown NAND access type !");
        break;
    }
    if (hFile == FILE_HANDLE_INVALID)
    {
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return false;
    }
    const int64_t iSize = FileGetSize(hFile);
    // The handle is still local here, so it is closed directly and m_hFile stays invalid, which
    // keeps the object closed after a failed open.
    if (iSize < 0 || iSize > MAX_NAND_FILE_BYTES)
    {
        ORVEX_REPORT("CNandFile::Open", "NAND file %s is too large to open", m_sName.GetBuffer());
        FileClose(hFile);
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return false;
    }
    m_hFile = hFile;
    m_bOpened = true;
    m_iPosition = 0;
    m_iSize = static_cast<int32_t>(iSize);
    return true;
}

int32_t CNandFile::GetCurrentFileSize()
{
    // Asks the platform about the open handle, whereas GetFileSize answers from the stored
    // m_iSize. Without an open file, -1 takes the same report path as a failed query.
    const int64_t iSize = m_hFile == FILE_HANDLE_INVALID ? -1 : FileGetSize(m_hFile);
    if (iSize < 0 || iSize > MAX_NAND_FILE_BYTES)
    {
        ORVEX_REPORT("CNandFile::GetCurrentFileSize", "Can't get NAND file size %s", m_sName.GetBuffer());
        return 0;
    }
    return static_cast<int32_t>(iSize);
}

int32_t CNandFile::GetCurrentFilePosition()
{
    const int64_t iPosition = m_hFile == FILE_HANDLE_INVALID ? -1 : FileTell(m_hFile);
    if (iPosition < 0 || iPosition > MAX_NAND_FILE_BYTES)
    {
        ORVEX_REPORT("CNandFile::GetCurrentFilePosition", "Can't get NAND file size %s", m_sName.GetBuffer());
        return 0;
    }
    return static_cast<int32_t>(iPosition);
}

bool CNandFile::CloseHandle(const char* szMethod)
{
    const bool bClosed = FileClose(m_hFile);
    // The handle is released even when the close complained: it must never be closed twice.
    m_hFile = FILE_HANDLE_INVALID;
    m_bOpened = false;
    if (!bClosed)
    {
        ORVEX_REPORT(szMethod, "Can't close NAND file %s", m_sName.GetBuffer());
        m_iError = STREAM_ERROR_WRITE;
    }
    return bClosed;
}

void CNandFileStream::Close()
{
    if (HasError())
    {
        // The file is still released: an error leaves nothing to write.
        if (m_hFile != FILE_HANDLE_INVALID)
            CloseHandle("CNandFileStream::Close");
        return;
    }
    if (!IsUsable("CNandFileStream::Close"))
        return;
    CloseHandle("CNandFileStream::Close");
}

int32_t CNandFileStream::GetPostion()
{
    if (!IsUsable("CNandFileStream::GetPostion"))
        return 0;
    return m_iPosition;
}

void CNandFileStream::SeekTo(int64_t iPosition, bool bFromEnd)
{
    if (!IsUsable("CNandFileStream::Seek"))
    {
        // An error that is already set is kept, so the first cause stays visible; a stream that is
        // merely closed gets error 1.
        if (!HasError())
            m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    // iPosition is not used when seeking from the end. The 64-bit result is checked before it is
    // narrowed, so a failed seek leaves m_iPosition at its former value.
    const int64_t iNew = bFromEnd ? FileSeekEnd(m_hFile) : FileSeek(m_hFile, iPosition);
    if (iNew < 0 || iNew > MAX_NAND_FILE_BYTES)
    {
        ORVEX_REPORT("CNandFileStream::Seek", "Can't seek NAND file %s", m_sName.GetBuffer());
        m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return;
    }
    m_iPosition = static_cast<int32_t>(iNew);
}

void CNandFileStream::Seek(int32_t iPosition) { SeekTo(iPosition, false); }

void CNandFileStream::SeekBegin() { SeekTo(0, false); }

void CNandFileStream::SeekEnd() { SeekTo(0, true); }

bool CNandFileStream::IsEof()
{
    if (!IsUsable("CNandFileStream::IsEof"))
        return false;
    return m_iPosition >= m_iSize;
}

void CNandFileStream::Flush()
{
    if (!IsUsable("CNandFileStream::Flush"))
    {
        if (!HasError())
            m_iError = STREAM_ERROR_WRITE;
        return;
    }
    if (!FileFlushToDisk(m_hFile))
    {
        ORVEX_REPORT("CNandFileStream::Flush", "Can't flush NAND file %s", m_sName.GetBuffer());
        m_iError = STREAM_ERROR_WRITE;
    }
}

int32_t CNandFileStream::GetFileSize()
{
    if (HasError() || !m_bOpened)
        return 0;
    return m_iSize;
}

CINandFileStream::CINandFileStream(const char* szFileName) { Open(szFileName, OM_READ); }

CIStream& CINandFileStream::Read(void* pBuffer, int32_t iCount)
{
    if (!IsUsable("CINandFileStream::Read"))
    {
        if (!HasError())
            m_iError = STREAM_ERROR_OPEN_OR_SHORT;
        return *this;
    }
    // Tested before the cast below, where -1 would become the largest size_t.
    if (iCount < 0)
    {
        ORVEX_REPORT("CINandFileStream::Read", "Negative byte count %d for NAND file %s", iCount, m_sName.GetBuffer());
        m_iError = STREAM_ERROR_READ;
        return *this;
    }
    const int64_t iRead = FileRead(m_hFile, pBuffer, static_cast<size_t>(iCount));
    if (iRead < 0)
    {
        ORVEX_REPORT("CINandFileStream::Read", "Can't read from NAND file %s", m_sName.GetBuffer());
        m_iError = STREAM_ERROR_READ;
        return *this;
    }
    // A 16-byte read from the start of a 10-byte file delivers 10 bytes, sets error 2 and leaves
    // the position at 10. The error sticks, so the next read does nothing until ResetError.
    if (iRead < iCount)
        m_iError = STREAM_ERROR_END_OF_FILE;
    const int64_t iPosition = FileTell(m_hFile);
    if (iPosition >= 0 && iPosition <= MAX_NAND_FILE_BYTES)
        m_iPosition = static_cast<int32_t>(iPosition);
    return *this;
}

CONandFileStream::CONandFileStream(const char* szFileName) { Open(szFileName, OM_WRITE); }

COStream& CONandFileStream::Write(const void* pBuffer, int32_t iCount)
{
    if (HasError())
        return *this;
    // The tests run left to right, so FileWrite is reached only with a usable stream and a count
    // that fits. The sum is 64-bit: position 0x7FFFFFFF plus 1 gives 0x80000000, which is refused
    // instead of wrapping.
    if (!IsUsable("CONandFileStream::Write") || iCount < 0 ||
        static_cast<int64_t>(m_iPosition) + iCount > MAX_NAND_FILE_BYTES ||
        !FileWrite(m_hFile, pBuffer, static_cast<size_t>(iCount)))
    {
        ORVEX_REPORT("CONandFileStream::Write", "Can't write to NAND file %s", m_sName.GetBuffer());
        m_iError = STREAM_ERROR_WRITE;
        return *this;
    }
    const int64_t iPosition = FileTell(m_hFile);
    const int64_t iSize = FileGetSize(m_hFile);
    if (iPosition >= 0 && iSize >= 0 && iSize <= MAX_NAND_FILE_BYTES)
    {
        m_iPosition = static_cast<int32_t>(iPosition);
        m_iSize = static_cast<int32_t>(iSize);
    }
    return *this;
}

// The most derived class sets up virtual bases, here with their default constructors. The reading
// and writing constructors that take a name are therefore not run, and the file is opened once, by
// this call.
CIONandFileStream::CIONandFileStream(const char* szFileName) { Open(szFileName, OM_READ_WRITE); }
