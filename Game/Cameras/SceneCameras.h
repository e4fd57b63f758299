// The four scripted cameras a mission's scene places, which missions switch to: one that
// travels a path looking at an object, one that rides on an entity, one that reacts to a
// target, and one that travels a path looking at a point travelling another path. Each keeps
// the names the scene gave it; the mission resolves them when its objects exist.
#pragma once

#include "Game/Cameras/BaseCamera.h"

class CLookAtEntityCamera : public CBaseCamera
{
public:
    // The path it travels, the object it looks at, a float parameter, and whether the path is
    // travelled backwards.
    void SetNames(const char* szPath, const char* szTarget, float fParameter, int32_t iReverse);

    const OrvexString& GetPathName() const { return m_sPathName; }
    const OrvexString& GetTargetName() const { return m_sTargetName; }
    float GetParameter() const { return m_fParameter; }
    int32_t GetReverse() const { return m_iReverse; }

private:
    OrvexString m_sPathName;
    OrvexString m_sTargetName;
    float m_fParameter = 0.0f;
    int32_t m_iReverse = 0;
};

class CLookAtPathCamera : public CBaseCamera
{
public:
    // The path it travels, the path its look-at point travels, a float parameter, and whether
    // both are travelled backwards.
    void SetNames(const char* szPath, const char* szLookAtPath, float fParameter, int32_t iReverse);

    const OrvexString& GetPathName() const { return m_sPathName; }
    const OrvexString& GetLookAtPathName() const { return m_sLookAtPathName; }
    float GetParameter() const { return m_fParameter; }
    int32_t GetReverse() const { return m_iReverse; }

private:
    OrvexString m_sPathName;
    OrvexString m_sLookAtPathName;
    float m_fParameter = 0.0f;
    int32_t m_iReverse = 0;
};

class CAttachToEntityCamera : public CBaseCamera
{
public:
    // The entity it rides on; the other two arguments are not used.
    void SetEntityName(const char* szName, uint8_t uUnused, int32_t iUnused);
    const OrvexString& GetEntityName() const { return m_sEntityName; }

private:
    OrvexString m_sEntityName;
};

class CActivatedOnTargetCamera : public CBaseCamera
{
public:
    // The target it reacts to; the other two arguments are not used.
    void SetTargetName(const char* szName, uint8_t uUnused, int32_t iUnused);
    const OrvexString& GetTargetName() const { return m_sTargetName; }

private:
    OrvexString m_sTargetName;
};
