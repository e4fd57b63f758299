#include "Platform/Vision/VisFilePath.h"

#include "Platform/Vision/VisError.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string LowerAscii(const std::string& sText)
{
    std::string sLower(sText);
    for (char& c : sLower)
        c = LowerAscii(c);
    return sLower;
}

// Folder listings made by look-ups since the process started (test access).
std::atomic<uint64_t> s_uFolderListings{0};

// True when the real path (every link resolved) lies inside the real root.
bool IsInside(const fs::path& realRoot, const fs::path& realPath)
{
    auto itPath = realPath.begin();
    for (auto itRoot = realRoot.begin(); itRoot != realRoot.end(); ++itRoot, ++itPath)
        if (itPath == realPath.end() || *itPath != *itRoot)
            return false;
    return true;
}

// True when the path, every symbolic link on it followed, stays inside the root: a link in
// the data may point elsewhere in the data, not out of it.
bool StaysInsideRoot(const fs::path& realRoot, const fs::path& path)
{
    std::error_code ec;
    // A link whose target is missing would be followed by a later create.
    if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec))
        return false;
    const fs::path realPath = fs::weakly_canonical(path, ec);
    return !ec && IsInside(realRoot, realPath);
}

void ReportLeavingLink(const fs::path& root, const fs::path& path)
{
    Vision::Error.Warning("VisFilePath::Resolve: '%s' leads out of the data directory '%s' through a link; refused",
                          path.string().c_str(), root.string().c_str());
}

// One look-up's view of the folders it passes: each real folder (device and inode, so that
// two links to one folder are one folder) is listed once, and is followed only when it lies
// inside the root. A name is then matched against the listing in constant time.
class CFolderWalk
{
public:
    explicit CFolderWalk(const fs::path& root) : m_Root(root)
    {
        std::error_code ec;
        m_RealRoot = fs::weakly_canonical(root, ec);
        m_bRootKnown = !ec;
    }

    bool IsRootKnown() const { return m_bRootKnown; }
    const fs::path& GetRealRoot() const { return m_RealRoot; }
    // A link leading out of the root was met (and not followed).
    bool MetLeavingLink() const { return !m_LeavingLink.empty(); }
    const fs::path& GetLeavingLink() const { return m_LeavingLink; }

    // The entries of the folder that stand for the name: the exact name when it exists, then
    // every other entry that equals it without regard to case, in byte order, so that the
    // choice does not depend on the listing order. Empty when the path is no folder inside
    // the root.
    std::vector<std::string> FindCandidates(const fs::path& folder, const std::string& sName)
    {
        std::vector<std::string> vCandidates;
        const SFolder* pFolder = GetFolder(folder);
        if (!pFolder)
            return vCandidates;
        const auto it = pFolder->m_Names.find(LowerAscii(sName));
        if (it == pFolder->m_Names.end())
            return vCandidates;
        // Each spelling list is kept in byte order.
        vCandidates.reserve(it->second.size());
        if (std::binary_search(it->second.begin(), it->second.end(), sName))
            vCandidates.push_back(sName);
        for (const std::string& sEntry : it->second)
            if (sEntry != sName)
                vCandidates.push_back(sEntry);
        return vCandidates;
    }

