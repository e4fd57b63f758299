// The one point where the file calls (Files.h) let tests in. The program never sets it: each
// call it could fail then costs one atomic load. The test-only library PlatformWin32TestAccess
// (FilesTestAccess.h) sets it when it is linked in, before main.
#pragma once

#include "Platform/Win32/Files.h"

#include <string>

enum EFileCall
{
    FILE_CALL_OPEN,
    FILE_CALL_READ,
    FILE_CALL_WRITE,
    FILE_CALL_FLUSH_TO_DISK,
    FILE_CALL_CLOSE,
    FILE_CALL_REMOVE,
    FILE_CALL_REPLACE,
    FILE_CALL_CREATE_FOLDER,
    FILE_CALL_COUNT
};

class IFileCallSeam
{
public:
    virtual ~IFileCallSeam() = default;
    // A call on a path (open, remove, replace: the target, folder creation) is about to be
    // made: true when it is to fail without touching the disk.
    virtual bool ShouldFail(EFileCall eCall, const std::string& sPath) = 0;
    // The same for a call on an open file (read, write, flush, close); a close also forgets it.
    virtual bool ShouldFailOnFile(EFileCall eCall, FileHandle hFile) = 0;
    // A file was opened with this path.
    virtual void OnOpened(FileHandle hFile, const std::string& sPath) = 0;
};

// Sets the seam (not owned; it must outlive every file call), or clears it with null.
void SetFileCallSeam(IFileCallSeam* pSeam);
