#include "Platform/Vision/VisFilePath.h"

#include "Platform/Vision/VisError.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Folder listings made by look-ups since the process started (test access).
std::atomic<uint64_t> s_uFolderListings{0};

// The path with every link resolved; empty when it does not exist or cannot be resolved.
std::string RealPath(const std::string& sPath)
{
    char* szReal = ::realpath(sPath.c_str(), nullptr);
    if (!szReal)
        return std::string();
    std::string sReal(szReal);
    std::free(szReal);
    return sReal;
}

// True when the real path is the real root or lies below it.
bool IsInside(const std::string& sRealRoot, const std::string& sRealPath)
{
    if (sRealRoot.empty() || sRealPath.compare(0, sRealRoot.size(), sRealRoot) != 0)
        return false;
    return sRealPath.size() == sRealRoot.size() || sRealRoot.back() == '/' || sRealPath[sRealRoot.size()] == '/';
}

// True when the path, every symbolic link on it followed, stays inside the root: a link in
// the data may point elsewhere in the data, not out of it. The path's last components may be
// missing (a file and folders still to be created).
bool StaysInsideRoot(const std::string& sRealRoot, const fs::path& path)
{
    std::error_code ec;
    // A link whose target is missing would be followed by a later create.
    if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec))
        return false;
    const fs::path realPath = fs::weakly_canonical(path, ec);
    return !ec && IsInside(sRealRoot, realPath.string());
}

void ReportLeavingLink(const std::string& sRoot, const std::string& sPath)
{
    Vision::Error.Warning("VisFilePath::Resolve: '%s' leads out of the data directory '%s' through a link; refused",
                          sPath.c_str(), sRoot.c_str());
}

std::string JoinPath(const std::string& sFolder, const std::string& sName)
{
    if (!sFolder.empty() && sFolder.back() == '/')
        return sFolder + sName;
    return sFolder + "/" + sName;
}

// One look-up's view of the folders it passes: each real folder (device and inode, so that
// two links to one folder are one folder) is listed once, and is followed only when it lies
// inside the root.
class CFolderWalk
{
public:
    explicit CFolderWalk(const std::string& sRoot) : m_sRealRoot(RealPath(sRoot)) {}

    bool IsRootKnown() const { return !m_sRealRoot.empty(); }
    const std::string& GetRealRoot() const { return m_sRealRoot; }
    // A link leading out of the root was met (and not followed).
    bool MetLeavingLink() const { return !m_sLeavingLink.empty(); }
    const std::string& GetLeavingLink() const { return m_sLeavingLink; }

    // The entries of the folder that stand for the name: the exact name when it exists, then
    // every other entry that equals it without regard to case, in byte order, so that the
    // choice does not depend on the listing order. Empty when the path is no folder inside
    // the root.
    std::vector<std::string> FindCandidates(const std::string& sFolder, const std::string& sName)
    {
        std::vector<std::string> vCandidates;
        const SFolder* pFolder = GetFolder(sFolder, nullptr);
        if (!pFolder)
            return vCandidates;
        // The listing is kept in byte order.
        if (std::binary_search(pFolder->m_vNames.begin(), pFolder->m_vNames.end(), sName))
            vCandidates.push_back(sName);
        for (const std::string& sEntry : pFolder->m_vNames)
            if (sEntry != sName && VisFilePath::EqualsNoCase(sEntry, sName))
                vCandidates.push_back(sEntry);
        return vCandidates;
    }

