// The cameras a mission's scene places, which scripts switch to by name: one that travels a
// path looking at an object (type 0), one that rides with an object keeping its placement in
// the object's frame (type 1, attached), one that takes its placement relative to an object
// when it is switched on and then watches it (type 1, not attached), and one that travels a
// path looking at the matching point of a second path (type 2). Each keeps the names the scene
// gave it and resolves them when the mission has its objects (InitFromScene); a camera whose
// object or path is not found stays where the scene put it and is never moved. Path cameras
// keep their travel time between showings; a travel time of 0 or less puts them at the path's
// end. Each showing of a path camera that moved it is a run-log line when it is switched off,
// "scene camera <name>: travelled <path> from (x, y, z) to (x, y, z) in <t> s" (where its first
// update of the showing put it, where its last left it, and the time it was updated for); the
// camera switched on at a target says where it took its place, "scene camera <name>: switched on
// at (x, y, z), watching <target>". Main thread only.
#pragma once

#include "Game/Cameras/BaseCamera.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <memory>

class CInteractiveObject;
class CTwoWayPath3D;

// A path camera's showing: where it started and how long it has been updated since it was
// switched on, for the run-log line when it is switched off.
class CSceneCameraShowing
{
public:
    // A camera switched on again while it is on goes on with the showing it has.
    void Start();
    // After each update of the showing, with where the update put the camera.
    void Note(const OrvexVector3f& vPosition, float fDt);
    // Says the line when the showing moved the camera; the showing is over either way.
    void Finish(const OrvexString& sCamera, const OrvexString& sPath, const OrvexVector3f& vPosition);
    bool IsStarted() const { return m_bStarted; }
    const OrvexVector3f& GetFrom() const { return m_vFrom; }
    float GetTime() const { return m_fTime; }

private:
    bool m_bOn = false;
    bool m_bStarted = false;
    OrvexVector3f m_vFrom{0.0f, 0.0f, 0.0f};
    float m_fTime = 0.0f;
};

// Looks from P at X with the up vector U (zero vectors are left unnormalised).
void SceneCameraLookAt(CEntity3D& camera, const OrvexVector3f& vFrom, const OrvexVector3f& vAt, const OrvexVector3f& vUp);

class CLookAtEntityCamera : public CBaseCamera
{
public:
    CLookAtEntityCamera();
    ~CLookAtEntityCamera() override;
    // The path it travels, the object it looks at, the travel time (s), and whether the path is
    // travelled backwards.
    void SetNames(const char* szPath, const char* szTarget, float fParameter, int32_t iReverse);
    void InitFromScene(IObjectAccess* pObjects) override;
    // A showing starts and ends (the run-log line of its travel).
    void Activate() override;
    void Deactivate() override;
    void Update(float fDt) override;

    const OrvexString& GetPathName() const { return m_sPathName; }
    const OrvexString& GetTargetName() const { return m_sTargetName; }
    float GetParameter() const { return m_fParameter; }
    int32_t GetReverse() const { return m_iReverse; }
    float GetElapsed() const { return m_fElapsed; }
    CInteractiveObject* GetWatched() const { return m_pWatched; }
    const CTwoWayPath3D* GetCameraPath() const { return m_pPath.get(); }

    const CSceneCameraShowing& GetShowing() const { return m_Showing; }

private:
    CInteractiveObject* m_pWatched = nullptr; // not owned
    std::unique_ptr<CTwoWayPath3D> m_pPath;
    int32_t m_iReverse = 0;
    float m_fParameter = 0.0f; // travel time
    float m_fElapsed = 0.0f;
    OrvexString m_sPathName;
    OrvexString m_sTargetName;
    CSceneCameraShowing m_Showing;
};

class CLookAtPathCamera : public CBaseCamera
{
public:
    CLookAtPathCamera();
    ~CLookAtPathCamera() override;
    // The path it travels, the path its look-at point travels, the travel time (s), and
    // whether both are travelled backwards.
    void SetNames(const char* szPath, const char* szLookAtPath, float fParameter, int32_t iReverse);
    void InitFromScene(IObjectAccess* pObjects) override;
    // A showing starts and ends (the run-log line of its travel).
    void Activate() override;
    void Deactivate() override;
    void Update(float fDt) override;

    const OrvexString& GetPathName() const { return m_sPathName; }
    const OrvexString& GetLookAtPathName() const { return m_sLookAtPathName; }
    float GetParameter() const { return m_fParameter; }
    int32_t GetReverse() const { return m_iReverse; }
    float GetElapsed() const { return m_fElapsed; }
    bool IsSamePath() const { return m_uSamePath != 0; }

    const CSceneCameraShowing& GetShowing() const { return m_Showing; }

private:
    std::unique_ptr<CTwoWayPath3D> m_pLookAtPath;
    std::unique_ptr<CTwoWayPath3D> m_pPath;
    int32_t m_iReverse = 0;
    float m_fParameter = 0.0f; // travel time
    float m_fElapsed = 0.0f;
    OrvexString m_sPathName;
    OrvexString m_sLookAtPathName;
    uint8_t m_uSamePath = 0;
    CSceneCameraShowing m_Showing;
};

class CAttachToEntityCamera : public CBaseCamera
{
public:
    // The entity it rides on; the other two arguments are not used.
    void SetEntityName(const char* szName, uint8_t uUnused, int32_t iUnused);
    const OrvexString& GetEntityName() const { return m_sEntityName; }
    void InitFromScene(IObjectAccess* pObjects) override;
    void Update(float fDt) override;
    CInteractiveObject* GetFollowed() const { return m_pFollowed; }

private:
    CInteractiveObject* m_pFollowed = nullptr; // not owned
    OrvexVector3f m_vOffset{0.0f, 0.0f, 0.0f};
    OrvexMatrix3x3 m_mStart;
    OrvexString m_sEntityName;
};

class CActivatedOnTargetCamera : public CBaseCamera
{
public:
    // The target it reacts to; the other two arguments are not used.
    void SetTargetName(const char* szName, uint8_t uUnused, int32_t iUnused);
    const OrvexString& GetTargetName() const { return m_sTargetName; }
    void InitFromScene(IObjectAccess* pObjects) override;
    // Takes its placement relative to the object as it is now (a run-log line); the active flag
    // is left.
    void Activate() override;
    void Update(float fDt) override;
    const OrvexVector3f& GetPlacement() const { return m_vPlacement; }

private:
    CInteractiveObject* m_pObject = nullptr; // not owned
    OrvexString m_sTargetName;
    OrvexVector3f m_vOffset{0.0f, 0.0f, 0.0f};
    OrvexMatrix3x3 m_mStart;
    OrvexVector3f m_vPlacement{0.0f, 0.0f, 0.0f};
};
