#include "Platform/Vision/VisFile.h"

#include "Platform/Vision/VFileAccess.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileSystem.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

VisFile_cl Vision::File;

bool VisFile_cl::MakePath(const char* szMethod, const char* szFileName, const char* szPath,
                          std::vector<std::string>& path, std::string& sName) const
{
    if (!szFileName || !*szFileName)
    {
        Vision::Error.Warning("%s: no file name given", szMethod);
        return false;
    }
    sName = szFileName;
    if (szPath && *szPath)
        sName = std::string(szPath) + "/" + szFileName;
    if (!VisFilePath::Normalize(sName.c_str(), path))
    {
        Vision::Error.Warning("%s: '%s' is not a path inside the data directories; refused", szMethod, sName.c_str());
        return false;
    }
    return true;
}

std::vector<std::shared_ptr<IVFileSystem>> VisFile_cl::GetRoots() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Roots;
}

IVFileInStream* VisFile_cl::Open(const char* szFileName, const char* szPath, int /*iFlags*/)
{
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::Open", szFileName, szPath, path, sName))
        return nullptr;
    // A device error goes to the file-access error handler, which may give up.
    if (!VFileAccess::CheckOpen(sName.c_str()))
        return nullptr;
    for (const std::shared_ptr<IVFileSystem>& spRoot : GetRoots())
        if (IVFileInStream* pStream = spRoot->Open(path, sName))
            return pStream;
    return nullptr;
}

IVFileOutStream* VisFile_cl::Create(const char* szFileName, const char* szPath, int /*iFlags*/)
{
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::Create", szFileName, szPath, path, sName))
        return nullptr;
    const std::vector<std::shared_ptr<IVFileSystem>> roots = GetRoots();
    for (const std::shared_ptr<IVFileSystem>& spRoot : roots)
        if (IVFileOutStream* pStream = spRoot->Create(path, sName))
            return pStream;
    Vision::Error.Warning("VisFile_cl::Create: '%s' cannot be created in any of the %d data directories", sName.c_str(),
                          static_cast<int>(roots.size()));
    return nullptr;
}

bool VisFile_cl::Exists(const char* szFileName, const char* szPath)
{
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::Exists", szFileName, szPath, path, sName))
        return false;
    for (const std::shared_ptr<IVFileSystem>& spRoot : GetRoots())
        if (spRoot->Exists(path))
            return true;
    return false;
}

bool VisFile_cl::GetNativePath(const char* szFileName, std::string& sNativePath)
{
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::GetNativePath", szFileName, nullptr, path, sName))
        return false;
    for (const std::shared_ptr<IVFileSystem>& spRoot : GetRoots())
    {
        // The first root that holds the file decides, as for Open: one that holds it but not
        // as a plain file (an archive) gives none.
        if (spRoot->GetNativePath(path, sNativePath))
            return true;
        if (spRoot->Exists(path))
            return false;
    }
    return false;
}

bool VisFile_cl::AddDataDirectory(const char* szDirectory)
{
    if (!szDirectory || !*szDirectory)
    {
        Vision::Error.Warning("VisFile_cl::AddDataDirectory: no folder given");
        return false;
    }
    std::error_code ec;
    fs::path folder = fs::absolute(fs::path(szDirectory), ec);
    if (ec || !fs::is_directory(folder, ec))
    {
        Vision::Error.Warning("VisFile_cl::AddDataDirectory: '%s' is not a folder", szDirectory);
        return false;
    }
    folder = folder.lexically_normal();
    std::string sFolder = folder.string();
    while (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Roots.push_back(std::make_shared<VDirectoryFileSystem>(sFolder));
    return true;
}

void VisFile_cl::AddFileSystem(std::unique_ptr<IVFileSystem> pFileSystem)
{
    if (!pFileSystem)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Roots.push_back(std::shared_ptr<IVFileSystem>(std::move(pFileSystem)));
}

void VisFile_cl::RemoveAllDataDirectories()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Roots.clear();
}

int VisFile_cl::GetDataDirectoryCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(m_Roots.size());
}

std::string VisFile_cl::GetDataDirectory(int iIndex) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (iIndex < 0 || iIndex >= static_cast<int>(m_Roots.size()))
        return std::string();
    return m_Roots[static_cast<size_t>(iIndex)]->GetName();
}
