// What moves a plane on a script's request besides its pilots: a timed rotation by three angles
// (degrees) over a time, and an enforced path with its value. The flight model carries them
// out; until it comes the control manager keeps the requests. Main thread only.
#pragma once

class CEntity3D;

class CPlaneControlManager
{
public:
    struct STimedRotation
    {
        float m_fX = 0.0f; // degrees
        float m_fY = 0.0f;
        float m_fZ = 0.0f;
        float m_fTime = 0.0f; // s
        bool m_bActive = false;
    };

    void StartTimedRotation(float fX, float fY, float fZ, float fTime) { m_Rotation = {fX, fY, fZ, fTime, true}; }
    const STimedRotation& GetTimedRotation() const { return m_Rotation; }

    // The path the plane is held to (none ends it) and its value.
    void SetEnforcedPath(CEntity3D* pPath, float fValue)
    {
        m_pEnforcedPath = pPath;
        m_fEnforcedPathValue = fValue;
    }
    CEntity3D* GetEnforcedPath() const { return m_pEnforcedPath; }
    float GetEnforcedPathValue() const { return m_fEnforcedPathValue; }

private:
    STimedRotation m_Rotation;
    CEntity3D* m_pEnforcedPath = nullptr; // not owned
    float m_fEnforcedPathValue = 0.0f;
};
