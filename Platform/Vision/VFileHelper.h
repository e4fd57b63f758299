// Tests on paths of the machine's file system (not of the data roots): whether a file or a
// folder exists there. '\' and '/' both separate folders.
#pragma once

class VFileHelper
{
public:
    // True when the path names an existing plain file.
    static bool Exists(const char* szNativePath);
    // True when the path names an existing folder.
    static bool ExistsDir(const char* szNativePath);
};
