// A file layer that lays the data's folders flat: with flattening on, a file named by a path is
// looked for under one flat name made of a hash of its folder (eight upper-case hexadecimal
// digits), "_" and the file's own name, so "Models\Plane.model" is sought as
// "<hash of models>_Plane.model". It stands in front of the 3D engine's file-stream manager
// when installed and passes every open, create and look-up on with the mapped name; with
// flattening off (as after construction) names pass unchanged. Nothing in the game installs it
// or turns flattening on. The installed one is process-wide; names may be mapped on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class CFlatFileStreamManager;
class IVFileStreamManager;

class CFlatFileSystemManager
{
public:
    // Folders are hashed up to this many characters (the table of powers of 31); a name whose
    // folder is longer cannot be mapped.
    static constexpr int HASHED_FOLDER_LENGTH = 1024;

    // Wraps the engine-side manager given (one reference held); flattening off.
    explicit CFlatFileSystemManager(IVFileStreamManager* pWrapped);
    ~CFlatFileSystemManager();
    CFlatFileSystemManager(const CFlatFileSystemManager&) = delete;
    CFlatFileSystemManager& operator=(const CFlatFileSystemManager&) = delete;

    void SetFlattening(bool bFlatten) { m_bFlatten.store(bFlatten); }
    bool IsFlattening() const { return m_bFlatten.load(); }

    // The name the wrapped manager is asked for: the name itself with flattening off, else the
    // flat name. False (reported) for a name whose folder is longer than the hashed length.
    bool MapFileName(const char* szFileName, std::string& sMapped) const;
    // The hash of a folder text already normalised (lower case, "\" separators): the sum of its
    // characters, as signed bytes, times 31 to the power of their distance from its end, in 32
    // bits; false for a folder longer than the hashed length.
    bool HashFolder(const std::string& sFolder, uint32_t& uHash) const;
    // 31 to the power k in 32 bits, 0 <= k < HASHED_FOLDER_LENGTH.
    uint32_t GetPower(int iExponent) const { return m_auPowers[iExponent]; }

    // The engine-side manager this object is (what the engine opens files through when it is
    // installed), and the one it wraps.
    IVFileStreamManager* GetStreamManager() const;
    IVFileStreamManager* GetWrappedManager() const;

    // Makes one over the engine's current file-stream manager and installs it in front of it,
    // once; the installed one is kept in a process-wide pointer.
    static void InstallFlatFileSystem();
    // Gives the engine the manager the installed one wraps (when the flat one is still the
    // engine's) and deletes the installed one.
    static void RemoveFlatFileSystem();
    static CFlatFileSystemManager* GetInstalled();

private:
    uint32_t m_auPowers[HASHED_FOLDER_LENGTH];
    CFlatFileStreamManager* m_pStreamManager; // one reference held
    IVFileStreamManager* m_pWrapped;          // one reference held
    std::atomic<bool> m_bFlatten{false};
};
