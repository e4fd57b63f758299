/*
 * Puts a renaming step between the engine and the file-stream manager it already uses. The engine
 * calls the stream-manager class, which asks its owner, CFlatFileSystemManager, for the mapped
 * name and hands that name to the wrapped manager. Mapping reads only the table of powers, filled
 * once at construction, and the flattening switch. Installing wraps the manager the engine has at
 * that moment and then takes its place. Removing gives the place back before the owner is deleted,
 * while the stream-manager object may live on, detached.
 */
#include "Game/FileSystem/FlatFileSystemManager.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStreamManager.h"

#include <atomic>
#include <cstdio>
#include <cstring>

// The engine-side face of the flat file layer: every operation that takes a name passes the
// mapped name on; the name of the manager is the wrapped one's.
class CFlatFileStreamManager : public IVFileStreamManager
{
public:
    CFlatFileStreamManager(const CFlatFileSystemManager* pOwner, IVFileStreamManager* pWrapped)
        : m_pOwner(pOwner), m_spWrapped(pWrapped)
    {
    }

    const char* GetName() override { return m_spWrapped->GetName(); }
    IVFileInStream* Open(const char* szFileName, int iFlags) override
    {
        std::string sMapped;
        return Map(szFileName, sMapped) ? m_spWrapped->Open(sMapped.c_str(), iFlags) : nullptr;
    }
    IVFileOutStream* Create(const char* szFileName, int iFlags) override
    {
        std::string sMapped;
        return Map(szFileName, sMapped) ? m_spWrapped->Create(sMapped.c_str(), iFlags) : nullptr;
    }
    bool Exists(const char* szFileName) override
    {
        std::string sMapped;
        return Map(szFileName, sMapped) && m_spWrapped->Exists(sMapped.c_str());
    }
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override
    {
        std::string sMapped;
        return Map(szFileName, sMapped) && m_spWrapped->GetNativePath(sMapped.c_str(), sNativePath);
    }

    // The owner is going: names pass unchanged from now on.
    void Detach() { m_pOwner.store(nullptr); }

private:
    // False means the name has no flat form; the callers then return null or false without asking
    // the wrapped manager.
    bool Map(const char* szFileName, std::string& sMapped) const
    {
        const CFlatFileSystemManager* pOwner = m_pOwner.load();
        if (!pOwner)
        {
            sMapped = szFileName ? szFileName : "";
            return true;
        }
        return pOwner->MapFileName(szFileName, sMapped);
    }

    std::atomic<const CFlatFileSystemManager*> m_pOwner;
    VSmartPtr<IVFileStreamManager> m_spWrapped;
};

namespace
{
std::atomic<CFlatFileSystemManager*> s_pInstalledFlatFileSystem{nullptr};
} // namespace

CFlatFileSystemManager::CFlatFileSystemManager(IVFileStreamManager* pWrapped) : m_pWrapped(pWrapped)
{
    // The powers run 1, 31, 961 and so on, and wrap at 32 bits by unsigned arithmetic.
    uint32_t uPower = 1;
    for (uint32_t& uEntry : m_auPowers)
    {
        uEntry = uPower;
        uPower *= 31u;
    }
    // The stream-manager object holds the wrapped manager through its own smart pointer as well,
    // so it can still pass calls on after this object has given up both references.
    m_pWrapped->AddRef();
    m_pStreamManager = new CFlatFileStreamManager(this, m_pWrapped);
    m_pStreamManager->AddRef();
}

CFlatFileSystemManager::~CFlatFileSystemManager()
{
    // A manager installed in front of this one may still hold the engine-side face: it passes
    // names unchanged once this object is gone.
    m_pStreamManager->Detach();
    m_pStreamManager->Release();
    m_pWrapped->Release();
}

IVFileStreamManager* CFlatFileSystemManager::GetStreamManager() const { return m_pStreamManager; }

IVFileStreamManager* CFlatFileSystemManager::GetWrappedManager() const { return m_pWrapped; }

bool CFlatFileSystemManager::HashFolder(const std::string& sFolder, uint32_t& uHash) const
{
    const size_t uLength = sFolder.size();
    if (uLength > static_cast<size_t>(HASHED_FOLDER_LENGTH))
        return false;
    uHash = 0;
    // For "ab" this gives 97 * 31 + 98 = 3105. A byte above 127 counts as negative: 0xE9 adds -23
    // times its power. The longest folder allowed, 1024 characters, starts at power 1023, the
    // table's last entry.
    for (size_t j = 0; j < uLength; ++j)
        uHash += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(sFolder[j]))) *
                 m_auPowers[uLength - 1 - j];
    return true;
}

bool CFlatFileSystemManager::MapFileName(const char* szFileName, std::string& sMapped) const
{
    const std::string sName = szFileName ? szFileName : "";
    if (!m_bFlatten.load())
    {
        sMapped = sName;
        return true;
    }
    size_t uSeparator = sName.rfind('\\');
    if (uSeparator == std::string::npos)
        uSeparator = sName.rfind('/');
    std::string sFolder;
    std::string sFile = sName;
    if (uSeparator != std::string::npos)
    {
        sFolder = sName.substr(0, uSeparator);
        sFile = sName.substr(uSeparator + 1);
    }
    // Only the folder is normalised, so "AB/x.dds" and "ab\x.dds" map alike, to "00000C21_x.dds".
    // The file's own name keeps its case. A name with no folder hashes to 0 and becomes
    // "00000000_x.dds".
    for (char& c : sFolder)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == '/')
            c = '\\';
    }
    uint32_t uHash = 0;
    // On this failure sMapped is left as the caller passed it.
    if (!HashFolder(sFolder, uHash))
    {
        ORVEX_REPORT("CFlatFileSystemManager::MapFileName",
                     "The folder of \"%.64s...\" is longer than %d characters: it has no flat name", sName.c_str(),
                     HASHED_FOLDER_LENGTH);
        return false;
    }
    char szHash[9];
    std::snprintf(szHash, sizeof(szHash), "%08X", static_cast<unsigned int>(uHash));
    sMapped = std::string(szHash) + "_" + sFile;
    return true;
}

void CFlatFileSystemManager::InstallFlatFileSystem()
{
    if (s_pInstalledFlatFileSystem.load())
    {
        ORVEX_REPORT("CFlatFileSystemManager::InstallFlatFileSystem", "The flat file system is installed already");
        return;
    }
    // The engine's current manager must be read before SetManager replaces it, since it is the one
    // to wrap and later to restore.
    CFlatFileSystemManager* pManager = new CFlatFileSystemManager(Vision::File.GetManager());
    Vision::File.SetManager(pManager->GetStreamManager());
    s_pInstalledFlatFileSystem.store(pManager);
}

void CFlatFileSystemManager::RemoveFlatFileSystem()
{
    // The exchange empties the pointer in one step, so a second call finds null and returns
    // without deleting again.
    CFlatFileSystemManager* pManager = s_pInstalledFlatFileSystem.exchange(nullptr);
    if (!pManager)
        return;
    // When another manager has been set in front since, it stays the engine's.
    if (Vision::File.GetManager() == pManager->GetStreamManager())
        Vision::File.SetManager(pManager->GetWrappedManager());
    delete pManager;
}

CFlatFileSystemManager* CFlatFileSystemManager::GetInstalled() { return s_pInstalledFlatFileSystem.load(); }
