/*
 * Mounts zip archives and hands out their entries as memory streams. Mount and MountFromMemory
 * open the archive with libzip and pass it to Index, which checks each entry and records the
 * accepted ones in m_Entries under a normalized key. Open finds an entry by that key, unpacks it
 * whole into a VMemoryStream and returns a reader on it. The key map does not change after
 * mounting, so lookups need no lock; m_Mutex guards the libzip handle, which the opens of an
 * archive share.
 */
#include "Platform/Vision/VZipFileSystem.h"

#include "Platform/Vision/VMemoryStream.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFilePath.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// One flag per thread, so it needs no lock and one thread's open cannot use up another's request.
thread_local bool t_bFullCacheRequested = false;

// Folds A to Z only: the result does not depend on the locale, and the bytes of multibyte UTF-8
// characters stay as they are.
std::string LowerAscii(const std::string& sText)
{
    std::string sLower(sText);
    for (char& c : sLower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return sLower;
}

void AddProblem(std::string& sProblems, const std::string& sProblem)
{
    if (!sProblems.empty())
        sProblems += "; ";
    sProblems += sProblem;
}

// Shown in problems: at most 80 characters, control characters as '?'.
std::string Printable(const char* szText)
{
    std::string sText;
    for (const char* p = szText; *p && sText.size() < 80; ++p)
        sText += (static_cast<unsigned char>(*p) < 32 || *p == 127) ? '?' : *p;
    return sText;
}
// Deflate turns at most 258 bytes into one match of about two bits: no entry grows more than
// this many times its compressed size (with a little room for a short stream's own bytes).
constexpr uint64_t ZIP_DEFLATE_MAX_RATIO = 1032;
constexpr uint64_t ZIP_DEFLATE_ROOM = 1024;
// Bytes an entry is read in at a time: memory follows the data the entry gives, not its
// declared size.
constexpr size_t ZIP_READ_PIECE = 256 * 1024;

// Why an entry's declared size cannot come from its compressed data within an archive of
// uArchiveSize bytes, or "" when it can (or the method's ratio is not known).
std::string ZipEntrySizeFault(const zip_stat_t& stat, uint64_t uArchiveSize)
{
    if (!(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD))
        return "";
    // This test must come first: it bounds comp_size by the archive's size, at most 4 GiB, so the
    // multiplication by the ratio below cannot overflow 64 bits.
    if (stat.comp_size > uArchiveSize)
        return "stores more bytes than the archive holds";
    if (stat.comp_method == ZIP_CM_STORE && stat.size != stat.comp_size)
        return "declares " + std::to_string(stat.size) + " bytes but stores " + std::to_string(stat.comp_size);
    // For 100 compressed bytes the limit is 100 * 1032 + 1024 = 104224; a declared size of 104225
    // is refused.
    if (stat.comp_method == ZIP_CM_DEFLATE && stat.size > stat.comp_size * ZIP_DEFLATE_MAX_RATIO + ZIP_DEFLATE_ROOM)
        return "declares " + std::to_string(stat.size) + " bytes, more than its " + std::to_string(stat.comp_size) +
               " compressed bytes can give";
    return "";
}
} // namespace

void VZipFileInStream::RequestNextOpenedFileFullCached() { t_bFullCacheRequested = true; }

bool VZipFileInStream::IsFullCacheRequested() { return t_bFullCacheRequested; }

bool VZipFileInStream::TakeFullCacheRequest()
{
    const bool bRequested = t_bFullCacheRequested;
    t_bFullCacheRequested = false;
    return bRequested;
}

// Index stores entries under this form and Open and Exists search by it, so a change here applies
// to both sides at once.
std::string VZipFileSystem::MakeKey(const VisPathComponents& path)
{
    return LowerAscii(VisFilePath::Join(path));
}

VZipFileSystem::VZipFileSystem(const std::string& sPath, zip* pArchive, uint64_t uArchiveSize)
    : m_sPath(sPath), m_pArchive(pArchive), m_uArchiveSize(uArchiveSize)
{
}

VZipFileSystem::~VZipFileSystem()
{
    // Closes the archive without writing anything. This runs before the members are destroyed, so
    // m_Bytes, which an archive mounted from memory reads from, still exists.
    if (m_pArchive)
        zip_discard(m_pArchive);
}

