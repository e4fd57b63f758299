// Shared pieces of the 3D-engine stand-in's fuzz targets: the engine's reports and the engine
// layer's kept quiet, and a data root held in memory (the input and any fixed files a target
// adds, found by name as the file manager finds them) or on disc.
#pragma once

#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileSystem.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace SkarrowVisionFuzz
{
class CMemoryFileSystem : public IVFileSystem
{
public:
    // Replaces the file of that name (a path as the data writes it). A file may be longer than
    // its bytes: uZeroTail zero bytes follow them, served without being kept (a reader that
    // checks a file's size before it reads meets a large file at no cost).
    void SetFile(const std::string& sName, const uint8_t* pData, size_t uSize, uint64_t uZeroTail = 0)
    {
        SFile& file = m_Files[Key(sName)];
        file.m_Bytes.assign(pData, pData + uSize);
        file.m_pView = nullptr;
        file.m_uZeroTail = uZeroTail;
    }
    // Replaces the files of those names with the bytes as they lie, not copied: they must stay
    // where they are until the files are set again (an input's bytes, for the input's run).
    void SetFileView(std::initializer_list<const char*> names, const uint8_t* pData, size_t uSize)
    {
        for (const char* szName : names)
        {
            SFile& file = m_Files[Key(szName)];
            file.m_Bytes.clear();
            file.m_pView = pData;
            file.m_uViewSize = uSize;
            file.m_uZeroTail = 0;
        }
    }

    const std::string& GetName() const override { return m_sName; }
    IVFileInStream* Open(const VisPathComponents& path, const std::string& sName) override
    {
        auto it = m_Files.find(Key(path));
        if (it == m_Files.end())
            return nullptr;
        const SFile& file = it->second;
        return file.m_pView ? new CStream(file.m_pView, file.m_uViewSize, file.m_uZeroTail, sName)
                            : new CStream(file.m_Bytes.data(), file.m_Bytes.size(), file.m_uZeroTail, sName);
    }
    bool Exists(const VisPathComponents& path) override { return m_Files.count(Key(path)) > 0; }
    IVFileOutStream* Create(const VisPathComponents&, const std::string&) override { return nullptr; }
    bool GetNativePath(const VisPathComponents&, std::string&) override { return false; }

private:
    struct SFile
    {
        std::vector<uint8_t> m_Bytes;
        const uint8_t* m_pView = nullptr; // the bytes when they are a view, else m_Bytes
        size_t m_uViewSize = 0;
        uint64_t m_uZeroTail = 0;
    };

    class CStream : public IVFileInStream
    {
    public:
        CStream(const uint8_t* pBytes, size_t uBytes, uint64_t uZeroTail, std::string sName)
            : m_pBytes(pBytes), m_uBytes(uBytes), m_uSize(uBytes + uZeroTail), m_sName(std::move(sName))
        {
        }
        size_t Read(void* pBuffer, size_t iSize) override
        {
            const uint64_t uCount = std::min<uint64_t>(iSize, m_uSize - m_uPosition);
            const uint64_t uFromBytes = m_uPosition < m_uBytes ? std::min<uint64_t>(uCount, m_uBytes - m_uPosition) : 0;
            if (uFromBytes)
                std::memcpy(pBuffer, m_pBytes + m_uPosition, static_cast<size_t>(uFromBytes));
            if (uCount > uFromBytes)
                std::memset(static_cast<uint8_t*>(pBuffer) + uFromBytes, 0, static_cast<size_t>(uCount - uFromBytes));
            m_uPosition += uCount;
            return static_cast<size_t>(uCount);
        }
        bool SetPos(int64_t iOffset, int iOrigin) override
        {
            const int64_t iBase = iOrigin == VFS_SETPOS_SET ? 0
                                  : iOrigin == VFS_SETPOS_CURRENT ? static_cast<int64_t>(m_uPosition)
                                                                  : static_cast<int64_t>(m_uSize);
            const int64_t iTarget = iBase + iOffset;
            if (iTarget < 0 || iTarget > static_cast<int64_t>(m_uSize))
                return false;
            m_uPosition = static_cast<uint64_t>(iTarget);
            return true;
        }
        int64_t GetPos() const override { return static_cast<int64_t>(m_uPosition); }
        int64_t GetSize() const override { return static_cast<int64_t>(m_uSize); }
        bool IsEOF() const override { return m_uPosition >= m_uSize; }
        const char* GetFileName() const override { return m_sName.c_str(); }
        void Close() override { delete this; }

    private:
        const uint8_t* m_pBytes;
        size_t m_uBytes;
        uint64_t m_uSize;
        std::string m_sName;
        uint64_t m_uPosition = 0;
    };

    static std::string Key(const VisPathComponents& path)
    {
        std::string sKey = VisFilePath::Join(path);
        std::transform(sKey.begin(), sKey.end(), sKey.begin(),
                       [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
        return sKey;
    }
    static std::string Key(const std::string& sName)
    {
        VisPathComponents path;
        VisFilePath::Normalize(sName.c_str(), path);
        return Key(path);
    }

    std::string m_sName = "<memory>";
    std::map<std::string, SFile> m_Files;
};

// Reports of the engine layer formatted and dropped, the engine's own not printed.
inline void QuietReports()
{
    SkarrowFuzz::InstallQuietReportSink();
    Vision::Error.SetOutput(false, false);
}

// Mounts a folder on disc as a data root after those mounted before; fails the target when it
// cannot.
inline void MountFolderRoot(const std::string& sFolder)
{
    if (!Vision::File.AddDataDirectory(sFolder.c_str()))
        SkarrowFuzz::Fail("could not mount a data root");
}

// Mounts a memory root (the only data root) and keeps reports quiet (QuietReports); returns
// the root, which the file manager owns.
inline CMemoryFileSystem* MountMemoryRoot()
{
    QuietReports();
    Vision::File.RemoveAllDataDirectories();
    CMemoryFileSystem* pRoot = new CMemoryFileSystem;
    Vision::File.AddFileSystem(std::unique_ptr<IVFileSystem>(pRoot));
    return pRoot;
}
} // namespace SkarrowVisionFuzz
