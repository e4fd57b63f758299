// Files of the save folder: one folder per player account, "<working folder>/Nand/steam/<user
// id>" named by the store user's 64-bit id in decimal, whether the user is logged on or not;
// "<working folder>/Nand/steam/0" without a store user. CNandFile resolves a plain file name in that folder, opens it in binary mode and keeps
// the open state, an error code, the position and the size; CNandFileStream puts the stream
// state on top of it and CINandFileStream, CONandFileStream and CIONandFileStream add reading,
// writing or both. Static operations test, create, delete, move and replace files in the
// folder. The save file is the user; one thread at a time (the profile storage thread).
//
// Errors are sticky as for every stream: 1 the open failed, 2 a read reached the end of the
// file, 4 a write, flush or close did not reach the disk, 5 a read failed; while one is set
// every operation does nothing until ResetError.
#pragma once

#include "OrvexEngine/Interface/Useful/IO/Stream.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>
#include <string>

class CNandFile
{
public:
    CNandFile();
    // Closes the file when it is open.
    virtual ~CNandFile();
    CNandFile(const CNandFile&) = delete;
    CNandFile& operator=(const CNandFile&) = delete;

    // Opens the named file of the save folder. OM_READ needs the file; OM_WRITE and
    // OM_READ_WRITE create it empty when it is missing and otherwise keep its bytes (writing
    // never shortens a file), positioned at the start. A failure sets error 1 and leaves the
    // file closed. True when the file is open.
    virtual bool Open(const char* szFileName, EFileOpenMode eMode);

    // bytes, the size of the open file; 0 with a report when it cannot be had.
    int32_t GetCurrentFileSize();
    // The read position of the open file; 0 with a report when it cannot be had.
    int32_t GetCurrentFilePosition();

    // The save folder of the store user (the folder "0" without one), created with all its
    // parents when missing; said in the run log whenever it changes.
    static OrvexString GetSaveFolder();
    // The same folder, not created; *pbOnline (when given) tells whether a store user is
    // logged on.
    static std::string GetSaveFolderPath(bool* pbOnline = nullptr);
    // The save folder, a '/' and the file name.
    static OrvexString GetFullPath(const char* szFileName);
    // Reports a name that begins with '/' and is 64 characters or longer; nothing else.
    static void VerifyFilePath(const char* szFileName);
    static bool FileExists(const char* szFileName);
    // Creates the file empty; reports when it exists already or cannot be made.
    static bool CreateFile(const char* szFileName);
    static bool DeleteFile(const char* szFileName);
    // Moves the file into an absolute target folder; reports a relative one and goes on.
    static bool MoveFile(const char* szFileName, const char* szTargetFolder);
    // Renames szFromName over szToName in one step (both in the save folder); the old file
    // under szToName stays whole until the new one takes its place.
    static bool ReplaceFile(const char* szFromName, const char* szToName);
    // Renames a damaged file next to itself ("<name>.bad", then "<name>.bad1" ... so that no
    // earlier copy is lost); the new name, or the empty text when it could not be renamed.
    static OrvexString SetAside(const char* szFileName);
    // True when nothing at all (no file, no folder) is at the name: a file that exists but
    // cannot be opened is not absent.
    static bool IsAbsent(const char* szFileName);
    // Writes the bytes as the whole new content of the file without ever leaving a partial
    // file under its name: a temporary file beside it ("<name>.tmp") is written, flushed to
    // the disk and then renamed over the old one. False (reported; the old file untouched, the
    // temporary file removed) when any step fails.
    static bool WriteWhole(const char* szFileName, const uint8_t* pBytes, int32_t iCount);

    // The storage's fixed figures on this platform: the name of its root and its size in
    // bytes (1 GiB).
    static const char* GetStorageRootName() { return "/home"; }
    static int32_t GetStorageSize() { return 1 << 30; }

protected:
    // Closes the handle, whatever the error state; false (reported, error 4) when the close
    // said the bytes may not have reached the disk.
    bool CloseHandle(const char* szMethod);

    OrvexString m_sName;        // the file name as given to Open (not the full path)
    bool m_bOpened = false;
    int32_t m_iError = STREAM_ERROR_NONE;
    EFileOpenMode m_eMode = OM_READ;
    int32_t m_iPosition = 0;    // refreshed after each open, read, write and seek
    int32_t m_iSize = 0;        // bytes, refreshed after each open and write
    int m_hFile = -1;           // the open file
};

// The stream state over a save-folder file.
class CNandFileStream : public CNandFile, public virtual CStream
{
public:
    bool HasError() const override { return m_iError != STREAM_ERROR_NONE; }
    int32_t GetError() const override { return m_iError; }
    void ResetError() override { m_iError = STREAM_ERROR_NONE; }
    bool IsOpened() const override { return m_bOpened; }
    void Close() override;
    int32_t GetPostion() override;
    void Seek(int32_t iPosition) override;
    void SeekBegin() override;
    void SeekEnd() override;
    bool IsEof() override;
    // Makes the written bytes durable on the disk; a failure sets error 4.
    void Flush() override;
    // bytes, the size field; 0 while an error is set or the file is closed.
    virtual int32_t GetFileSize();

protected:
    void SeekTo(int64_t iPosition, bool bFromEnd);
};

class CINandFileStream : public virtual CNandFileStream, public virtual CIStream
{
public:
    // Opens the file with OM_READ.
    explicit CINandFileStream(const char* szFileName);
    CINandFileStream() = default;
    // Reads iCount bytes; at the end of the file the bytes before it arrive and error 2 is set.
    CIStream& Read(void* pBuffer, int32_t iCount) override;
};

class CONandFileStream : public virtual CNandFileStream, public virtual COStream
{
public:
    // Opens the file with OM_WRITE.
    explicit CONandFileStream(const char* szFileName);
    CONandFileStream() = default;
    // Writes iCount bytes at the position; a failure sets error 4 and keeps position and size.
    COStream& Write(const void* pBuffer, int32_t iCount) override;
};

class CIONandFileStream : public virtual CINandFileStream, public virtual CONandFileStream, public virtual CIOStream
{
public:
    // Opens the file with OM_READ_WRITE.
    explicit CIONandFileStream(const char* szFileName);
};
