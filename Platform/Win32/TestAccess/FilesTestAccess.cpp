// The file calls' seam for tests: planned faults, hooks and call counts under one lock. An
// executable that uses FilesTestAccess links this file, whose start-up sets the seam before
// main, so that every file it opens is known by its path.
#include "Platform/Win32/FilesTestAccess.h"

#include <map>
#include <mutex>
#include <vector>

namespace
{
class CFilesTestSeam : public IFileCallSeam
{
public:
    bool ShouldFail(EFileCall eCall, const std::string& sPath) override
    {
        std::function<void(const std::string&)> hook;
        bool bFail = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            ++m_iCalls[eCall];
            if (m_Hooks[eCall].m_Hook && Matches(sPath, m_Hooks[eCall].m_sPathPart))
                hook = m_Hooks[eCall].m_Hook;
            for (SFault& fault : m_Faults[eCall])
                if (fault.m_iCount > 0 && Matches(sPath, fault.m_sPathPart))
                {
                    --fault.m_iCount;
                    bFail = true;
                    break;
                }
        }
        // Outside the lock: a hook may make file calls of its own.
        if (hook)
            hook(sPath);
        return bFail;
    }

    bool ShouldFailOnFile(EFileCall eCall, FileHandle hFile) override
    {
        std::string sPath;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            const auto it = m_OpenPaths.find(hFile);
            if (it != m_OpenPaths.end())
            {
                sPath = it->second;
                if (eCall == FILE_CALL_CLOSE)
                    m_OpenPaths.erase(it);
            }
        }
        return ShouldFail(eCall, sPath);
    }

    void OnOpened(FileHandle hFile, const std::string& sPath) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_OpenPaths[hFile] = sPath;
    }

    void FailCalls(EFileCall eCall, const std::string& sPathPart, int iCount)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Faults[eCall].push_back({sPathPart, iCount});
    }

    void SetHook(EFileCall eCall, const std::string& sPathPart, std::function<void(const std::string&)> hook)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Hooks[eCall] = {sPathPart, std::move(hook)};
    }

    int GetCallCount(EFileCall eCall)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_iCalls[eCall];
    }

    void Reset()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (int i = 0; i < FILE_CALL_COUNT; ++i)
        {
            m_Faults[i].clear();
            m_Hooks[i] = SHook();
            m_iCalls[i] = 0;
        }
    }

private:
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

    static bool Matches(const std::string& sPath, const std::string& sPathPart)
    {
        return sPathPart.empty() || sPath.find(sPathPart) != std::string::npos;
    }

    std::mutex m_Mutex;
    std::vector<SFault> m_Faults[FILE_CALL_COUNT];
    SHook m_Hooks[FILE_CALL_COUNT];
    int m_iCalls[FILE_CALL_COUNT] = {};
    std::map<FileHandle, std::string> m_OpenPaths; // for faults and hooks on file calls
};

// Set once, never freed: file calls may come until the process ends.
CFilesTestSeam& FilesTestSeam()
{
    static CFilesTestSeam* s_pSeam = [] {
        CFilesTestSeam* pSeam = new CFilesTestSeam();
        SetFileCallSeam(pSeam);
        return pSeam;
    }();
    return *s_pSeam;
}

// Before main, so that no file is opened before the seam knows it.
const bool g_bFilesTestSeamSet = (FilesTestSeam(), true);
} // namespace

void FilesTestAccess::FailCalls(EFileCall eCall, const std::string& sPathPart, int iCount)
{
    FilesTestSeam().FailCalls(eCall, sPathPart, iCount);
}

void FilesTestAccess::SetHook(EFileCall eCall, const std::string& sPathPart, std::function<void(const std::string&)> hook)
{
    FilesTestSeam().SetHook(eCall, sPathPart, std::move(hook));
}

int FilesTestAccess::GetCallCount(EFileCall eCall) { return FilesTestSeam().GetCallCount(eCall); }

void FilesTestAccess::Reset() { FilesTestSeam().Reset(); }
