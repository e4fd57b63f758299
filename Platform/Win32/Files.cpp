#include "Platform/Win32/Files.h"
#include "Platform/Win32/FilesTestAccess.h"

#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct SFault
{
    std::string m_sPathPart;
    int m_iCount = 0;
};

struct SHook
{
    std::string m_sPathPart;
    std::function<void(const std::string&)> m_Hook;
};

struct SFilesState
{
    std::mutex m_Mutex;
    std::vector<SFault> m_Faults[FILE_CALL_COUNT];
    SHook m_Hooks[FILE_CALL_COUNT];
    int m_iCalls[FILE_CALL_COUNT] = {};
    std::map<FileHandle, std::string> m_OpenPaths; // for faults and hooks on handle calls
};

SFilesState& State()
{
    static SFilesState* s_pState = new SFilesState();
    return *s_pState;
}

bool Matches(const std::string& sPath, const std::string& sPathPart)
{
    return sPathPart.empty() || sPath.find(sPathPart) != std::string::npos;
}

// Counts the call, runs its hook and tells whether a planned fault makes it fail.
bool ShouldFail(EFileCall eCall, const std::string& sPath)
{
    SFilesState& state = State();
    std::function<void(const std::string&)> hook;
    bool bFail = false;
    {
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        ++state.m_iCalls[eCall];
        if (state.m_Hooks[eCall].m_Hook && Matches(sPath, state.m_Hooks[eCall].m_sPathPart))
            hook = state.m_Hooks[eCall].m_Hook;
        for (SFault& fault : state.m_Faults[eCall])
            if (fault.m_iCount > 0 && Matches(sPath, fault.m_sPathPart))
            {
                --fault.m_iCount;
                bFail = true;
                break;
            }
    }
    if (hook)
        hook(sPath);
    return bFail;
}

std::string PathOf(FileHandle hFile)
{
    SFilesState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    const auto it = state.m_OpenPaths.find(hFile);
    return it == state.m_OpenPaths.end() ? std::string() : it->second;
}

std::string ParentFolder(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of('/');
    if (uSlash == std::string::npos)
        return ".";
    if (uSlash == 0)
        return "/";
    return sPath.substr(0, uSlash);
}

bool SyncFolder(const std::string& sFolder)
{
    const int iFolder = ::open(sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFolder < 0)
        return false;
    const bool bSynced = ::fsync(iFolder) == 0;
    ::close(iFolder);
    return bSynced;
}
} // namespace

std::string GetWorkingFolder()
{
    std::vector<char> buffer(4096);
    if (!::getcwd(buffer.data(), buffer.size()))
        return std::string();
    std::string sFolder(buffer.data());
    while (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
    return sFolder;
}

std::string GetSaveFolderRoot()
{
    std::string sRoot = GetWorkingFolder();
    if (sRoot.empty() || sRoot.back() != '/')
        sRoot += '/';
    return sRoot + "Nand/steam";
}

bool FolderExists(const std::string& sPath)
{
    struct stat info;
    return ::stat(sPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& sPath)
{
    struct stat info;
    return ::stat(sPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CreateFolder(const std::string& sPath)
{
    if (ShouldFail(FILE_CALL_CREATE_FOLDER, sPath))
        return false;
    if (::mkdir(sPath.c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && FolderExists(sPath);
}

bool CreateFolderPath(const std::string& sPath)
{
    if (sPath.empty())
        return false;
    if (FolderExists(sPath))
        return true;
    size_t uStart = sPath.front() == '/' ? 1 : 0;
    while (true)
    {
        const size_t uSlash = sPath.find('/', uStart);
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
    if (ShouldFail(FILE_CALL_OPEN, sPath))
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
    if (::fstat(iFile, &info) != 0 || !S_ISREG(info.st_mode))
    {
        // A folder or a device is not a file of ours.
        ::close(iFile);
        return FILE_HANDLE_INVALID;
    }
    SFilesState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_OpenPaths[iFile] = sPath;
    return iFile;
}

int64_t FileRead(FileHandle hFile, void* pBuffer, size_t uCount)
{
    if (ShouldFail(FILE_CALL_READ, PathOf(hFile)))
        return -1;
    size_t uDone = 0;
    while (uDone < uCount)
    {
        const ssize_t iRead = ::read(hFile, static_cast<char*>(pBuffer) + uDone, uCount - uDone);
        if (iRead < 0)
        {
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
    if (ShouldFail(FILE_CALL_WRITE, PathOf(hFile)))
        return false;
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
    return static_cast<int64_t>(::lseek(hFile, static_cast<off_t>(iPosition), SEEK_SET));
}

int64_t FileSeekEnd(FileHandle hFile) { return static_cast<int64_t>(::lseek(hFile, 0, SEEK_END)); }

int64_t FileTell(FileHandle hFile) { return static_cast<int64_t>(::lseek(hFile, 0, SEEK_CUR)); }

int64_t FileGetSize(FileHandle hFile)
{
    struct stat info;
    if (::fstat(hFile, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

bool FileFlushToDisk(FileHandle hFile)
{
    if (ShouldFail(FILE_CALL_FLUSH_TO_DISK, PathOf(hFile)))
        return false;
    return ::fsync(hFile) == 0;
}

bool FileClose(FileHandle hFile)
{
    const std::string sPath = PathOf(hFile);
    {
        SFilesState& state = State();
        std::lock_guard<std::mutex> lock(state.m_Mutex);
        state.m_OpenPaths.erase(hFile);
    }
    // A failed close still releases the handle.
    const bool bFail = ShouldFail(FILE_CALL_CLOSE, sPath);
    const bool bClosed = ::close(hFile) == 0;
    return bClosed && !bFail;
}

bool FileRemove(const std::string& sPath)
{
    if (ShouldFail(FILE_CALL_REMOVE, sPath))
        return false;
    return ::unlink(sPath.c_str()) == 0;
}

bool FileReplace(const std::string& sFrom, const std::string& sTo)
{
    if (ShouldFail(FILE_CALL_REPLACE, sTo))
        return false;
    if (::rename(sFrom.c_str(), sTo.c_str()) != 0)
        return false;
    // The new name must survive a power cut as well as the bytes under it.
    SyncFolder(ParentFolder(sTo));
    return true;
}

void FilesTestAccess::FailCalls(EFileCall eCall, const std::string& sPathPart, int iCount)
{
    SFilesState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_Faults[eCall].push_back({sPathPart, iCount});
}

void FilesTestAccess::SetHook(EFileCall eCall, const std::string& sPathPart, std::function<void(const std::string&)> hook)
{
    SFilesState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    state.m_Hooks[eCall] = {sPathPart, std::move(hook)};
}

int FilesTestAccess::GetCallCount(EFileCall eCall)
{
    SFilesState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    return state.m_iCalls[eCall];
}

void FilesTestAccess::Reset()
{
    SFilesState& state = State();
    std::lock_guard<std::mutex> lock(state.m_Mutex);
    for (int i = 0; i < FILE_CALL_COUNT; ++i)
    {
        state.m_Faults[i].clear();
        state.m_Hooks[i] = SHook();
        state.m_iCalls[i] = 0;
    }
}
