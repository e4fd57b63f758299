// The engine's mirrors and water reflections. Normally a mirror is re-rendered only when it
// is seen; after a camera cut the engine is asked to render them all for a few frames. The
// manager keeps the scene's mirrors; a planar water is a mirror lying in a water surface, with
// its size, place and rotation. Each mirror carries one float setting the game writes every
// frame. Main thread only.
#pragma once

#include <memory>

class PlanarWater_cl;

class VisMirror_cl
{
public:
    virtual ~VisMirror_cl() = default;
    // The planar water this mirror is, or null.
    virtual PlanarWater_cl* AsPlanarWater() { return nullptr; }
    void SetSetting(float fValue) { m_fSetting = fValue; }
    float GetSetting() const { return m_fSetting; }

private:
    float m_fSetting = 0.0f;
};

class PlanarWater_cl : public VisMirror_cl
{
public:
    PlanarWater_cl(const float afPosition[3], float fSizeX, float fSizeY)
        : m_fSizeX(fSizeX), m_fSizeY(fSizeY)
    {
        for (int i = 0; i < 3; ++i)
            m_afPosition[i] = afPosition[i];
    }
    PlanarWater_cl* AsPlanarWater() override { return this; }
    const float* GetPosition() const { return m_afPosition; }
    // Rows of the rotation (about z only in the sample scenes).
    const float (*GetRotation() const)[3] { return m_afRotation; }
    void SetRotation(const float afRows[3][3])
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_afRotation[r][c] = afRows[r][c];
    }
    float GetSizeX() const { return m_fSizeX; }
    float GetSizeY() const { return m_fSizeY; }

private:
    float m_afPosition[3];
    float m_afRotation[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    float m_fSizeX, m_fSizeY;
};

class VisMirrorManager_cl
{
public:
    // A planar water of that size (x, y) centred at the position; the manager owns it.
    static PlanarWater_cl* CreatePlanarWater(const float afPosition[3], float fSizeX, float fSizeY);
    static int GetMirrorCount();
    static VisMirror_cl* GetMirror(int iIndex);
    // Deletes every mirror (the scene is unloaded).
    static void RemoveAllMirrors();

    // Renders every mirror in each of the next iFrames frames.
    static void SetMirrorsVisibleNextFrame(int iFrames);
    // The frame count of the last request, and how many requests were made (frame record).
    static int GetMirrorsVisibleFrames();
    static int GetRequestCount();

private:
    friend class VisionTestAccess;
    // Forgets the requests (test access).
    static void Reset();
};
