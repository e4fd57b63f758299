/*
 * Opens, creates, finds and reads files by name across an ordered list of mounted roots. Calls by
 * name go to the installed stream manager; the default one leads back into the InRoots methods,
 * which turn the name into components with MakePath and ask the roots in turn. The mutex guards
 * the root list and the installed manager pointer, and is held only to read or change them.
 * Searches therefore work on a copy of the list, and a manager may call back into this object.
 */
#include "Platform/Vision/VisFile.h"

#include "Platform/Vision/VFileAccess.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Platform/Vision/VisFileSystem.h"
#include "Platform/Vision/VZipFileSystem.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// The engine's own manager: the look-ups in Vision::File's roots.
class VDefaultFileStreamManager : public IVFileStreamManager
{
public:
    explicit VDefaultFileStreamManager(VisFile_cl& file) : m_File(file) {}
    const char* GetName() override { return "VisFile_cl"; }
    // Calls the InRoots method and not Open: Open asks the installed manager, so with this one
    // installed the two would call each other without end.
    IVFileInStream* Open(const char* szFileName, int /*iFlags*/) override { return m_File.OpenInRoots(szFileName); }
    IVFileOutStream* Create(const char* szFileName, int /*iFlags*/) override
    {
        return m_File.CreateInRoots(szFileName);
    }
    bool Exists(const char* szFileName) override { return m_File.ExistsInRoots(szFileName); }
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override
    {
        return m_File.GetNativePathInRoots(szFileName, sNativePath);
    }

private:
    // A plain reference, so this manager must not be used once that object is gone, even if a
    // reference to the manager is still held elsewhere.
    VisFile_cl& m_File;
};

// "a.txt" with folder "Maps" gives "Maps/a.txt". Nothing is normalised here, so an installed
// manager receives separators and ".." as the caller wrote them.
std::string JoinName(const char* szFileName, const char* szPath)
{
    if (!szFileName)
        return std::string();
    if (szPath && *szPath)
        return std::string(szPath) + "/" + szFileName;
    return szFileName;
}
} // namespace

// A global with a constructor: code running during the static initialisation of other source files
// cannot rely on it being ready.
VisFile_cl Vision::File;

// m_pManager is initialised from m_pDefaultManager, which works because the header declares the
// default first.
VisFile_cl::VisFile_cl() : m_pDefaultManager(new VDefaultFileStreamManager(*this)), m_pManager(m_pDefaultManager)
{
    // One reference as the engine's own, one as the installed manager.
    m_pDefaultManager->AddRef();
    m_pDefaultManager->AddRef();
}

VisFile_cl::~VisFile_cl()
{
    // When no other manager is installed, both pointers name the same object and these two calls
    // give back the constructor's two references.
    m_pManager->Release();
    m_pDefaultManager->Release();
}

// The pointer comes back without a reference added for the caller.
IVFileStreamManager* VisFile_cl::GetManager()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pManager;
}

IVFileStreamManager* VisFile_cl::GetDefaultManager() { return m_pDefaultManager; }

void VisFile_cl::SetManager(IVFileStreamManager* pManager)
{
    if (!pManager)
        pManager = m_pDefaultManager;
    // The new reference is taken before the old one is released, so installing the current manager
    // again never drops its last reference.
    pManager->AddRef();
    IVFileStreamManager* pOld = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        pOld = m_pManager;
        m_pManager = pManager;
    }
    // Released outside the lock, since this may destroy the old manager, and a destructor calling
    // back into this object would block on the non-recursive mutex.
    pOld->Release();
}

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
    // Folder and name are normalised together, so ".." in the name may climb within the folder:
    // "Models\Cars" with "../a.dds" becomes {"Models", "a.dds"}. sName keeps the unnormalised text
    // for the reports and the roots.
    if (!VisFilePath::Normalize(sName.c_str(), path))
    {
        Vision::Error.Warning("%s: '%s' is not a path inside the data directories; refused", szMethod, sName.c_str());
        return false;
    }
    return true;
}

// The copied shared pointers keep each root alive through a search, even when another thread
// unmounts it meanwhile.
std::vector<std::shared_ptr<IVFileSystem>> VisFile_cl::GetRoots() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Roots;
}

IVFileInStream* VisFile_cl::Open(const char* szFileName, const char* szPath, int iFlags)
{
    // An empty name skips the installed manager; OpenInRoots reports it through MakePath and
    // returns null.
    if (!szFileName || !*szFileName)
        return OpenInRoots(szFileName);
    VSmartPtr<IVFileStreamManager> spManager = GetManager();
    return spManager->Open(JoinName(szFileName, szPath).c_str(), iFlags);
}

IVFileOutStream* VisFile_cl::Create(const char* szFileName, const char* szPath, int iFlags)
{
    if (!szFileName || !*szFileName)
        return CreateInRoots(szFileName);
    VSmartPtr<IVFileStreamManager> spManager = GetManager();
    return spManager->Create(JoinName(szFileName, szPath).c_str(), iFlags);
}

bool VisFile_cl::Exists(const char* szFileName, const char* szPath)
{
    if (!szFileName || !*szFileName)
        return ExistsInRoots(szFileName);
    VSmartPtr<IVFileStreamManager> spManager = GetManager();
    return spManager->Exists(JoinName(szFileName, szPath).c_str());
}

bool VisFile_cl::GetNativePath(const char* szFileName, std::string& sNativePath)
{
    VSmartPtr<IVFileStreamManager> spManager = GetManager();
    return spManager->GetNativePath(szFileName ? szFileName : "", sNativePath);
}

