// The game's XML lists read from its data: the pre-cache list (CPreCachedResources::ReadXML), a
// content pack's additional achievements (CContentManager_S, through RefreshContent), a movie's
// subtitles (CXMLConfigLoader::LoadXMLMovieSubtitles) and the debug menu's levels
// (CXMLConfigLoader::LoadXMLConfig). Each input is put in a data root in memory under each
// list's name and read by all four readers, each through the file layer and the one XML loader,
// so each reader's size limit is met first. An input may stand for a long list (FuzzSupport.h,
// ExpandRepeats: "<PreCachedFiles>" + an entry x 20,000 + "</PreCachedFiles>" in a few bytes),
// so the entry limits and the size limits are reached too.
//
// What an input costs is what the four readers cost: the input is served to them where it lies,
// and what they take is bounded by a count of the input's start tags, not by a parse of it.
//
// Promises: a list above its reader's size limit adds nothing; the pre-cache list holds at most
// its entry limit, each entry a texture or a cooked physics shape that writes itself to an
// element and reads back from it the same, and loading it takes one reference on each texture
// it names that the data holds, which releasing gives back (once purged, no texture is left);
// the achievements are at most the pack limit, distinct, and the pack is offered, and the
// trophy manager's list holds exactly those that name an achievement of the game; subtitles
// have finite times and there is at most one per element; debug-menu levels are at most one per
// element.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write a pre-cache list there with the list's
// own writer, then end (Tests/Fuzz/make_corpus.sh does this and writes the other lists' seeds).
#include "Game/FileSystem/ContentManager.h"
#include "Game/FileSystem/PreCachedResources.h"
#include "Game/Useful/XMLConfigLoader.h"
#include "Game/VNManagers/TrophyManager/Trophy.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The largest list any of the four reads (the pre-cache list), and a little more.
constexpr size_t DATA_LISTS_FUZZ_MAX_INPUT = CPreCachedResources::MAX_LIST_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT;
// bytes, the largest achievement list the content manager reads.
constexpr size_t ACHIEVEMENT_LIST_LIMIT = 64 * 1024;

constexpr const char* PRECACHE_LIST = "XML/PreCachedFiles.xml";
constexpr const char* SUBTITLED_MOVIE = "Intro.xml";
constexpr const char* SUBTITLE_LIST = "XML/Subtitles/Intro.xml";
constexpr const char* DEBUG_MENU_LIST = "XML/DebugMenuData.xml";

SkarrowVisionFuzz::CMemoryFileSystem* g_pListsRoot = nullptr;

// A small texture the lists may name ("Textures/Sky.dds", any spelling).
std::vector<uint8_t> SmallTexture()
{
    std::vector<uint8_t> vFile(128 + 4 * 4 * 4, 0);
    const uint32_t aFields[][2] = {{0, 0x20534444}, {4, 124},       {8, 0x1007},      {12, 4},         {16, 4},
                                   {76, 32},        {80, 0x41},     {88, 32},         {92, 0x00FF0000}, {96, 0x0000FF00},
                                   {100, 0x000000FF}, {104, 0xFF000000}, {108, 0x1000}};
    for (const auto& field : aFields)
        for (int i = 0; i < 4; ++i)
            vFile[field[0] + static_cast<uint32_t>(i)] = static_cast<uint8_t>(field[1] >> (8 * i));
    return vFile;
}

// What the input holds, for bounding what a reader takes: the start tags of a name ("<Name"
// followed by white space, '/' or '>'). A reader takes no more elements of that name; counting
// costs one pass over the bytes, not a parse, and is done only for a reader that took some.
struct SListDocument
{
    const uint8_t* m_pData = nullptr;
    size_t m_uSize = 0;

    int Count(const char*, const char* szElement) const
    {
        const std::string sTag = std::string("<") + szElement;
        const uint8_t* pEnd = m_pData + m_uSize;
        int iCount = 0;
        for (const uint8_t* p = m_pData; p < pEnd;)
        {
            const void* pFound = memmem(p, static_cast<size_t>(pEnd - p), sTag.data(), sTag.size());
            if (!pFound)
                break;
            const uint8_t* pNext = static_cast<const uint8_t*>(pFound) + sTag.size();
            const char c = pNext < pEnd ? static_cast<char>(*pNext) : '\0';
            iCount += c == '/' || c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ? 1 : 0;
            p = static_cast<const uint8_t*>(pFound) + 1;
        }
        return iCount;
    }
};