    // The folder the path leads to, when it is a folder inside the root (listed on first
    // sight): its identity and its real path, every link resolved. False otherwise.
    bool EnterFolder(const std::string& sPath, std::pair<dev_t, ino_t>& key, std::string& sRealPath)
    {
        struct stat info = {};
        if (::stat(sPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
        key = {info.st_dev, info.st_ino};
        const SFolder* pFolder = GetFolder(sPath, &info);
        if (!pFolder)
            return false;
        sRealPath = pFolder->m_sRealPath;
        return true;
    }

private:
    struct SFolder
    {
        bool m_bInside = false;
        std::string m_sRealPath;
        std::vector<std::string> m_vNames; // in byte order
    };

    struct SKeyHash
    {
        size_t operator()(const std::pair<dev_t, ino_t>& key) const
        {
            return std::hash<uint64_t>()(static_cast<uint64_t>(key.first) * 1000003u ^ static_cast<uint64_t>(key.second));
        }
    };

    // The folder's record, listing it on first sight; null when it is no folder or lies
    // outside the root.
    const SFolder* GetFolder(const std::string& sFolder, const struct stat* pKnown)
    {
        struct stat info = {};
        if (pKnown)
            info = *pKnown;
        else if (::stat(sFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return nullptr;
        const std::pair<dev_t, ino_t> key{info.st_dev, info.st_ino};
        auto it = m_Folders.find(key);
        if (it == m_Folders.end())
        {
            SFolder record;
            record.m_sRealPath = RealPath(sFolder);
            record.m_bInside = IsRootKnown() && IsInside(m_sRealRoot, record.m_sRealPath);
            if (record.m_bInside)
                List(record);
            else if (m_sLeavingLink.empty())
                m_sLeavingLink = sFolder;
            it = m_Folders.emplace(key, std::move(record)).first;
        }
        return it->second.m_bInside ? &it->second : nullptr;
    }

    static void List(SFolder& record)
    {
        ++s_uFolderListings;
        DIR* pDir = ::opendir(record.m_sRealPath.c_str());
        if (!pDir)
            return;
        while (const dirent* pEntry = ::readdir(pDir))
            if (std::strcmp(pEntry->d_name, ".") != 0 && std::strcmp(pEntry->d_name, "..") != 0)
                record.m_vNames.emplace_back(pEntry->d_name);
        ::closedir(pDir);
        std::sort(record.m_vNames.begin(), record.m_vNames.end());
    }

    std::string m_sRealRoot;
    std::string m_sLeavingLink;
    std::unordered_map<std::pair<dev_t, ino_t>, SFolder, SKeyHash> m_Folders;
};

// The plain file the components name, searched breadth first: at each depth, every folder
// that the spellings found so far lead to, in the order a depth-first search would try them
// (the exact name before the other spellings, those in byte order), each real folder once
// and by its real path, so that no chain of links grows with the depth. The first plain file
// inside the root that the last component finds is the answer, the same a depth-first
// search over every spelling would give, in time linear in the depth.
bool FindFile(CFolderWalk& walk, const std::string& sRoot, const std::vector<std::string>& components,
              std::string& sResolved)
{
    if (components.empty() || !walk.IsRootKnown())
        return false;
    std::vector<std::string> vFolders{walk.GetRealRoot()};
    for (size_t i = 0; i + 1 < components.size() && !vFolders.empty(); ++i)
    {
        std::vector<std::string> vNext;
        std::set<std::pair<dev_t, ino_t>> seen;
        for (const std::string& sFolder : vFolders)
            for (const std::string& sCandidate : walk.FindCandidates(sFolder, components[i]))
            {
                std::pair<dev_t, ino_t> key;
                std::string sRealFolder;
                if (walk.EnterFolder(JoinPath(sFolder, sCandidate), key, sRealFolder) && seen.insert(key).second)
                    vNext.push_back(std::move(sRealFolder));
            }
        vFolders.swap(vNext);
    }
    bool bLeaving = false;
    for (const std::string& sFolder : vFolders)
        for (const std::string& sCandidate : walk.FindCandidates(sFolder, components.back()))
        {
            const std::string sPath = JoinPath(sFolder, sCandidate);
            struct stat info = {};
            if (::stat(sPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            // The folder is real and inside: only a link may lead out.
            struct stat link = {};
            if (::lstat(sPath.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
                IsInside(walk.GetRealRoot(), RealPath(sPath)))
            {
                sResolved = sPath;
                return true;
            }
            if (!bLeaving)
                ReportLeavingLink(sRoot, sPath);
            bLeaving = true;
        }
    if (!bLeaving && walk.MetLeavingLink())
        ReportLeavingLink(sRoot, walk.GetLeavingLink());
    return false;
}
} // namespace

bool VisFilePath::Normalize(const char* szPath, std::vector<std::string>& components)
{
    components.clear();
    if (!szPath || !*szPath)
        return false;
    // A leading separator is a rooted path (and two make a network path): both leave the roots.
    if (IsSeparator(szPath[0]))
        return false;

    std::string sComponent;
    auto finish = [&]() -> bool {
        if (sComponent.empty() || sComponent == ".")
        {
            sComponent.clear();
            return true;
        }
        if (sComponent == "..")
        {
            sComponent.clear();
            if (components.empty())
                return false;
            components.pop_back();
            return true;
        }
        // A drive letter or a stream name: not a name inside a data root.
        if (sComponent.find(':') != std::string::npos)
            return false;
        components.push_back(sComponent);
        sComponent.clear();
        return true;
    };
    for (const char* p = szPath; *p; ++p)
    {
        if (IsSeparator(*p))
        {
            if (!finish())
                return false;
        }
        else
        {
            sComponent.push_back(*p);
        }
    }
    if (!finish())
        return false;
    return !components.empty();
}

std::string VisFilePath::Join(const std::vector<std::string>& components)
{
    std::string sJoined;
    for (const std::string& sComponent : components)
    {
        if (!sJoined.empty())
            sJoined.push_back('/');
        sJoined += sComponent;
    }
    return sJoined;
}

bool VisFilePath::EqualsNoCase(const std::string& sA, const std::string& sB)
{
    if (sA.size() != sB.size())
        return false;
    for (size_t i = 0; i < sA.size(); ++i)
        if (LowerAscii(sA[i]) != LowerAscii(sB[i]))
            return false;
    return true;
}

bool VisFilePath::Resolve(const std::string& sRoot, const std::vector<std::string>& components, bool bAllowMissingTail,
                          std::string& sResolved)
{
    CFolderWalk walk(sRoot);
    if (FindFile(walk, sRoot, components, sResolved))
        return true;
    if (!bAllowMissingTail || !walk.IsRootKnown())
        return false;
    // Follow the existing folders as far as they go; the rest is appended as given.
    std::string sCurrent = sRoot;
    bool bMissing = false;
    for (const std::string& sComponent : components)
    {
        if (!bMissing)
        {
            const std::vector<std::string> candidates = walk.FindCandidates(sCurrent, sComponent);
            if (!candidates.empty())
            {
                sCurrent = JoinPath(sCurrent, candidates.front());
                continue;
            }
            bMissing = true;
        }
        sCurrent = JoinPath(sCurrent, sComponent);
    }
    if (!StaysInsideRoot(walk.GetRealRoot(), sCurrent))
    {
        ReportLeavingLink(sRoot, sCurrent);
        return false;
    }
    sResolved = sCurrent;
    return true;
}

// Read by VisionTestAccess::GetFolderListingCount.
uint64_t VisFilePathGetFolderListingCount() { return s_uFolderListings.load(); }