IVFileInStream* VisFile_cl::OpenInRoots(const char* szFileName)
{
    const char* szPath = nullptr;
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::Open", szFileName, szPath, path, sName))
        return nullptr;
    // A device error goes to the file-access error handler, which may give up.
    if (!VFileAccess::CheckOpen(sName.c_str()))
        return nullptr;
    // A root that gives no stream passes the search on to the next one.
    for (const std::shared_ptr<IVFileSystem>& spRoot : GetRoots())
        if (IVFileInStream* pStream = spRoot->Open(path, sName))
            return pStream;
    return nullptr;
}

IVFileOutStream* VisFile_cl::CreateInRoots(const char* szFileName)
{
    const char* szPath = nullptr;
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::Create", szFileName, szPath, path, sName))
        return nullptr;
    // Kept in a local so that the count in the warning matches the roots really tried.
    const std::vector<std::shared_ptr<IVFileSystem>> roots = GetRoots();
    for (const std::shared_ptr<IVFileSystem>& spRoot : roots)
        if (IVFileOutStream* pStream = spRoot->Create(path, sName))
            return pStream;
    Vision::Error.Warning("VisFile_cl::Create: '%s' cannot be created in any of the %d data directories", sName.c_str(),
                          static_cast<int>(roots.size()));
    return nullptr;
}

// Does not consult VFileAccess::CheckOpen as OpenInRoots does, so true is no promise that opening
// succeeds.
bool VisFile_cl::ExistsInRoots(const char* szFileName)
{
    const char* szPath = nullptr;
    std::vector<std::string> path;
    std::string sName;
    if (!MakePath("VisFile_cl::Exists", szFileName, szPath, path, sName))
        return false;
    for (const std::shared_ptr<IVFileSystem>& spRoot : GetRoots())
        if (spRoot->Exists(path))
            return true;
    return false;
}

bool VisFile_cl::GetNativePathInRoots(const char* szFileName, std::string& sNativePath)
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
        // Without this stop, a file in an archive mounted ahead of a folder would yield the
        // folder's copy, not the one Open returns.
        if (spRoot->Exists(path))
            return false;
    }
    return false;
}

std::string VisFile_cl::MakeRootName(const char* szDirectory)
{
    if (!szDirectory || !*szDirectory)
        return std::string();
    std::string sPath(szDirectory);
    for (char& c : sPath)
        if (c == '\\')
            c = '/';
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(sPath), ec);
    if (ec)
        return std::string();
    // With the working folder "/game", "Data\Maps\..\" becomes "/game/Data/" here and "/game/Data"
    // after the loop, while a lone "/" is kept. The step is purely textual: links are not
    // resolved, so two routes to one folder give two names.
    std::string sName = absolute.lexically_normal().string();
    while (sName.size() > 1 && sName.back() == '/')
        sName.pop_back();
    return sName;
}

bool VisFile_cl::AddDataDirectory(const char* szDirectory, std::string* pProblems)
{
    const std::string sRoot = MakeRootName(szDirectory);
    if (sRoot.empty())
    {
        Vision::Error.Warning("VisFile_cl::AddDataDirectory: no folder given");
        if (pProblems)
            *pProblems = "no folder given";
        return false;
    }
    std::error_code ec;
    std::shared_ptr<IVFileSystem> spRoot;
    std::string sProblems;
    if (fs::is_directory(fs::path(sRoot), ec))
        spRoot = std::make_shared<VDirectoryFileSystem>(sRoot);
    else if (fs::is_regular_file(fs::path(sRoot), ec))
    {
        // Problems may be reported for an archive that still mounts; spRoot alone decides success.
        spRoot = VZipFileSystem::Mount(sRoot, sProblems);
        if (!sProblems.empty())
            Vision::Error.Warning("VisFile_cl::AddDataDirectory: archive '%s': %s", szDirectory, sProblems.c_str());
    }
    else
        sProblems = "neither a folder nor an archive";
    if (pProblems)
        *pProblems = sProblems;
    if (!spRoot)
    {
        // Picks out the one failure not yet reported above. The text must stay identical to the
        // one assigned there.
        if (sProblems == "neither a folder nor an archive")
            Vision::Error.Warning("VisFile_cl::AddDataDirectory: '%s' is not a folder", szDirectory);
        return false;
    }
    // Locked only now, so that disk work while mounting does not hold up other threads.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Roots.push_back(std::move(spRoot));
    return true;
}

bool VisFile_cl::RemoveDataDirectory(const char* szDirectory)
{
    const std::string sRoot = MakeRootName(szDirectory);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Removes the first match only: a folder mounted twice needs two calls.
    for (auto it = m_Roots.begin(); it != m_Roots.end(); ++it)
        if ((*it)->GetName() == sRoot)
        {
            m_Roots.erase(it);
            return true;
        }
    return false;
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

bool VisFile_cl::ReadText(const char* szFileName, int64_t iMaxSize, std::string& sText, std::string& sError)
{
    sText.clear();
    const bool bNamed = szFileName && *szFileName;
    IVFileInStream* pStream = bNamed ? Open(szFileName) : nullptr;
    if (!pStream)
    {
        sError = bNamed ? "the file is not in the data directories" : "no file name given";
        return false;
    }
    const int64_t iSize = pStream->GetSize();
    // Checked before the resize, so iMaxSize bounds the allocation: with a limit of 100, a file of
    // 100 bytes passes and one of 101 is refused.
    if (iSize < 0 || iSize > iMaxSize)
        sError = "the file is larger than " + std::to_string(iMaxSize) + " bytes";
    else
    {
        sText.resize(static_cast<size_t>(iSize));
        // An empty file skips the read and succeeds with empty text.
        if (!sText.empty() && pStream->Read(&sText[0], sText.size()) != sText.size())
            sError = "the file could not be read whole";
    }
    pStream->Close();
    if (!sError.empty())
        sText.clear();
    return sError.empty();
}