    // The folder the path leads to, when it is a folder inside the root (listed on first
    // sight): its identity and its real path, every link resolved. False otherwise.
    bool EnterFolder(const fs::path& path, std::pair<dev_t, ino_t>& key, fs::path& realPath)
    {
        struct stat info = {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
        key = {info.st_dev, info.st_ino};
        const SFolder* pFolder = GetFolder(path, &info);
        if (!pFolder)
            return false;
        realPath = pFolder->m_RealPath;
        return true;
    }

private:
    struct SFolder
    {
        bool m_bInside = false;
        fs::path m_RealPath;
        // Lower-case name to the entries spelled that way.
        std::unordered_map<std::string, std::vector<std::string>> m_Names;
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
    SFolder* GetFolder(const fs::path& folder, const struct stat* pKnown = nullptr)
    {
        struct stat info = {};
        if (pKnown)
            info = *pKnown;
        else if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
            return nullptr;
        const std::pair<dev_t, ino_t> key{info.st_dev, info.st_ino};
        auto it = m_Folders.find(key);
        if (it == m_Folders.end())
        {
            SFolder record;
            std::error_code ec;
            record.m_RealPath = fs::canonical(folder, ec);
            record.m_bInside = m_bRootKnown && !ec && IsInside(m_RealRoot, record.m_RealPath);
            if (record.m_bInside)
            {
                ++s_uFolderListings;
                for (fs::directory_iterator entry(folder, ec), end; !ec && entry != end; entry.increment(ec))
                {
                    std::string sEntry = entry->path().filename().string();
                    record.m_Names[LowerAscii(sEntry)].push_back(std::move(sEntry));
                }
                for (auto& spellings : record.m_Names)
                    std::sort(spellings.second.begin(), spellings.second.end());
            }
            else if (m_LeavingLink.empty())
            {
                m_LeavingLink = folder;
            }
            it = m_Folders.emplace(key, std::move(record)).first;
        }
        return it->second.m_bInside ? &it->second : nullptr;
    }

    fs::path m_Root;
    fs::path m_RealRoot;
    bool m_bRootKnown = false;
    fs::path m_LeavingLink;
    std::unordered_map<std::pair<dev_t, ino_t>, SFolder, SKeyHash> m_Folders;
};

// The plain file the components name, searched breadth first: at each depth, every folder
// that the spellings found so far lead to, in the order a depth-first search would try them
// (the exact name before the other spellings, those in byte order), each real folder once
// and by its real path, so that no chain of links grows with the depth. The first plain file
// inside the root that the last component finds is the answer, the same a depth-first
// search over every spelling would give, in time linear in the depth.
bool FindFile(CFolderWalk& walk, const fs::path& root, const std::vector<std::string>& components, fs::path& resolved)
{
    if (components.empty() || !walk.IsRootKnown())
        return false;
    std::vector<fs::path> vFolders{walk.GetRealRoot()};
    for (size_t i = 0; i + 1 < components.size() && !vFolders.empty(); ++i)
    {
        std::vector<fs::path> vNext;
        std::set<std::pair<dev_t, ino_t>> seen;
        for (const fs::path& folder : vFolders)
            for (const std::string& sCandidate : walk.FindCandidates(folder, components[i]))
            {
                std::pair<dev_t, ino_t> key;
                fs::path realFolder;
                if (walk.EnterFolder(folder / sCandidate, key, realFolder) && seen.insert(key).second)
                    vNext.push_back(realFolder);
            }
        vFolders.swap(vNext);
    }
    bool bLeaving = false;
    for (const fs::path& folder : vFolders)
        for (const std::string& sCandidate : walk.FindCandidates(folder, components.back()))
        {
            const fs::path path = folder / sCandidate;
            std::error_code ec;
            if (!fs::is_regular_file(path, ec))
                continue;
            if (StaysInsideRoot(walk.GetRealRoot(), path))
            {
                resolved = path;
                return true;
            }
            if (!bLeaving)
                ReportLeavingLink(root, path);
            bLeaving = true;
        }
    if (!bLeaving && walk.MetLeavingLink())
        ReportLeavingLink(root, walk.GetLeavingLink());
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
    const fs::path root(sRoot);
    CFolderWalk walk(root);
    fs::path resolved;
    if (FindFile(walk, root, components, resolved))
    {
        sResolved = resolved.string();
        return true;
    }
    if (!bAllowMissingTail || !walk.IsRootKnown())
        return false;
    // Follow the existing folders as far as they go; the rest is appended as given.
    fs::path current(root);
    bool bMissing = false;
    for (const std::string& sComponent : components)
    {
        if (!bMissing)
        {
            const std::vector<std::string> candidates = walk.FindCandidates(current, sComponent);
            if (!candidates.empty())
            {
                current /= candidates.front();
                continue;
            }
            bMissing = true;
        }
        current /= sComponent;
    }
    if (!StaysInsideRoot(walk.GetRealRoot(), current))
    {
        ReportLeavingLink(root, current);
        return false;
    }
    sResolved = current.string();
    return true;
}

// Read by VisionTestAccess::GetFolderListingCount.
uint64_t VisFilePathGetFolderListingCount() { return s_uFolderListings.load(); }
