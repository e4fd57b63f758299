// The engine's sun-glare manager: the sun glares a scene places, each a 3D object drawn where
// the sun stands, seen along its direction (x, y, z, w; w 1). Whoever draws the sky aims a
// glare by setting its direction; the manager counts the aims. The engine keeps every glare
// made until the scene's static world is unloaded. Main thread only.
#pragma once

class VisSunGlare_cl
{
public:
    explicit VisSunGlare_cl(const float afDirection[3]);

    // x, y, z and w
    const float* GetDirection() const { return m_afDirection; }
    // Aims the glare (x, y, z; w stays 1).
    void SetDirection(const float afDirection[3]);
    // How often it was aimed since it was made.
    int GetAimCount() const { return m_iAims; }

private:
    float m_afDirection[4];
    int m_iAims = 0;
};

class VisSunGlareManager_cl
{
public:
    // A new glare owned by the manager.
    static VisSunGlare_cl* CreateGlare(const float afDirection[3]);
    static int GetGlareCount();
    // The glare at that index, or null.
    static VisSunGlare_cl* GetGlare(int iIndex);
    static void RemoveAllGlares();
};
