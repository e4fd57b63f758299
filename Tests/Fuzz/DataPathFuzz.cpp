// Paths written in the game's data (scene files, XML records, scripts), looked up for real:
// the file manager searches two data roots of a small folder tree, built in a temporary
// folder for each run, that holds files and folders in several spellings, links that stay
// inside a root (one a loop), links that lead out of it or into the other root, a link that
// leads out and back in, and a link to nothing. A path that is accepted must stay inside the
// data roots (the file it opens and the one a create would write), and every look-up must end
// quickly, listing no real folder twice; normalising an accepted path again must give the
// same components. The same text, as the installed data path an installation check names, is
// kept whole when it fits a path (259 bytes) and refused otherwise, keeping the path before.
#include "Game/Application/DataRoot.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFilePath.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <ctime>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>


namespace fs = std::filesystem;

namespace
{
// s of processor time, the longest one input's look-ups may take (under the sanitizers): a
// look-up is linear in its depth, and the deepest path here has some thirty thousand
// components.
constexpr double MAX_INPUT_SECONDS = 1.0;

fs::path g_Base;
fs::path g_aRoots[2];      // as mounted
fs::path g_aRealRoots[2];  // every link resolved
uint64_t g_uRealFolders = 0; // in the whole tree, links not counted: the most a look-up lists

void Write(const fs::path& path, const std::string& sText)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << sText;
}

void BuildTree()
{
    g_Base = SkarrowFuzz::MakeTemporaryFolder("skarrow-path-fuzz");
    const fs::path data = g_Base / "Data";
    const fs::path data2 = g_Base / "Data2";
    Write(data / "Models" / "Planes" / "Spitfire.MODEL", "spitfire");
    Write(data / "models" / "planes" / "Hurricane.model", "hurricane");
    Write(data / "Textures" / "sky.DDS", "sky");
    Write(data / "Maps" / "Harbour.map", "harbour");
    Write(data2 / "Scripts" / "Mission.lua", "mission");
    Write(g_Base / "Secret" / "secret.txt", "secret");
    fs::create_directory_symlink(".", data / "Maps" / "loop");
    fs::create_directory_symlink("..", data / "Maps" / "LOOP");
    fs::create_directory_symlink("Models", data / "Shortcut");
    fs::create_symlink("Models/Planes/Spitfire.MODEL", data / "Alias.model");
    fs::create_directory_symlink("../Secret", data / "Outside");
    fs::create_symlink("../Secret/secret.txt", data / "secret.txt");
    fs::create_symlink("../nothing", data / "Dangling");
    fs::create_directory_symlink("../Data2", data / "Other");
    fs::create_directory_symlink("../Data", data2 / "Up");
    fs::create_directory_symlink("../Data/Models", g_Base / "Secret" / "Back");
    for (fs::recursive_directory_iterator it(g_Base), end; it != end; ++it)
        if (it->is_directory() && !it->is_symlink())
            ++g_uRealFolders;
    ++g_uRealFolders; // the base itself
    g_aRoots[0] = data;
    g_aRoots[1] = data2;
    for (int i = 0; i < 2; ++i)
    {
        g_aRealRoots[i] = fs::canonical(g_aRoots[i]);
        SkarrowVisionFuzz::MountFolderRoot(g_aRoots[i].string());
    }
}

bool IsInside(const fs::path& realRoot, const fs::path& path)
{
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error)
        return false;
    auto it = real.begin();
    for (const fs::path& part : realRoot)
        if (it == real.end() || *it++ != part)
            return false;
    return true;
}

bool IsInsideARoot(const fs::path& path) { return IsInside(g_aRealRoots[0], path) || IsInside(g_aRealRoots[1], path); }

// Runs the look-up and checks that it listed no real folder twice, so that its work grows
// with its depth alone.
template <typename TLookUp>
auto Bounded(TLookUp lookUp)
{
    const uint64_t uListingsBefore = VisionTestAccess::GetFolderListingCount();
    auto result = lookUp();
    SKARROW_FUZZ_CHECK(VisionTestAccess::GetFolderListingCount() - uListingsBefore <= g_uRealFolders);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    BuildTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // Data texts end at their first 0, as the readers hand them over.
    const std::string sPath(reinterpret_cast<const char*>(pData), uSize);
    // Processor time, not wall time, which would measure the machine's load instead.
    const std::clock_t start = std::clock();

    std::vector<std::string> vComponents;
    const bool bNormal = VisFilePath::Normalize(sPath.c_str(), vComponents);
    if (bNormal)
    {
        for (const std::string& sComponent : vComponents)
        {
            SKARROW_FUZZ_CHECK(!sComponent.empty());
            SKARROW_FUZZ_CHECK(sComponent != "." && sComponent != "..");
            SKARROW_FUZZ_CHECK(sComponent.find_first_of("/\\:") == std::string::npos);
        }
        std::vector<std::string> vAgain;
        SKARROW_FUZZ_CHECK(VisFilePath::Normalize(VisFilePath::Join(vComponents).c_str(), vAgain));
        SKARROW_FUZZ_CHECK(vAgain == vComponents);
    }

    // The file manager: what it opens lies inside a root, and never the secret outside; its
    // path on disk is found by the same look-up.
    IVFileInStream* pStream = Bounded([&] { return Vision::File.Open(sPath.c_str()); });
    if (pStream)
    {
        std::string sNative;
        SKARROW_FUZZ_CHECK(Bounded([&] { return Vision::File.GetNativePath(sPath.c_str(), sNative); }));
        SKARROW_FUZZ_CHECK(bNormal);
        SKARROW_FUZZ_CHECK(IsInsideARoot(sNative));
        char aBuffer[16] = {};
        const size_t uRead = pStream->Read(aBuffer, sizeof(aBuffer));
        SKARROW_FUZZ_CHECK(std::string(aBuffer, uRead) != "secret");
        pStream->Close();
    }

    // Where a create would write, without writing: inside the first root, where every link
    // of the tree starts.
    std::string sTarget;
    if (bNormal && Bounded([&] { return VisFilePath::Resolve(g_aRoots[0].string(), vComponents, true, sTarget); }))
        SKARROW_FUZZ_CHECK(IsInside(g_aRealRoots[0], sTarget));
    SKARROW_FUZZ_CHECK(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC < MAX_INPUT_SECONDS);

    // The installed data path: kept whole (up to its first 0, as a text is handed over) when it
    // fits, else refused with the previous path kept.
    const std::string sBefore = GetInstalledDataPath();
    const std::string sText(sPath.c_str());
    const bool bKept = SetInstalledDataPath(sPath.c_str());
    SKARROW_FUZZ_CHECK(bKept == (sText.size() <= MAX_INSTALLED_DATA_PATH));
    SKARROW_FUZZ_CHECK(GetInstalledDataPath() == (bKept ? sText : sBefore));
    SetInstalledDataFlag(true);
    SKARROW_FUZZ_CHECK(std::string(GetCurrentDataRoot()) == GetInstalledDataPath());
    SetInstalledDataFlag(false);
    SKARROW_FUZZ_CHECK(std::string(GetCurrentDataRoot()) == GetDataRootPath());

    // The engine keeps its last reports; forgetting them keeps one input's run free of the
    // one before (and its allocations balanced, so the leak check stays quiet).
    VisionTestAccess::ClearReports();
    return 0;
}
