#include "Platform/Vision/VisFilePath.h"

#include "Platform/Vision/VisError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The entries of the folder that stand for the name: the exact name when it exists, then
// every other entry that equals it without regard to case, in byte order, so that the
// choice does not depend on the listing order.
std::vector<std::string> FindCandidates(const fs::path& folder, const std::string& sName)
{
    std::vector<std::string> candidates;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return candidates;
    const bool bExact = fs::exists(fs::symlink_status(folder / sName, ec));
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string sEntry = it->path().filename().string();
        if (sEntry != sName && VisFilePath::EqualsNoCase(sEntry, sName))
            candidates.push_back(sEntry);
    }
    std::sort(candidates.begin(), candidates.end());
    if (bExact)
        candidates.insert(candidates.begin(), sName);
    return candidates;
}

// True when the path, every symbolic link on it followed, stays inside the root: a link in
// the data may point elsewhere in the data, not out of it.
bool StaysInsideRoot(const fs::path& root, const fs::path& path)
{
    std::error_code ec;
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec)
        return false;
    // A link whose target is missing would be followed by a later create.
    if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec))
        return false;
    const fs::path realPath = fs::weakly_canonical(path, ec);
    if (ec)
        return false;
    auto itPath = realPath.begin();
    for (auto itRoot = realRoot.begin(); itRoot != realRoot.end(); ++itRoot, ++itPath)
        if (itPath == realPath.end() || *itPath != *itRoot)
            return false;
    return true;
}

void ReportLeavingLink(const fs::path& root, const fs::path& path)
{
    Vision::Error.Warning("VisFilePath::Resolve: '%s' leads out of the data directory '%s' through a link; refused",
                          path.string().c_str(), root.string().c_str());
}

// Depth first over the candidates, so that a folder present in two spellings is searched
// in both. The last component must be a plain file inside the root.
bool ResolveFrom(const fs::path& root, const fs::path& current, const std::vector<std::string>& components,
                 size_t iNext, fs::path& resolved)
{
    if (iNext == components.size())
    {
        std::error_code ec;
        if (!fs::is_regular_file(current, ec))
            return false;
        if (!StaysInsideRoot(root, current))
        {
            ReportLeavingLink(root, current);
            return false;
        }
        resolved = current;
        return true;
    }
    for (const std::string& sCandidate : FindCandidates(current, components[iNext]))
        if (ResolveFrom(root, current / sCandidate, components, iNext + 1, resolved))
            return true;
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
    fs::path resolved;
    if (ResolveFrom(root, root, components, 0, resolved))
    {
        sResolved = resolved.string();
        return true;
    }
    if (!bAllowMissingTail)
        return false;
    // Follow the existing folders as far as they go; the rest is appended as given.
    fs::path current(root);
    bool bMissing = false;
    for (const std::string& sComponent : components)
    {
        if (!bMissing)
        {
            const std::vector<std::string> candidates = FindCandidates(current, sComponent);
            if (!candidates.empty())
            {
                current /= candidates.front();
                continue;
            }
            bMissing = true;
        }
        current /= sComponent;
    }
    if (!StaysInsideRoot(root, current))
    {
        ReportLeavingLink(root, current);
        return false;
    }
    sResolved = current.string();
    return true;
}
