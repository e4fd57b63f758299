// The scene objects of scripted cameras and of particle emitters.
//
// A camera stores its type (int32), field of view (float), reverse flag (int32), first and
// second name (strings), a float parameter, the attach flag and a spare byte, then the
// placement. Type 0 makes a camera that travels the first name's path looking at the second
// name's object; type 1 one that rides on the second name's entity (attach flag set) or
// reacts to it as a target (attach flag 0); type 2 one that travels the first path looking at
// a point on the second. Any other type is reported and makes nothing: its placement is read
// and thrown away.
//
// A particle emitter stores its effect type (string), intensity, wind x, y, z (floats) and a
// paused flag (byte), then the placement; unless paused it starts once the mission is set up.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"

#include <cstdint>
#include <string>

class CBaseCamera;
class CParticleEmitterCached;

class CNativeVN_Camera : public CNativeOrvex_Entity3D
{
public:
    enum ECameraType : int32_t
    {
        CAMERA_LOOK_AT_ENTITY = 0,
        CAMERA_ENTITY = 1,   // attached to an entity, or activated on a target
        CAMERA_LOOK_AT_PATH = 2,
    };

    // bEditor: a placeholder entity to place (the game makes the camera while loading).
    explicit CNativeVN_Camera(bool bEditor = false);

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const { return GetEntity(); }
    CBaseCamera* GetCamera() const;

    // Editor operations: the stored values.
    void SetCameraType(int32_t iType) { m_iType = iType; }
    void SetSpareByte(uint8_t uSpare) { m_uSpare = uSpare; }
    void SetAttach(uint8_t uAttach) { m_uAttach = uAttach; }
    void SetFieldOfView(float fAngle) { m_fFieldOfView = fAngle; }
    void SetParameter(float fParameter) { m_fParameter = fParameter; }
    void SetReverse(int32_t iReverse) { m_iReverse = iReverse; }
    void SetFirstName(const char* szName) { m_sFirstName = szName ? szName : ""; }
    void SetSecondName(const char* szName) { m_sSecondName = szName ? szName : ""; }

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

private:
    int32_t m_iType = 0;
    float m_fFieldOfView = 0.0f; // radians
    float m_fParameter = 0.0f;
    std::string m_sFirstName;
    std::string m_sSecondName;
    int32_t m_iReverse = 0;
    uint8_t m_uAttach = 0;
    uint8_t m_uSpare = 0;
};

class CNativeVN_Particles : public CNativeOrvex_Entity3D
{
public:
    // bEditor: a placeholder entity to place (the game makes the emitter while loading).
    explicit CNativeVN_Particles(bool bEditor = false);

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    void* GetObject() const override;
    CEntity3D* GetEntity3D() const { return GetEntity(); }
    CParticleEmitterCached* GetEmitter() const;

    // Editor operations: the stored values.
    void SetParameters(const char* szType, float fIntensity, float fWindX, float fWindY, float fWindZ);
    void SetPaused(uint8_t uPaused) { m_uPaused = uPaused; }

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    void OnLoaded() override;

private:
    std::string m_sType;
    float m_fIntensity = 0.0f;
    float m_afWind[3] = {0.0f, 0.0f, 0.0f};
    uint8_t m_uPaused = 0;
};
