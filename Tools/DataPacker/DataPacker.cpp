/*
 * Collects the files to pack, sorts them by entry name and builds a zip archive with libzip under
 * a temporary name, which is then renamed over the target. The collecting pass fills a list of
 * entry names and paths, and the packing pass reads each file whole into memory before handing it
 * to libzip. Those buffers must outlive zip_close, which does the compressing and writing.
 * Failures put a reason in sError and return before the rename, or when the rename itself fails.
 */
#include "Tools/DataPacker/DataPacker.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// 2001-01-01 00:00:00 UTC: every entry's time stamp.
constexpr time_t PACKED_TIME = 978307200;

// One file to pack: with the data folder "Data", the path Data/Sound/a.wav gets the entry name
// "Sound/a.wav".
struct SPackedFile
{
    std::string sEntryName;
    fs::path path;
};
} // namespace

bool PackDataArchive(const std::string& sDataFolder, const std::vector<std::string>& folders,
                     const std::string& sArchivePath, std::string& sError, const std::vector<std::string>& excluded)
{
    std::vector<SPackedFile> files;
    std::error_code ec;
    const fs::path base(sDataFolder);
    for (const std::string& sFolder : folders)
    {
        // Joining "." would give paths such as Data/./Sound, whose first component below the data
        // folder is "." and so would match no excluded name.
        const fs::path folder = sFolder == "." ? base : base / sFolder;
        // A file named directly is taken as it is; the dot and exclusion tests below apply to what
        // is found inside folders.
        if (fs::is_regular_file(folder, ec))
        {
            files.push_back({folder.lexically_relative(base).generic_string(), folder});
            continue;
        }
        if (!fs::is_directory(folder, ec))
        {
            sError = "'" + folder.string() + "' is neither a folder nor a file";
            return false;
        }
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        {
            const fs::path relative = it->path().lexically_relative(base);
            // The first component below the data folder decides exclusion: "Sound/a.wav" is left
            // out by "Sound", but "XML/Sound/a.xml" is not.
            const std::string sTop = relative.begin()->string();
            const bool bExcluded = std::find(excluded.begin(), excluded.end(), sTop) != excluded.end();
            if (bExcluded || it->path().filename().string().rfind('.', 0) == 0)
            {
                // Without this the iterator would still descend, and files with ordinary names
                // inside a dot folder would be packed.
                if (it->is_directory(ec))
                    it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file(ec))
                continue;
            files.push_back({relative.generic_string(), it->path()});
        }
        if (ec)
        {
            sError = "'" + folder.string() + "' cannot be listed";
            return false;
        }
    }
    // Directory iteration has no specified order, so sorting is what makes the entry order
    // repeatable.
    std::sort(files.begin(), files.end(),
              [](const SPackedFile& a, const SPackedFile& b) { return a.sEntryName < b.sEntryName; });

    // Written beside the target and renamed over it once whole.
    const std::string sTemporary = sArchivePath + ".writing";
    // A bare file name such as "data.v" has no parent to create.
    if (fs::path(sArchivePath).has_parent_path())
        fs::create_directories(fs::path(sArchivePath).parent_path(), ec);
    fs::remove(sTemporary, ec);
    int iError = 0;
    zip_t* pArchive = zip_open(sTemporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &iError);
    if (!pArchive)
    {
        sError = "'" + sTemporary + "' cannot be created";
        return false;
    }
    // libzip reads the added files when the archive is closed, so their bytes stay alive here.
    std::vector<std::string> contents;
    // Reserving keeps the strings in place. A short string holds its bytes inside the object, so a
    // reallocation would invalidate the pointer libzip was given.
    contents.reserve(files.size());
    for (const SPackedFile& file : files)
    {
        std::ifstream in(file.path, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without the end-of-file bit, and is
        // caught here.
        if (!in.good() && !in.eof())
        {
            sError = "'" + file.path.string() + "' cannot be read";
            zip_discard(pArchive);
            return false;
        }
        const std::string& sBytes = contents.back();
        zip_source_t* pSource = zip_source_buffer(pArchive, sBytes.data(), sBytes.size(), 0);
        const zip_int64_t iIndex =
            pSource ? zip_file_add(pArchive, file.sEntryName.c_str(), pSource, ZIP_FL_ENC_UTF_8) : -1;
        // A name already in the archive is refused, so overlapping arguments such as "." and "XML"
        // end here. On failure the source still belongs to the caller; after a successful add the
        // archive owns it.
        if (iIndex < 0)
        {
            if (pSource)
                zip_source_free(pSource);
            sError = "'" + file.sEntryName + "' cannot be added (" + zip_strerror(pArchive) + ")";
            zip_discard(pArchive);
            return false;
        }
        zip_set_file_compression(pArchive, static_cast<zip_uint64_t>(iIndex), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(pArchive, static_cast<zip_uint64_t>(iIndex), PACKED_TIME, 0);
    }
    if (zip_close(pArchive) != 0)
    {
        // The error text is copied before zip_discard frees the archive it comes from.
        sError = "'" + sTemporary + "' cannot be written (" + zip_strerror(pArchive) + ")";
        zip_discard(pArchive);
        fs::remove(sTemporary, ec);
        return false;
    }
    // An archive without entries is not written by libzip: make an empty one then.
    if (files.empty())
    {
        static const char s_aEmpty[22] = {'P', 'K', 5, 6};
        std::ofstream out(sTemporary, std::ios::binary | std::ios::trunc);
        out.write(s_aEmpty, sizeof(s_aEmpty));
    }
    fs::rename(sTemporary, sArchivePath, ec);
    if (ec)
    {
        sError = "'" + sArchivePath + "' cannot be replaced";
        fs::remove(sTemporary, ec);
        return false;
    }
    return true;
}