std::unique_ptr<VZipFileSystem> VZipFileSystem::Mount(const std::string& sArchivePath, std::string& sProblems)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(sArchivePath), ec))
    {
        AddProblem(sProblems, "not a file");
        return nullptr;
    }
    const uintmax_t uSize = fs::file_size(fs::path(sArchivePath), ec);
    if (ec || uSize > MAX_ARCHIVE_SIZE)
    {
        AddProblem(sProblems, ec ? "its size cannot be read" : "larger than the archive limit");
        return nullptr;
    }
    int iError = 0;
    // ZIP_CHECKCONS makes libzip apply stricter consistency checks and refuse an archive that
    // fails them.
    zip* pArchive = zip_open(sArchivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &iError);
    if (!pArchive)
    {
        zip_error_t error;
        zip_error_init_with_code(&error, iError);
        // The text belongs to the error object, so it is copied into sProblems before
        // zip_error_fini.
        AddProblem(sProblems, std::string("not a readable zip archive (") + zip_error_strerror(&error) + ")");
        zip_error_fini(&error);
        return nullptr;
    }
    return Index(sArchivePath, pArchive, static_cast<uint64_t>(uSize), sProblems);
}

std::unique_ptr<VZipFileSystem> VZipFileSystem::MountFromMemory(const uint8_t* pBytes, size_t uSize,
                                                                const std::string& sName, std::string& sProblems)
{
    if (uSize > MAX_ARCHIVE_SIZE)
    {
        AddProblem(sProblems, "larger than the archive limit");
        return nullptr;
    }
    // libzip takes an empty buffer for an empty archive, an empty file for none: no bytes are
    // no archive, wherever they lie.
    if (uSize == 0)
    {
        AddProblem(sProblems, "not a readable zip archive (the archive is empty)");
        return nullptr;
    }
    // The archive keeps its own copy, so the caller may release pBytes after the call.
    std::vector<uint8_t> bytes(pBytes, pBytes + uSize);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; the vector remains its owner.
    zip_source_t* pSource = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip* pArchive = pSource ? zip_open_from_source(pSource, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!pArchive)
    {
        AddProblem(sProblems, std::string("not a readable zip archive (") + zip_error_strerror(&error) + ")");
        zip_error_fini(&error);
        // A failed open leaves the source with the caller, while a successful one hands it to the
        // archive. Freeing it is therefore right on this path only.
        if (pSource)
            zip_source_free(pSource);
        return nullptr;
    }
    zip_error_fini(&error);
    std::unique_ptr<VZipFileSystem> pFileSystem = Index(sName, pArchive, uSize, sProblems);
    // The source reads the vector's buffer, which moving the vector keeps.
    pFileSystem->m_Bytes = std::move(bytes);
    return pFileSystem;
}

std::vector<std::string> VZipFileSystem::GetEntryNames() const
{
    std::vector<std::string> names;
    names.reserve(m_Entries.size());
    for (const auto& entry : m_Entries)
        names.push_back(entry.first);
    return names;
}

std::unique_ptr<VZipFileSystem> VZipFileSystem::Index(const std::string& sArchivePath, zip* pArchive,
                                                      uint64_t uArchiveSize, std::string& sProblems)
{
    // Owns pArchive from here on, so the archive is closed even if indexing throws. The result is
    // never null: bad entries are only left out.
    std::unique_ptr<VZipFileSystem> pFileSystem(new VZipFileSystem(sArchivePath, pArchive, uArchiveSize));
    const zip_int64_t iCount = zip_get_num_entries(pArchive, 0);
    if (iCount > MAX_ENTRIES)
        AddProblem(sProblems, "more than " + std::to_string(MAX_ENTRIES) + " entries; the rest are left out");
    int iLeftOut = 0;
    for (zip_int64_t i = 0; i < iCount && i < MAX_ENTRIES; ++i)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // The name and the size must both be present, because the checks below read them.
        if (zip_stat_index(pArchive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE))
        {
            AddProblem(sProblems, "entry " + std::to_string(i) + " cannot be read; left out");
            continue;
        }
        const std::string sName(stat.name);
        // Folder entries are skipped without a problem, as only files are looked up.
        if (!sName.empty() && (sName.back() == '/' || sName.back() == '\\'))
            continue; // a folder
        VisPathComponents path;
        if (sName.size() > MAX_NAME_LENGTH || !VisFilePath::Normalize(sName.c_str(), path))
        {
            // Only the first 10 refused names are listed, so that a bad archive cannot flood the
            // report: 25 of them give 10 messages and a closing "15 more".
            if (++iLeftOut <= 10)
                AddProblem(sProblems, "entry '" + Printable(stat.name) + "' names a place outside the archive; left out");
            continue;
        }
        if (stat.size > MAX_ENTRY_SIZE)
        {
            AddProblem(sProblems, "entry '" + Printable(stat.name) + "' is larger than the entry limit; left out");
            continue;
        }
        const std::string sSizeFault = ZipEntrySizeFault(stat, uArchiveSize);
        if (!sSizeFault.empty())
        {
            AddProblem(sProblems, "entry '" + Printable(stat.name) + "' " + sSizeFault + "; left out");
            continue;
        }
        const std::string sKey = MakeKey(path);
        // emplace keeps the first entry of a key: after "Data/A.txt", an entry "data/a.txt" has
        // the same key and is reported.
        if (!pFileSystem->m_Entries.emplace(sKey, static_cast<uint64_t>(i)).second)
            AddProblem(sProblems, "entry '" + Printable(stat.name) + "' repeats an earlier name; left out");
    }
    if (iLeftOut > 10)
        AddProblem(sProblems, std::to_string(iLeftOut - 10) + " more entries outside the archive left out");
    return pFileSystem;
}