void CheckPreCacheList(size_t uSize)
{
    CPreCachedResources resources;
    resources.ReadXML(PRECACHE_LIST);
    const CVectorSimple<IPreCachedResource*>& general = resources.GetGeneral();
    if (uSize > CPreCachedResources::MAX_LIST_FILE_SIZE)
        SKARROW_FUZZ_CHECK(general.GetCount() == 0);
    SKARROW_FUZZ_CHECK(general.GetCount() <= CPreCachedResources::MAX_LIST_ENTRIES);
    for (int i = 0; i < general.GetCount(); ++i)
    {
        IPreCachedResource* pResource = general[i];
        TiXmlElement element("PreCache");
        pResource->WriteXML(&element);
        if (std::strcmp(pResource->GetTypeName(), "texture") == 0)
        {
            const CPreCachedTexture& texture = *static_cast<CPreCachedTexture*>(pResource);
            SKARROW_FUZZ_CHECK(std::strchr(texture.GetFileName().AsChar(), '\\') == nullptr);
            CPreCachedTexture again;
            again.ReadXML(&element);
            SKARROW_FUZZ_CHECK(again.GetFileName() == texture.GetFileName() && again.IsCubeMap() == texture.IsCubeMap());
        }
        else
        {
            SKARROW_FUZZ_CHECK(std::strcmp(pResource->GetTypeName(), "physX") == 0);
            const CPreCachedPhysXFile& shape = *static_cast<CPreCachedPhysXFile*>(pResource);
            CPreCachedPhysXFile again;
            again.ReadXML(&element);
            SKARROW_FUZZ_CHECK(again.GetModelFileName() == shape.GetModelFileName() &&
                               again.IsCookedConvex() == shape.IsCookedConvex() && again.IsValid());
        }
        SKARROW_FUZZ_CHECK(pResource->GetDescription() != nullptr);
    }
    // Loading keeps what the data holds; releasing gives it back.
    resources.LoadAll();
    for (int i = 0; i < general.GetCount(); ++i)
        if (general[i]->IsLoaded())
            SKARROW_FUZZ_CHECK(std::strcmp(general[i]->GetTypeName(), "texture") == 0);
    Vision::ResourceSystem.PurgeAllResources();
    for (int i = 0; i < general.GetCount(); ++i)
        if (general[i]->IsLoaded())
            SKARROW_FUZZ_CHECK(VTextureObject::GetLiveTextureCount() == 1);
    resources.ReleaseAll();
    SKARROW_FUZZ_CHECK(resources.GetGeneral().GetCount() == 0);
    Vision::ResourceSystem.PurgeAllResources();
    SKARROW_FUZZ_CHECK(VTextureObject::GetLiveTextureCount() == 0);
}

void CheckAchievementList(const SListDocument& document, size_t uSize)
{
    CContentManager_S content;
    content.RefreshContent();
    SKARROW_FUZZ_CHECK(content.GetContentMask() == CONTENT_RUSSIA);
    const CVectorSimple<OrvexString> achievements = content.GetAdditionalAchievements();
    if (uSize > ACHIEVEMENT_LIST_LIMIT)
        SKARROW_FUZZ_CHECK(achievements.GetCount() == 0);
    SKARROW_FUZZ_CHECK(achievements.GetCount() <= CContentManager_S::MAX_ADDITIONAL_ACHIEVEMENTS);
    SKARROW_FUZZ_CHECK(achievements.GetCount() == 0 ||
                       achievements.GetCount() <= document.Count("AdditionalAchievements", "Achievement"));
    std::set<std::string> names;
    for (int i = 0; i < achievements.GetCount(); ++i)
        SKARROW_FUZZ_CHECK(names.insert(achievements[i].GetStdString()).second);
    // The names reach the trophy manager's list by their ids: exactly the names of the game's
    // achievements, each under its own name.
    int32_t iKnown = 0;
    for (int i = 0; i < achievements.GetCount(); ++i)
    {
        const int32_t iId = CTrophy::FindTrophyId(achievements[i].GetBuffer());
        SKARROW_FUZZ_CHECK(iId >= -1 && iId < CTrophy::TROPHY_COUNT);
        if (iId < 0)
            continue;
        ++iKnown;
        const char* szPlatform = CTrophyManager::GetPlatformTrophyName(iId);
        SKARROW_FUZZ_CHECK(szPlatform && std::strcmp(szPlatform, CTrophy::GetTrophyName(iId)) == 0);
    }
    SKARROW_FUZZ_CHECK(CTrophyManager::GetAdditionalAchievementCount() == iKnown);
    content.Reset();
    SKARROW_FUZZ_CHECK(content.GetAdditionalAchievements().GetCount() == 0);
    SKARROW_FUZZ_CHECK(CTrophyManager::GetAdditionalAchievementCount() == 0);
}

