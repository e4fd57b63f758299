// The terrain description of the mission being played: what the scene file's terrain object
// gives the whole mission (the terrain's file name, height range and mission area, the mission
// script, the players' starting camera, the music and the HUD switches). The terrain object
// of the scene owns it; the game session points at it from the scene's loading until the
// scene is unloaded.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

struct STerrainInfo
{
    // HUD components: the first COMMON_HUD_SWITCHES switch the common HUD's, the others the
    // player HUD's.
    static constexpr int COMMON_HUD_SWITCHES = 4;
    static constexpr int HUD_SWITCHES = 27;
    // Texts of the camera array: the first names the camera every player's view starts with
    // (empty: the player's plane).
    static constexpr int CAMERA_TEXTS = 4;

    OrvexString m_sFirst;               // not set by the scene
    OrvexString m_sTerrainFileName;     // the terrain's name followed by ".xml"
    float m_fMaxHeight = 0.0f;          // engine units
    float m_fMinHeight = 0.0f;
    float m_fCentreX = 0.0f;            // the mission area: its centre ...
    float m_fCentreY = 0.0f;
    float m_fHalfSizeX = 0.0f;          // ... and half its size
    float m_fHalfSizeY = 0.0f;
    OrvexString m_sMissionScript;       // "Scripts\\" followed by the script's file name
    OrvexString m_asCameraTexts[CAMERA_TEXTS];
    OrvexString m_sCalmMusic;           // the mission sound plays "music/" followed by the name
    OrvexString m_sBattleMusic;
    OrvexString m_sEpicMusic;
    OrvexString m_sFourthMusic;         // read and not used
    int32_t m_iValue = 0;               // kept from the scene
    uint8_t m_auHudSwitches[HUD_SWITCHES] = {};
};
