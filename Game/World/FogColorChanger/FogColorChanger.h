// Colours the engine's linear depth fog by the direction the player looks in: the terrain's
// fog-colour samples are keyed by the horizontal angle between the view and the terrain's sun
// direction, and the colour is interpolated between the two samples that bracket the angle of
// the moment (the nearest one where the samples do not bracket it). The world makes one while
// it loads; Update applies the colour and nothing of a frame calls it, so the fog keeps the
// colour the scene set. Main thread only.
#pragma once

#include <cstdint>

struct STerrainDesc;

class CFogColorChanger
{
public:
    // The current terrain's samples, and the fog distances the engine holds now.
    CFogColorChanger();
    // The same for a terrain description that outlives the changer (null: inactive).
    explicit CFogColorChanger(const STerrainDesc* pTerrain);

    // Sets the engine's linear depth fog to the distances read at creation and the colour of
    // the view of screen 0's camera.
    void Update();
    // The same for a view direction (only x and y count).
    void UpdateForView(float fViewX, float fViewY);

    // The colour (0xAARRGGBB) of a horizontal angle between view and sun (radians, 0 to pi).
    uint32_t GetColorForAngle(float fAngle);
    // The horizontal angle between two directions (x, y), 0 to pi; 0 when either has no length.
    static float HorizontalAngle(float fViewX, float fViewY, float fSunX, float fSunY);

    bool IsActive() const { return m_bActive; }
    float GetFogStart() const { return m_fFogStart; }
    float GetFogEnd() const { return m_fFogEnd; }
    // Times an angle fell outside the samples (reported the first time only).
    int GetUnbracketedCount() const { return m_iUnbracketed; }

private:
    bool m_bActive = false;
    float m_fFogStart = 0.0f; // m, linear depth fog
    float m_fFogEnd = 0.0f;   // m
    const STerrainDesc* m_pTerrain = nullptr; // not owned
    int m_iUnbracketed = 0;
};
