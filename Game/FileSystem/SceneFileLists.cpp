/*
 * Derives a list name from a scene's file name (its theatre, or the bare scene name), and from
 * that the path of a data archive or a file list. GetListName makes the decision; the archive and
 * file-list methods call it and add their own prefix and suffix. Quick-play lookups read one
 * process-wide table, filled when the first CSceneFileLists is constructed.
 */
#include "Game/FileSystem/SceneFileLists.h"

#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <cstring>
#include <string>

namespace
{
// The index is the theatre number used by the quick-play scenes, so reordering the names means
// renumbering those.
const char* const THEATRE_NAMES[] = {"Britain", "Pacific", "Africa", "Russia"};
constexpr int THEATRE_COUNT = 4;

// The quick-play scenes and their theatres.
struct SQuickPlayScene
{
    const char* m_szScene;
    int m_iTheatre;
};
const SQuickPlayScene QUICK_PLAY_SCENES[] = {
    {"QP_London.vscene", 0},   {"QP_Dover.vscene", 0},        {"QP_France_Day.vscene", 0},
    {"QP_Iwo_Jima.vscene", 1}, {"QP_Midway.vscene", 1},       {"QP_Tobruk.vscene", 2},
    {"QP_El_Alamein.vscene", 2}, {"QP_Kursk_Night.vscene", 3}, {"QP_Zaporizhia.vscene", 3},
};
// Theatre numbers the table's values point at.
int s_aTheatreNumbers[THEATRE_COUNT] = {0, 1, 2, 3};

// The process-wide table of quick-play scenes, 18 buckets.
OrvexHashTable<int, CStringHashtableKey>& GetQuickPlayTable()
{
    static OrvexHashTable<int, CStringHashtableKey> s_Table(18);
    return s_Table;
}
} // namespace

CSceneFileLists::CSceneFileLists()
{
    static bool s_bFilled = false;
    if (s_bFilled)
        return;
    s_bFilled = true;
    // The table takes pointers as values, so they aim at the static array, which lives as long as
    // the table.
    for (const SQuickPlayScene& scene : QUICK_PLAY_SCENES)
        GetQuickPlayTable().Insert(&s_aTheatreNumbers[scene.m_iTheatre], CStringHashtableKey(scene.m_szScene));
}

const char* CSceneFileLists::GetTheatreName(int iTheatre)
{
    return iTheatre >= 0 && iTheatre < THEATRE_COUNT ? THEATRE_NAMES[iTheatre] : nullptr;
}

void CSceneFileLists::GetListName(const char* szScene, int iKind, OrvexString& sOut) const
{
    const std::string sScene(szScene ? szScene : "");
    if (iKind == LIST_KIND_THEATRE)
    {
        if (sScene.find("QP") != std::string::npos)
        {
            // "QP_Tobruk.vscene" finds 2 and gives "Africa".
            const int* pTheatre = GetQuickPlayTable().FindByView(CStringHashtableKeyView(sScene.c_str()));
            sOut = THEATRE_NAMES[pTheatre ? *pTheatre : 0];
            return;
        }
        for (const char* szTheatre : THEATRE_NAMES)
            if (sScene.find(szTheatre) != std::string::npos)
            {
                sOut = szTheatre;
                return;
            }
    }
    // Both cuts start from the full scene name, so when both endings occur the ".txt" cut wins:
    // "a.vscene.txt" gives "a.vscene".
    std::string sList = sScene;
    const size_t uScene = sScene.find(".vscene");
    if (uScene != std::string::npos)
        sList = sScene.substr(0, uScene);
    const size_t uText = sScene.find(".txt");
    if (uText != std::string::npos)
        sList = sScene.substr(0, uText);
    sOut = sList.c_str();
}

void CSceneFileLists::GetSceneArchiveName(const char* szScene, int iKind, const char* szFolder, OrvexString& sOut) const
{
    OrvexString sList;
    GetListName(szScene, iKind, sList);
    std::string sLower = sList.GetStdString();
    for (char& c : sLower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // With the theatre kind, folder "Data" and "QP_Tobruk.vscene" give "Data\VNData_africa_00.v".
    sOut = (std::string(szFolder ? szFolder : "") + "\\" + "VNData_" + sLower + "_00.v").c_str();
}

void CSceneFileLists::GetSceneFileListName(const char* szScene, int iKind, OrvexString& sOut) const
{
    if (iKind == LIST_KIND_FILES)
        sOut = "FilesLists/";
    else if (iKind == LIST_KIND_THEATRE)
        sOut = "FilesListsDigital/";
    // GetListName assigns to its output, so writing straight into sOut would lose the folder put
    // there above.
    OrvexString sList;
    GetListName(szScene, iKind, sList);
    sOut += sList;
    sOut += ".txt";
}
