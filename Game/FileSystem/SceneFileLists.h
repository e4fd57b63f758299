// Which theatre a scene belongs to, and the names derived from it: the theatre's data archive
// and the scene's file list. A quick-play scene is looked up in a fixed table; any other
// scene names its theatre ("Britain", "Pacific", "Africa", "Russia") in its file name.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CSceneFileLists
{
public:
    // The kind of list asked for: the plain file list, or the theatre (digital release).
    static constexpr int LIST_KIND_FILES = 0;
    static constexpr int LIST_KIND_THEATRE = 3;

    // Fills the process-wide quick-play table on first construction.
    CSceneFileLists();

    // The list name of a scene: with LIST_KIND_THEATRE its theatre's name (a quick-play scene
    // missing from the table counts as "Britain"); otherwise, or when no theatre is named, the
    // scene name without ".vscene" (or ".txt").
    void GetListName(const char* szScene, int iKind, OrvexString& sOut) const;
    // folder + "\" + "VNData_" + the list name in lower case + "_00.v".
    void GetSceneArchiveName(const char* szScene, int iKind, const char* szFolder, OrvexString& sOut) const;
    // "FilesLists/" (kind 0) or "FilesListsDigital/" (kind 3) + list name + ".txt"; for another
    // kind, what sOut held + list name + ".txt".
    void GetSceneFileListName(const char* szScene, int iKind, OrvexString& sOut) const;

    // The theatre's name by number (0 to 3); null outside.
    static const char* GetTheatreName(int iTheatre);
};
