/*
 * Finds, opens and creates files below one folder on disk, and supplies the read and write streams
 * that wrap the C library's file handles. Each operation first has VisFilePath::Resolve turn the
 * path components into a path on disk for the root, and gives up when that fails. An opened handle
 * passes to its stream, which owns it until Close deletes the stream and the destructor closes the
 * file. The file system itself keeps no state but the root's path.
 */
#include "Platform/Vision/VisFileSystem.h"

#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// A file of a data directory, read through the C library.
class VDirectoryInStream : public IVFileInStream
{
public:
    VDirectoryInStream(std::FILE* pFile, int64_t iSize, const std::string& sName)
        : m_pFile(pFile), m_iSize(iSize), m_sName(sName)
    {
    }

    size_t Read(void* pBuffer, size_t iSize) override
    {
        if (!pBuffer || iSize == 0)
            return 0;
        const size_t iRead = std::fread(pBuffer, 1, iSize, m_pFile);
        m_iPos += static_cast<int64_t>(iRead);
        return iRead;
    }

    bool SetPos(int64_t iOffset, int iOrigin) override
    {
        int64_t iBase = 0;
        switch (iOrigin)
        {
        case VFS_SETPOS_SET:
            iBase = 0;
            break;
        case VFS_SETPOS_CURRENT:
            iBase = m_iPos;
            break;
        case VFS_SETPOS_END:
            iBase = m_iSize;
            break;
        default:
            return false;
        }
        // With a size of 100, an offset of -10 from the end gives 90. Position 100 itself is
        // allowed, while 101 is refused before the file is touched.
        const int64_t iTarget = iBase + iOffset;
        if (iTarget < 0 || iTarget > m_iSize)
            return false;
        if (fseeko(m_pFile, static_cast<off_t>(iTarget), SEEK_SET) != 0)
            return false;
        // Changed only after the seek has succeeded, so a refused or failed call leaves the
        // position as it was.
        m_iPos = iTarget;
        return true;
    }

    int64_t GetPos() const override { return m_iPos; }
    int64_t GetSize() const override { return m_iSize; }
    // Compares positions instead of asking the C library, so it is true right after the last byte
    // was read, and at once for an empty file.
    bool IsEOF() const override { return m_iPos >= m_iSize; }
    const char* GetFileName() const override { return m_sName.c_str(); }
    void Close() override { delete this; }

private:
    // Private, so that code outside the class ends a stream through Close. The stream must come
    // from new.
    ~VDirectoryInStream() override { std::fclose(m_pFile); }

    std::FILE* m_pFile;
    int64_t m_iSize;
    int64_t m_iPos = 0;
    std::string m_sName;
};

class VDirectoryOutStream : public IVFileOutStream
{
public:
    VDirectoryOutStream(std::FILE* pFile, const std::string& sName) : m_pFile(pFile), m_sName(sName) {}

    size_t Write(const void* pBuffer, size_t iSize) override
    {
        if (!pBuffer || iSize == 0)
            return 0;
        return std::fwrite(pBuffer, 1, iSize, m_pFile);
    }
    bool Flush() override { return std::fflush(m_pFile) == 0; }
    const char* GetFileName() const override { return m_sName.c_str(); }
    void Close() override { delete this; }

private:
    ~VDirectoryOutStream() override { std::fclose(m_pFile); }

    std::FILE* m_pFile;
    std::string m_sName;
};
} // namespace

VDirectoryFileSystem::VDirectoryFileSystem(const std::string& sRoot) : m_sRoot(sRoot) {}

IVFileInStream* VDirectoryFileSystem::Open(const VisPathComponents& path, const std::string& sName)
{
    std::string sNative;
    if (!VisFilePath::Resolve(m_sRoot, path, false, sNative))
        return nullptr;
    std::FILE* pFile = std::fopen(sNative.c_str(), "rb");
    if (!pFile)
        return nullptr;
    // Stays -1 when the seek fails, and ftello also reports failure as -1, so the one test below
    // covers both.
    int64_t iSize = -1;
    if (fseeko(pFile, 0, SEEK_END) == 0)
        iSize = static_cast<int64_t>(ftello(pFile));
    if (iSize < 0 || fseeko(pFile, 0, SEEK_SET) != 0)
    {
        std::fclose(pFile);
        return nullptr;
    }
    return new VDirectoryInStream(pFile, iSize, sName);
}

bool VDirectoryFileSystem::Exists(const VisPathComponents& path)
{
    std::string sNative;
    return VisFilePath::Resolve(m_sRoot, path, false, sNative);
}

IVFileOutStream* VDirectoryFileSystem::Create(const VisPathComponents& path, const std::string& sName)
{
    std::string sNative;
    if (!VisFilePath::Resolve(m_sRoot, path, true, sNative))
        return nullptr;
    std::error_code ec;
    const fs::path native(sNative);
    if (fs::is_directory(native, ec))
        return nullptr;
    // The error is not looked at here: without the folder, fopen fails and the caller gets null.
    fs::create_directories(native.parent_path(), ec);
    std::FILE* pFile = std::fopen(sNative.c_str(), "wb");
    if (!pFile)
        return nullptr;
    return new VDirectoryOutStream(pFile, sName);
}

bool VDirectoryFileSystem::GetNativePath(const VisPathComponents& path, std::string& sNativePath)
{
    std::string sNative;
    if (!VisFilePath::Resolve(m_sRoot, path, false, sNative))
        return false;
    // Written only on success; otherwise the caller's string is untouched.
    sNativePath = sNative;
    return true;
}
