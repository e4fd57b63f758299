/*
 * Wraps the POSIX file calls so that callers get a result value for each failure. The calls that
 * tests can make fail first ask one shared, atomically read seam pointer, and a refused call
 * returns before it reaches the disk, except a close, which still happens. A save that must
 * survive a power cut needs the order FileWrite, FileFlushToDisk, FileClose, FileReplace, because
 * FileReplace syncs the folder entry and not the bytes of the file.
 */
#include "Platform/Win32/Files.h"
#include "Platform/Win32/FileCallSeam.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Null in the program (FileCallSeam.h).
std::atomic<IFileCallSeam*> g_pFilesCallSeam{nullptr};

bool FilesShouldFail(EFileCall eCall, const std::string& sPath)
{
    // The acquire load pairs with the release store in SetFileCallSeam, so a thread that sees the
    // pointer also sees the object behind it fully built.
    IFileCallSeam* pSeam = g_pFilesCallSeam.load(std::memory_order_acquire);
    return pSeam && pSeam->ShouldFail(eCall, sPath);
}

bool FilesShouldFailOnFile(EFileCall eCall, FileHandle hFile)
{
    IFileCallSeam* pSeam = g_pFilesCallSeam.load(std::memory_order_acquire);
    return pSeam && pSeam->ShouldFailOnFile(eCall, hFile);
}

// Cuts at the last slash: "save/a.bin" gives "save", "/a.bin" gives "/", and a bare "a.bin" gives
// "." so that the result can always be opened as a folder path.
std::string FilesParentFolder(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash == std::string::npos)
        return ".";
    if (uSlash == 0)
        return "/";
    return sPath.substr(0, uSlash);
}

bool FilesSyncFolder(const std::string& sFolder)
{
    // A rename lives in the folder's own data, so the folder itself is opened and synced.
    // O_DIRECTORY makes the open fail on anything else.
    const int iFolder = ::open(sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return false;
    const bool bSynced = ::fsync(iFolder) == 0;
    ::close(iFolder);
    return bSynced;
}
} // namespace

void SetFileCallSeam(IFileCallSeam* pSeam) { g_pFilesCallSeam.store(pSeam, std::memory_order_release); }