bool VZipFileSystem::Exists(const VisPathComponents& path)
{
    return m_Entries.count(MakeKey(path)) != 0;
}

// Returns a stream the caller ends with Close, or null when the entry is absent or cannot be read
// in full.
IVFileInStream* VZipFileSystem::Open(const VisPathComponents& path, const std::string& sName)
{
    const auto it = m_Entries.find(MakeKey(path));
    if (it == m_Entries.end())
        return nullptr;
    // Taken only once the entry is found, so a failed lookup leaves the request for the thread's
    // next open.
    VZipFileInStream::TakeFullCacheRequest();
    // Held until the entry is unpacked, since the calls below work on the one archive handle;
    // other opens of this archive wait meanwhile.
    std::lock_guard<std::mutex> lock(m_Mutex);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_pArchive, it->second, 0, &stat) != 0 || stat.size > MAX_ENTRY_SIZE ||
        !ZipEntrySizeFault(stat, m_uArchiveSize).empty())
        return nullptr;
    zip_file_t* pFile = zip_fopen_index(m_pArchive, it->second, 0);
    if (!pFile)
    {
        Vision::Error.Warning("archive %s: entry '%s' cannot be opened (%s)", m_sPath.c_str(), sName.c_str(),
                     zip_strerror(m_pArchive));
        return nullptr;
    }
    // The declared size is the entry's claim: the block grows with the bytes its data gives,
    // so an entry that claims more than it holds costs no more than what it holds.
    VSmartPtr<VMemoryStream> spMemory = new VMemoryStream(sName.c_str());
    std::vector<uint8_t>& bytes = spMemory->GetBytes();
    const size_t uDeclared = static_cast<size_t>(stat.size);
    bool bGood = true;
    while (bytes.size() < uDeclared)
    {
        const size_t uDone = bytes.size();
        // With full reads, an entry of 600 KiB comes in pieces of 256, 256 and 88 KiB.
        const size_t uPiece = std::min(ZIP_READ_PIECE, uDeclared - uDone);
        // Doubles the capacity to keep copying low, but never beyond the declared size: for those
        // 600 KiB it goes to 256, 512 and then 600, not 1024.
        if (bytes.capacity() < uDone + uPiece)
            bytes.reserve(std::min(uDeclared, std::max(uDone * 2, uDone + uPiece)));
        bytes.resize(uDone + uPiece);
        const zip_int64_t iRead = zip_fread(pFile, bytes.data() + uDone, uPiece);
        // 0 means the data ended before the declared size, a negative value that reading failed;
        // both make the entry damaged.
        if (iRead <= 0)
        {
            bGood = false;
            break;
        }
        // A read may give less than asked for; trimming to what came lets the next piece follow
        // directly.
        bytes.resize(uDone + static_cast<size_t>(iRead));
    }
    // Reading past the end makes libzip check the checksum and that the entry holds no more.
    uint8_t uExtra = 0;
    // An empty entry skips the loop but is still checked here. Only 0 passes: 1 is a byte too
    // many, a negative value a failed check.
    if (bGood && zip_fread(pFile, &uExtra, 1) != 0)
        bGood = false;
    // Closed before the result is judged, so the damaged path releases it as well.
    zip_fclose(pFile);
    if (!bGood)
    {
        Vision::Error.Warning("archive %s: entry '%s' is damaged and cannot be read", m_sPath.c_str(), sName.c_str());
        return nullptr;
    }
    // The reader takes its own reference, so the block outlives spMemory and goes when the stream
    // is closed.
    return new VMemoryInStream(spMemory.GetPtr(), sName.c_str());
}