void CheckSubtitles(const SListDocument& document, size_t uSize)
{
    CVectorSimple<SSubtitle> subtitles(16, 1.5f);
    SKARROW_FUZZ_CHECK(CXMLConfigLoader::LoadXMLMovieSubtitles(SUBTITLED_MOVIE, subtitles));
    if (uSize > CXMLConfigLoader::MAX_LIST_FILE_SIZE)
        SKARROW_FUZZ_CHECK(subtitles.GetCount() == 0);
    SKARROW_FUZZ_CHECK(subtitles.GetCount() == 0 || subtitles.GetCount() <= document.Count("MovieSubtitles", "Subtitle"));
    for (int i = 0; i < subtitles.GetCount(); ++i)
        SKARROW_FUZZ_CHECK(std::isfinite(subtitles[i].m_fBegin) && std::isfinite(subtitles[i].m_fEnd));
}

void CheckDebugMenu(const SListDocument& document, size_t uSize)
{
    SDebugMenuData data;
    const bool bRead = CXMLConfigLoader::LoadXMLConfig(DEBUG_MENU_LIST, data);
    if (uSize > CXMLConfigLoader::MAX_LIST_FILE_SIZE)
        SKARROW_FUZZ_CHECK(!bRead);
    if (!bRead)
        SKARROW_FUZZ_CHECK(data.m_Levels.GetCount() == 0);
    SKARROW_FUZZ_CHECK(data.m_Levels.GetCount() == 0 || data.m_Levels.GetCount() <= document.Count("DebugMenuData", "Level"));
}
// A pre-cache list of textures (one the data holds, one in another spelling, a cube map) and
// cooked shapes, written by the list's own writer into the folder.
void WriteListSeeds(const char* szFolder)
{
    SkarrowVisionFuzz::QuietReports();
    Vision::File.RemoveAllDataDirectories();
    SkarrowVisionFuzz::MountFolderRoot(szFolder);
    CPreCachedResources resources;
    resources.AddFile("Textures/Sky.dds");
    resources.AddFile("TEXTURES\\sky.DDS");
    resources.Add(new CPreCachedTexture("Textures/Clouds.dds", true));
    resources.AddFile("Models/Plane.MODEL_data_1.5_2_0.25_cookedConvex.physx");
    resources.AddFile("Models/Hangar.MODEL_data_x.physx");
    if (!resources.WriteXML("precache-list.xml"))
        SkarrowFuzz::Fail("the pre-cache list cannot be written");
    resources.ReleaseAll();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    SkarrowFuzz::WriteSeedsIfAsked(WriteListSeeds);
    g_pListsRoot = SkarrowVisionFuzz::MountMemoryRoot();
    const std::vector<uint8_t> vTexture = SmallTexture();
    g_pListsRoot->SetFile("Textures/Sky.dds", vTexture.data(), vTexture.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > DATA_LISTS_FUZZ_MAX_INPUT)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, DATA_LISTS_FUZZ_MAX_INPUT);
    // The input's bytes under each list's name, not copied.
    g_pListsRoot->SetFileView({PRECACHE_LIST, CContentManager_S::RUSSIA_ACHIEVEMENTS, SUBTITLE_LIST, DEBUG_MENU_LIST},
                              pData, uSize);

    SListDocument document;
    document.m_pData = pData;
    document.m_uSize = uSize;
    CheckPreCacheList(uSize);
    CheckAchievementList(document, uSize);
    CheckSubtitles(document, uSize);
    CheckDebugMenu(document, uSize);
    return 0;
}