std::string GetWorkingFolder()
{
    std::vector<char> buffer(4096);
    // getcwd fails when the path and its ending zero do not fit in the 4096 bytes, and the caller
    // then gets an empty string.
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::string();
    std::string sFolder(buffer.data());
    // Stopping at one character keeps the root "/" from becoming empty.
    while (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
    return sFolder;
}

std::string GetSaveFolderRoot()
{
    std::string sRoot = GetWorkingFolder();
    // The root folder already ends in a slash: "/" gives "/Nand/steam", while "/game" needs one
    // added to give "/game/Nand/steam".
    if (sRoot.empty() || sRoot.back() != '/')
        sRoot += '/';
    return sRoot + "Nand/steam";
}

bool FolderExists(const std::string& sPath)
{
    struct stat info;
    // stat follows links, so a link to a folder counts as a folder.
    return ::stat(sPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& sPath)
{
    struct stat info;
    return ::stat(sPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CreateFolder(const std::string& sPath)
{
    if (FilesShouldFail(FILE_CALL_CREATE_FOLDER, sPath))
        return false;
    if (::mkdir(sPath.c_str(), 0777) == 0)
        return true;
    // Another thread or process may have made the folder first, which counts as success. A regular
    // file of that name also gives EEXIST, hence the second test.
    return errno == EEXIST && FolderExists(sPath);
}

bool CreateFolderPath(const std::string& sPath)
{
    if (sPath.empty())
        return false;
    if (FolderExists(sPath))
        return true;
    // Starting after a leading slash avoids an empty first part. "/a/b" is then tried as "/a" and
    // "/a/b", parents before children as mkdir requires.
    size_t uStart = sPath.front() == '/' ? 1 : 0;
    while (true)
    {
        const size_t uSlash = sPath.find('/', uStart);
        // At the last part uSlash is npos, and substr then takes the whole path. A doubled or
        // trailing slash only repeats a folder that exists by then.
        const std::string sPart = sPath.substr(0, uSlash);
        if (!sPart.empty() && !FolderExists(sPart) && !CreateFolder(sPart))
            return false;
        if (uSlash == std::string::npos)
            return true;
        uStart = uSlash + 1;
    }
}

FileHandle FileOpen(const std::string& sPath, EFileAccess eAccess)
{
    if (FilesShouldFail(FILE_CALL_OPEN, sPath))
        return FILE_HANDLE_INVALID;
    int iFlags = O_CLOEXEC;
    switch (eAccess)
    {
    case FILE_ACCESS_READ:
        iFlags |= O_RDONLY;
        break;
    case FILE_ACCESS_READ_WRITE:
        iFlags |= O_RDWR;
        break;
    case FILE_ACCESS_CREATE:
        iFlags |= O_RDWR | O_CREAT;
        break;
    }
    const int iFile = ::open(sPath.c_str(), iFlags, 0666);
    if (iFile < 0)
        return FILE_HANDLE_INVALID;
    struct stat info;
    // The check is made on the open descriptor, not on the path, so it holds for the very object
    // opened even if the path is changed meanwhile.
    if (::fstat(iFile, &info) != 0 || !S_ISREG(info.st_mode))
    {
        // A folder or a device is not a file of ours.
        ::close(iFile);
        return FILE_HANDLE_INVALID;
    }
    // Reported only after the check above, so the seam learns just those handles that the caller
    // receives.
    if (IFileCallSeam* pSeam = g_pFilesCallSeam.load(std::memory_order_acquire))
        pSeam->OnOpened(iFile, sPath);
    return iFile;
}

int64_t FileRead(FileHandle hFile, void* pBuffer, size_t uCount)
{
    if (FilesShouldFailOnFile(FILE_CALL_READ, hFile))
        return -1;
    // One read may return less than asked, so the loop goes on until the count is met or the file
    // ends. An error after some bytes still gives -1, with the file position already moved.
    size_t uDone = 0;
    while (uDone < uCount)
    {
        const ssize_t iRead = ::read(hFile, static_cast<char*>(pBuffer) + uDone, uCount - uDone);
        if (iRead < 0)
        {
            // A signal interrupted the call before any byte moved, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (iRead == 0)
            break;
        uDone += static_cast<size_t>(iRead);
    }
    return static_cast<int64_t>(uDone);
}

bool FileWrite(FileHandle hFile, const void* pBuffer, size_t uCount)
{
    if (FilesShouldFailOnFile(FILE_CALL_WRITE, hFile))
        return false;
    // A write may take only part: of 10 bytes it may accept 6, and the next turn sends 4 from
    // offset 6. After a false return the file may hold some of the new bytes.
    size_t uDone = 0;
    while (uDone < uCount)
    {
        const ssize_t iWritten = ::write(hFile, static_cast<const char*>(pBuffer) + uDone, uCount - uDone);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        uDone += static_cast<size_t>(iWritten);
    }
    return true;
}

int64_t FileSeek(FileHandle hFile, int64_t iPosition)
{
    if (iPosition < 0)
        return -1;
    // A position past the end is accepted; the file grows only when something is written there.
    return static_cast<int64_t>(::lseek(hFile, static_cast<off_t>(iPosition), SEEK_SET));
}

int64_t FileSeekEnd(FileHandle hFile) { return static_cast<int64_t>(::lseek(hFile, 0, SEEK_END)); }

int64_t FileTell(FileHandle hFile) { return static_cast<int64_t>(::lseek(hFile, 0, SEEK_CUR)); }

int64_t FileGetSize(FileHandle hFile)
{
    // Unlike FileSeekEnd, this leaves the file position where it was.
    struct stat info;
    if (::fstat(hFile, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

bool FileFlushToDisk(FileHandle hFile)
{
    if (FilesShouldFailOnFile(FILE_CALL_FLUSH_TO_DISK, hFile))
        return false;
    return ::fsync(hFile) == 0;
}

bool FileClose(FileHandle hFile)
{
    // A failed close still releases the handle.
    const bool bFail = FilesShouldFailOnFile(FILE_CALL_CLOSE, hFile);
    // The seam is asked before this line because the system may give the same number to another
    // open as soon as it is released.
    const bool bClosed = ::close(hFile) == 0;
    return bClosed && !bFail;
}

bool FileRemove(const std::string& sPath)
{
    if (FilesShouldFail(FILE_CALL_REMOVE, sPath))
        return false;
    return ::unlink(sPath.c_str()) == 0;
}

bool FileReplace(const std::string& sFrom, const std::string& sTo)
{
    if (FilesShouldFail(FILE_CALL_REPLACE, sTo))
        return false;
    // rename swaps the name in one step, so a reader finds the old file or the new one, never a
    // partial one. It fails across file systems.
    if (::rename(sFrom.c_str(), sTo.c_str()) != 0)
        return false;
    // The new name must survive a power cut as well as the bytes under it.
    FilesSyncFolder(FilesParentFolder(sTo));
    return true;
}
