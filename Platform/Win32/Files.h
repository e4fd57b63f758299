// Files and folders as the C runtime and the Windows file calls give them: the working folder,
// the root of the per-user save folders, folder creation, binary files opened by path, flushing
// a file to the disk, and replacing one file by another in one step (the rename that makes a
// save atomic). Paths use '/'. Any thread; a file handle is used by one thread at a time.
//
// FilesTestAccess.h can make chosen calls fail or run a hook first, so that callers' error paths
// (a full disk, a save cut off before its rename) can be tested; the program never uses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An open file; FILE_HANDLE_INVALID when an open failed.
using FileHandle = int;
constexpr FileHandle FILE_HANDLE_INVALID = -1;

enum EFileAccess
{
    FILE_ACCESS_READ,       // reading; the file must exist
    FILE_ACCESS_READ_WRITE, // reading and writing; the file must exist, its bytes are kept
    FILE_ACCESS_CREATE,     // reading and writing; made empty when missing, its bytes kept when not
};

// The process's working folder, without a trailing '/' (except the root itself); empty when
// it cannot be read.
std::string GetWorkingFolder();
// The root of the per-user save folders: "<working folder>/Nand/steam". Not created here.
std::string GetSaveFolderRoot();

// Creates one folder; true when it exists afterwards. The parent must exist.
bool CreateFolder(const std::string& sPath);
// Creates every missing folder of the path; true when the whole path exists afterwards.
bool CreateFolderPath(const std::string& sPath);
// True when the path names a regular file (or a link to one).
bool FileExists(const std::string& sPath);
// True when the path names a folder.
bool FolderExists(const std::string& sPath);

FileHandle FileOpen(const std::string& sPath, EFileAccess eAccess);
// Reads up to uCount bytes; the bytes read (fewer at the end of the file), or -1 on an error.
int64_t FileRead(FileHandle hFile, void* pBuffer, size_t uCount);
// Writes all uCount bytes; false when any did not reach the file.
bool FileWrite(FileHandle hFile, const void* pBuffer, size_t uCount);
// Moves to an absolute position; the new position, or -1.
int64_t FileSeek(FileHandle hFile, int64_t iPosition);
// Moves to the end; the new position (the size), or -1.
int64_t FileSeekEnd(FileHandle hFile);
// The current position, or -1.
int64_t FileTell(FileHandle hFile);
// The size in bytes, or -1.
int64_t FileGetSize(FileHandle hFile);
// Makes the written bytes durable on the disk; false when the disk refused them.
bool FileFlushToDisk(FileHandle hFile);
bool FileClose(FileHandle hFile);
// Removes a file; false when it could not be removed (a missing file included).
bool FileRemove(const std::string& sPath);
// Renames sFrom to sTo in one step, replacing sTo when it exists, and makes the rename durable.
// Both paths must be in the same folder (or at least on the same disk).
bool FileReplace(const std::string& sFrom, const std::string& sTo);
