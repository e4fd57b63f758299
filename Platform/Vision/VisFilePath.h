// Paths as the game's data writes them: relative to the data roots, '\' or '/' between
// components, names matched without regard to case as on Windows. A path must stay inside
// the data roots: absolute paths and '..' that climb above a root are refused.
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
    // Finds the components below a real directory, each matched against the directory's
    // entries: the exact name first, otherwise the first name in byte order that equals it
    // without regard to case. With bAllowMissingTail, the components from the first missing
    // one on are appended as given (for creating a file and its folders); otherwise a missing
    // component fails.
    static bool Resolve(const std::string& sRoot, const std::vector<std::string>& components, bool bAllowMissingTail,
                        std::string& sResolved);
};
