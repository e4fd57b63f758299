// The settings of a free-for-all battle, filled by the front end when a match starts: the
// aircraft of each team (the planes the two players chose), the score that ends the battle,
// how many AI planes a team flies at once, their pilots' skill and whether the players' HUDs
// show the interactive crosshair.
#pragma once

#include <cstdint>

struct SSkyduelSettings
{
    int32_t m_aiPlaneTypes[2] = {0, 0}; // EPlanes of team 0 and team 1
    int32_t m_iMaxScore = 10;
    int32_t m_iMaxEnemies = 4;
    int32_t m_iAISkillLevel = 2;
    uint8_t m_bCrosshair = 1;
};
