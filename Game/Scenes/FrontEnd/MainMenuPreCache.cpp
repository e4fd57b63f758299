/*
 * Picks the static meshes a menu scene preload needs and loads them one after another into the
 * pre-cached resources. A scene file name becomes a scene number, the number selects one or two of
 * the constant path tables, and those are walked as a single run of indices. Each path is turned
 * into a resource that is loaded first and handed over only once it reports itself loaded. The
 * tables are never copied: the selection holds pointers into them, with their lengths beside them.
 * The menu scene's method at the end supplies the preload's scene name and the file system
 * manager's resources.
 */
#include "Game/Scenes/FrontEnd/MainMenuPreCache.h"

#include "Game/FileSystem/PreCachedResources.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// Takes the array by reference so that N is deduced from its type; a plain pointer would not
// compile here, so a length can't silently come out wrong.
template <int N>
constexpr int32_t Count(const char* const (&)[N])
{
    return N;
}

const char* const kLondonCity[] = {
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_1_01.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_1_02.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_1_03.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_01.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_02.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_03.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_04.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_05.vmesh",
    "X_Assets\\Buildings\\LondonDedicated\\BakedCityLondon_2_06.vmesh",
};

const char* const kTobruk[] = {
    "X_Assets\\Buildings\\Baked_Tobruk_Buildings\\Baked_Tobruk_Buildings_03.vmesh",
    "X_Assets\\Buildings\\Baked_Tobruk_Buildings\\Baked_Tobruk_Buildings_02.vmesh",
    "X_Assets\\Buildings\\Baked_Tobruk_Buildings\\Baked_Tobruk_Buildings_04.vmesh",
};

// Shared by scenes 18 and 19, so an edit here changes what both of them load.
const char* const kVillage[] = {
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut03.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut01.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut02.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut04.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut05.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut06.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut07.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut08.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\Church01_destroyed.VMESH",
};

// Used only as the second list behind kVillage for scene 18, and shares no path with it. The
// loader doesn't look for duplicates: a path standing in both would be loaded and appended twice.
const char* const kFieldWorks[] = {
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut09.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut10.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut11.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\WoodenFence01.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\WoodenFence02.VMESH",
    "X_Assets\\Przedluzki\\Przedluzka_Kursk.VMESH",
    "X_Assets\\Rock\\Rosja05_Detail_01.VMESH",
    "X_Assets\\Rock\\Rosja05_Detail_02.VMESH",
    "X_Assets\\Rock\\Rosja05_Detail_03.VMESH",
    "X_Assets\\Buildings\\Generic\\AntiTank01.VMESH",
    "X_Assets\\Buildings\\Generic\\AntiTank02.VMESH",
    "X_Assets\\Buildings\\Generic\\AntiTank03.VMESH",
    "X_Assets\\Buildings\\Generic\\AntiTank04.VMESH",
    "X_Assets\\Buildings\\Generic\\AntiTank05.VMESH",
    "X_Assets\\Buildings\\Generic\\HayStack01.VMESH",
    "X_Assets\\Buildings\\Generic\\HayStack02.VMESH",
    "X_Assets\\Buildings\\Generic\\HayStack03.VMESH",
    "X_Assets\\Buildings\\Generic\\SandbagWall01.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench01.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench02.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench03.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench04.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench05.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench06.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench07.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench08.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench09.VMESH",
    "X_Assets\\Buildings\\Generic\\Trench_bunker.VMESH",
};

// Holds every path of kVillage as well, the huts in descending order, so scene 20 takes this list
// alone.
const char* const kAirfield[] = {
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut08.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut07.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut06.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut05.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut04.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut03.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut02.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\UKR_Hut01.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport03.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport01.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport02.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport04.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport05.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport06.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport07.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport08.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport09.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport10.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport11.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport12.VMESH",
    "X_Assets\\Buildings\\German\\GermanAirport13.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_02.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_01.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_03.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_04.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_05.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_06.VMESH",
    "X_Assets\\Buildings\\Generic\\Generic_Ruins_07.VMESH",
    "X_Assets\\Buildings\\BritainRussia\\Church01_destroyed.VMESH",
};

// Checked at compile time: adding or removing a path stops the build until the number here is
// changed too.
static_assert(Count(kLondonCity) == 9 && Count(kTobruk) == 3 && Count(kVillage) == 9 && Count(kFieldWorks) == 28 &&
                  Count(kAirfield) == 29,
              "the lists' lengths");

