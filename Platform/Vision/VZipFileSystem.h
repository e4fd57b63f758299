// A mounted data archive: a zip file (".v") read with libzip. Its entries are looked up by
// the same rules as the files of a data directory (components split at '/' or '\', names
// matched without regard to case). An entry whose name would leave the archive (an absolute
// name, a drive, '..' above its top), a second entry of the same name, an entry too large and
// the entries beyond the count limit are left out when the archive is mounted and named in
// its problems, and so is an entry whose declared size its compressed bytes cannot give (a
// stored entry of another size, a deflated one beyond deflate's greatest ratio). An entry is
// read into memory when it is opened, in pieces, so that memory follows the bytes its data
// gives rather than its declared size; its size and checksum are checked. Used from several
// threads at once (one lock per archive).
#pragma once

#include "Platform/Vision/VisFileSystem.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

class VZipFileSystem : public IVFileSystem
{
public:
    // The largest archive file mounted, its most entries and the largest entry read (bytes,
    // once uncompressed): far above the game's data, far below what would exhaust memory.
    static constexpr uint64_t MAX_ARCHIVE_SIZE = 4ull * 1024 * 1024 * 1024;
    static constexpr int64_t MAX_ENTRIES = 65536;
    static constexpr uint64_t MAX_ENTRY_SIZE = 256ull * 1024 * 1024;
    static constexpr size_t MAX_NAME_LENGTH = 1024;

    // Opens the archive at the absolute path; null when it cannot be mounted, with the reason
    // in sProblems. A mounted archive may still list the entries it left out in sProblems.
    static std::unique_ptr<VZipFileSystem> Mount(const std::string& sArchivePath, std::string& sProblems);
    // The same for an archive's bytes in memory (kept by the archive), named sName; the same
    // bytes mount as they would from a file (no bytes are no archive).
    static std::unique_ptr<VZipFileSystem> MountFromMemory(const uint8_t* pBytes, size_t uSize, const std::string& sName,
                                                           std::string& sProblems);
    ~VZipFileSystem() override;

    const std::string& GetName() const override { return m_sPath; }
    IVFileInStream* Open(const VisPathComponents& path, const std::string& sName) override;
    bool Exists(const VisPathComponents& path) override;
    // Archives are read only.
    IVFileOutStream* Create(const VisPathComponents&, const std::string&) override { return nullptr; }
    bool GetNativePath(const VisPathComponents&, std::string&) override { return false; }

    // The number of entries that can be opened.
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    // The names entries are found under: components lower-cased, joined with '/'.
    std::vector<std::string> GetEntryNames() const;

private:
    VZipFileSystem(const std::string& sPath, zip* pArchive, uint64_t uArchiveSize);
    // Indexes the entries of an opened archive of uArchiveSize bytes.
    static std::unique_ptr<VZipFileSystem> Index(const std::string& sPath, zip* pArchive, uint64_t uArchiveSize,
                                                 std::string& sProblems);
    // The key of a path: its components lower-cased and joined with '/'.
    static std::string MakeKey(const VisPathComponents& path);

    std::string m_sPath;
    std::mutex m_Mutex;
    zip* m_pArchive;
    uint64_t m_uArchiveSize; // bytes
    std::vector<uint8_t> m_Bytes; // an archive mounted from memory
    std::unordered_map<std::string, uint64_t> m_Entries; // key -> entry index
};

// The full-cache request of the engine's zip stream: the next archive entry this thread opens
// is read in one piece. Entries are always read in one piece here; the request is kept per
// thread and taken by that thread's next open of an archive entry.
class VZipFileInStream
{
public:
    static void RequestNextOpenedFileFullCached();
    // Whether a request waits on this thread.
    static bool IsFullCacheRequested();
    // Takes this thread's request (the archive's open calls it).
    static bool TakeFullCacheRequest();
};
