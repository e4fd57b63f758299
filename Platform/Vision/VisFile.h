// The engine's file manager (Vision::File). Data roots are searched in the order they were
// mounted; the first that holds a file opens it. Names are relative to the roots, take '\'
// or '/', and match without regard to case. A name that would leave the roots is refused
// with a report; a file that is simply absent gives null without one. Any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IVFileInStream;
class IVFileOutStream;
class IVFileSystem;

class VisFile_cl
{
public:
    // Opens szFileName (inside folder szPath of the roots when given) for reading; null when
    // no root holds it, the name is refused or a device error was not overcome (VFileAccess).
    // Flags are accepted and ignored.
    IVFileInStream* Open(const char* szFileName, const char* szPath = nullptr, int iFlags = 0);
    // Creates or truncates the file in the first root that can be written; null when none can.
    IVFileOutStream* Create(const char* szFileName, const char* szPath = nullptr, int iFlags = 0);
    bool Exists(const char* szFileName, const char* szPath = nullptr);
    // The path on disk of the file that Open would open, for libraries that open files
    // themselves; false when it is not a plain file of a data directory.
    bool GetNativePath(const char* szFileName, std::string& sNativePath);

    // Mounts a folder after the roots already mounted; false (reported) when it is not a folder.
    bool AddDataDirectory(const char* szDirectory);
    // Mounts another kind of root (an archive) after the roots already mounted.
    void AddFileSystem(std::unique_ptr<IVFileSystem> pFileSystem);
    void RemoveAllDataDirectories();
    int GetDataDirectoryCount() const;
    // The root's name (its absolute folder); empty for an index out of range.
    std::string GetDataDirectory(int iIndex) const;

private:
    // Normalises the name (and folder) into components; reports and returns false when refused.
    bool MakePath(const char* szMethod, const char* szFileName, const char* szPath, std::vector<std::string>& path,
                  std::string& sName) const;
    std::vector<std::shared_ptr<IVFileSystem>> GetRoots() const;

    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<IVFileSystem>> m_Roots; // in search order
};

namespace Vision
{
extern VisFile_cl File;
}