// Bundles one or two tables without copying them, which is sound because the tables live as long
// as the program. With one table the second count must stay 0, since GetMeshCount adds both counts
// whatever m_iListCount says.
MainMenuPreCache::SSceneMeshes Lists(const char* const* pFirst, int32_t iFirst, const char* const* pSecond = nullptr,
                                     int32_t iSecond = 0)
{
    MainMenuPreCache::SSceneMeshes meshes;
    meshes.m_apLists[0] = pFirst;
    meshes.m_aiCounts[0] = iFirst;
    meshes.m_apLists[1] = pSecond;
    meshes.m_aiCounts[1] = iSecond;
    meshes.m_iListCount = pSecond ? 2 : 1;
    return meshes;
}
} // namespace

namespace MainMenuPreCache
{
const char* SSceneMeshes::GetMesh(int32_t iIndex) const
{
    // Each list passed over takes its length off the index, leaving the position within the next
    // list. For scene 18, index 12 is beyond the 9 village paths, becomes 3 and gives
    // WoodenFence01 of kFieldWorks. A negative index fails the loop condition at once and ends in
    // null, as does one of 37 or more.
    for (int32_t i = 0; i < m_iListCount && iIndex >= 0; ++i)
    {
        if (iIndex < m_aiCounts[i])
            return m_apLists[i][iIndex];
        iIndex -= m_aiCounts[i];
    }
    return nullptr;
}

SSceneMeshes GetSceneMeshes(int32_t iScene)
{
    switch (iScene)
    {
    case 4:  // Britain_MS_05
    case 6:  // Britain_MS_07
    case 30: // QP_London
        return Lists(kLondonCity, Count(kLondonCity));
    case 9:  // Africa_MS_01
    case 14: // Africa_MS_07
        return Lists(kTobruk, Count(kTobruk));
    case 18: // Russia_MS_05
        return Lists(kVillage, Count(kVillage), kFieldWorks, Count(kFieldWorks));
    case 19: // Russia_MS_06
        return Lists(kVillage, Count(kVillage));
    case 20: // Russia_MS_07
        return Lists(kAirfield, Count(kAirfield));
    // An empty selection has count 0, so the loader's loop simply doesn't run and callers need no
    // special case.
    default:
        return SSceneMeshes();
    }
}

int32_t PreCacheSceneStaticMeshes(const char* szSceneFile, CPreCachedResources& resources)
{
    if (!szSceneFile || !*szSceneFile)
        return 0;
    const SSceneMeshes meshes = GetSceneMeshes(CGlobalData::GetSceneEnumFromFileName(szSceneFile));
    int32_t iAppended = 0;
    for (int32_t i = 0; i < meshes.GetMeshCount(); ++i)
    {
        // Never null here, because the loop stays below the sum of the list lengths.
        const char* szMesh = meshes.GetMesh(i);
        IPreCachedResource* pMesh = new CPreCachedStaticMesh(szMesh);
        pMesh->Load();
        if (!pMesh->IsLoaded())
        {
            // An entry without its mesh would hold nothing and keep the menu's preload waiting.
            ORVEX_REPORT_BAD_INPUT("CMainMenuFlashScene::PreCacheSceneStaticMeshes", szMesh,
                                   "the static mesh listed for %s could not be loaded; it is not pre-cached",
                                   szSceneFile);
            // The resource was not handed over, so it is still owned here and has to be freed
            // before going on to the next path.
            delete pMesh;
            continue;
        }
        // From here on the resources hold the mesh, and this function must not delete it.
        resources.Add(pMesh);
        ++iAppended;
    }
    // May be less than the number listed: if one of scene 18's 37 meshes fails, the answer is 36.
    return iAppended;
}
} // namespace MainMenuPreCache

// Relies on m_sPreloadScene, which StartPreload sets once the preload has started; while it is
// empty nothing is loaded. The number appended is dropped, as failures have already been reported
// one by one. Meshes added here also make the general list non-empty, and OnMissionChosen starts
// no new preload until that list has been released.
void CMainMenuFlashScene::PreCacheSceneStaticMeshes()
{
    if (CVNFileSystemManager* pFileSystem = CVNFileSystemManager::GetInstance())
        MainMenuPreCache::PreCacheSceneStaticMeshes(m_sPreloadScene.c_str(), pFileSystem->GetPreCachedResources());
}
