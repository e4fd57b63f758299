// Paths as the game's data writes them: relative to the data roots, '\' or '/' between
// components, names matched without regard to case as on Windows. A path must stay inside
// the data roots: absolute paths, '..' that climb above a root and symbolic links that lead
// out of one are refused.
#pragma once

#include <string>
#include <vector>

class VisFilePath
{
public:
    // Splits the path into components: both separators split, empty and '.' components are
    // dropped, '..' removes the component before it. False for an empty path, an absolute
    // path (leading separator, drive letter or any ':'), or a '..' that leaves the root.
    static bool Normalize(const char* szPath, std::vector<std::string>& components);
    // The components joined with '/'.
    static std::string Join(const std::vector<std::string>& components);
    // ASCII comparison without regard to case.
    static bool EqualsNoCase(const std::string& sA, const std::string& sB);
    // Finds the plain file the components name below a real directory, each component
    // matched against the directory's entries: the exact name first, then the names that
    // equal it without regard to case in byte order (every spelling of a folder is searched).
    // Each real folder is listed at most once per look-up, so the time grows with the depth
    // and the folders that match, even where links inside the root make loops. With
    // bAllowMissingTail, when there is no such file the existing folders are followed as far
    // as they go and the remaining components appended as given (for creating a file and its
    // folders); otherwise nothing found fails. A symbolic link that leads out of the root is
    // not followed, and a look-up it stops is refused with a report.
    static bool Resolve(const std::string& sRoot, const std::vector<std::string>& components, bool bAllowMissingTail,
                        std::string& sResolved);
};
