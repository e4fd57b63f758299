// What the main menu needs to take the player into play: the quick-play locations the movie
// names by text key, the check that keeps a scene name from the data inside the data roots,
// the dog fight's settings from the movie's numbers, the chosen mission's objective keys for
// the game session and the answer that tells the movie where the player came back from. The
// start handlers and the preload themselves are members of CMainMenuFlashScene
// (MainMenuStart.cpp). Main thread.
#pragma once

#include "Game/Scenes/QuickPlay/SkyduelSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CMainMenuDataHandler;
struct SGameSession;

namespace MainMenuStart
{
// A quick-play location of the menu: its text key and its scene number.
struct SQuickPlayLocation
{
    const char* m_szKey;
    int32_t m_iScene;
};
constexpr int QUICK_PLAY_LOCATION_COUNT = 9;
extern const SQuickPlayLocation QUICK_PLAY_LOCATIONS[QUICK_PLAY_LOCATION_COUNT];

// The scene number of a location key (exact, case-sensitive); -1 for any other key.
int32_t GetQuickPlayLocationScene(const char* szKey);
// The scene file of a location key; empty for a key outside the table.
std::string GetQuickPlayLocationSceneFile(const char* szKey);

// The longest scene name taken.
constexpr size_t MAX_SCENE_NAME = 128;
// A plain file name under the data roots: not empty, at most MAX_SCENE_NAME characters, no
// folder separators, no drive, no "..", printable characters only.
bool IsSceneNameWithinData(const char* szScene);

// The settings of a dog fight from the movie's values: the numbers truncated toward zero
// (not a number gives 0).
SSkyduelSettings MakeSkyduelSettings(int32_t iPlane0, int32_t iPlane1, float fMaxScore, float fMaxEnemies,
                                     float fSkillLevel, bool bCrosshair);

// The mission's objective keys into the session: the first two keys of list 0 and of list 1
// (slots without a key become empty).
void RecordMissionObjectives(const CMainMenuDataHandler& data, const char* szKey, SGameSession& session);

// Whether "GetStartPointParameters" answers for the start point (not for 0, 3, 4, 5 and 6).
bool HasStartPointParameters(int32_t iStartPoint);
// The mission key of the last played scene: empty when the scene has no file or no mission
// uses it (or there is no data).
std::string GetLastMissionKey(const CMainMenuDataHandler* pData, int32_t iLastScene);
} // namespace MainMenuStart
