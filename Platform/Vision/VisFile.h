// The engine's file manager (Vision::File). Opening, creating and looking for files by name
// go through the installed file-stream manager (VisFileStreamManager.h): the engine's own
// searches the data roots in the order they were mounted; the first that holds a file opens
// it. A data root is a folder or a mounted zip archive (VZipFileSystem.h). Names are relative to the roots, take '\'
// or '/', and match without regard to case. A name that would leave the roots is refused
// with a report; a file that is simply absent gives null without one. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IVFileInStream;
class IVFileOutStream;
class IVFileStreamManager;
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
    // The whole file as text, at most iMaxSize bytes; false with the reason when it is missing,
    // larger or cannot be read whole.
    bool ReadText(const char* szFileName, int64_t iMaxSize, std::string& sText, std::string& sError);
    // The path on disk of the file that Open would open, for libraries that open files
    // themselves; false when it is not a plain file of a data directory.
    bool GetNativePath(const char* szFileName, std::string& sNativePath);

    // The installed file-stream manager: the engine's own until another is installed.
    IVFileStreamManager* GetManager();
    // Installs pManager in front of everything opened by name and holds a reference to it;
    // null installs the engine's own again.
    void SetManager(IVFileStreamManager* pManager);
    // The engine's own manager, which searches the data roots.
    IVFileStreamManager* GetDefaultManager();

    // Mounts a folder, or a zip archive file, after the roots already mounted ('\' and '/'
    // both separate folders). False (reported) when it is neither or the archive cannot be
    // read; sProblems (when given) receives the reason, or for a mounted archive the entries
    // it left out (VZipFileSystem).
    bool AddDataDirectory(const char* szDirectory, std::string* pProblems = nullptr);
    // Unmounts the root mounted under this folder or archive path; false when none is.
    bool RemoveDataDirectory(const char* szDirectory);
    // Mounts another kind of root (an archive) after the roots already mounted.
    void AddFileSystem(std::unique_ptr<IVFileSystem> pFileSystem);
    void RemoveAllDataDirectories();
    int GetDataDirectoryCount() const;
    // The root's name (its absolute folder); empty for an index out of range.
    std::string GetDataDirectory(int iIndex) const;

    // What the engine's own manager does: the look-ups in the roots, by a name relative to them.
    IVFileInStream* OpenInRoots(const char* szFileName);
    IVFileOutStream* CreateInRoots(const char* szFileName);
    bool ExistsInRoots(const char* szFileName);
    bool GetNativePathInRoots(const char* szFileName, std::string& sNativePath);

    VisFile_cl();
    ~VisFile_cl();

private:
    // The root name of a folder or archive path: absolute, normalised, without a final '/';
    // empty when the path is empty.
    static std::string MakeRootName(const char* szDirectory);
    // Normalises the name (and folder) into components; reports and returns false when refused.
    bool MakePath(const char* szMethod, const char* szFileName, const char* szPath, std::vector<std::string>& path,
                  std::string& sName) const;
    std::vector<std::shared_ptr<IVFileSystem>> GetRoots() const;

    mutable std::mutex m_Mutex;
    std::vector<std::shared_ptr<IVFileSystem>> m_Roots; // in search order
    IVFileStreamManager* m_pDefaultManager;             // the engine's own, one reference held
    IVFileStreamManager* m_pManager;                    // the installed one, one reference held
};

namespace Vision
{
extern VisFile_cl File;
}
