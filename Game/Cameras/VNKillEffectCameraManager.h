// The cameras of a kill effect: five cinematic cameras that frame the victim of a player's
// kill and its killer, and the manager (view 8 of the player camera manager) that starts the
// one a change-camera step of the kill effect asks for, handing it the victim, the killer and
// the step's parameter block.
//
// 0 sphere: the victim from 30 away on a fixed world offset; 1 zoom: the victim from the
// killer's side, the aim swinging across and drifting sideways once the victim is destroyed;
// 2 inverted target: the killer through the victim from behind it; 3 fly-by: a flight from the
// killer's place to a point beside the victim; 4 observer: the victim from a fixed random point
// around it, the view turning onto it. A step whose camera type is none of these starts no
// camera. A time value of a step of 0 or less is taken as an instant move. Main thread only.
#pragma once

#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/VNCameraManager.h"
#include "Game/GlobalData/KillCamData.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

class CInteractiveObject;

enum EKillEffectCamera : int32_t
{
    EKEC_SPHERE = 0,
    EKEC_ZOOM = 1,
    EKEC_INVERTED_TARGET = 2,
    EKEC_FLY_BY = 3,
    EKEC_OBSERVER_PLANE = 4,
    EKEC_COUNT = 5,
};

class CBaseKillEffectCamera : public CBaseCamera
{
public:
    CBaseKillEffectCamera() : CBaseCamera(1) {}
    virtual void SetVictim(CInteractiveObject* pVictim) { m_pVictim = pVictim; }
    virtual void SetKiller(CInteractiveObject* pKiller) { m_pKiller = pKiller; }
    void SetParams(const SKillCamCameraParams* pParams) { m_pParams = pParams; }
    const SKillCamCameraParams* GetParams() const { return m_pParams; }

protected:
    // The victim's and the killer's places (the origin without one).
    OrvexVector3f VictimPosition() const;
    OrvexVector3f KillerPosition() const;
    float Distance() const { return m_pParams ? m_pParams->m_fDistance : 0.0f; }
    float Value(int iIndex) const { return m_pParams ? m_pParams->m_afValues[iIndex] : 0.0f; }
    // Orientation from the direction and the level up vector normalise((d x z) x d).
    void LookAlong(const OrvexVector3f& vDirection);

    const SKillCamCameraParams* m_pParams = nullptr; // the step's block; not owned
    CInteractiveObject* m_pVictim = nullptr;         // not owned
    CInteractiveObject* m_pKiller = nullptr;         // not owned
};

class CSphereKillEffectCamera : public CBaseKillEffectCamera
{
public:
    CSphereKillEffectCamera();
    ~CSphereKillEffectCamera() override;
    void Activate() override;
    void Update(float fDt) override;

private:
    void Place();
    CEntity3D m_Pivot;
    CEntity3D m_Arm;
    OrvexVector3f m_vArmOffset{0.0f, 0.0f, 0.0f};
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fZoom = 1.0f;
};

class CZoomKillEffectCamera : public CBaseKillEffectCamera
{
public:
    void Activate() override;
    void Deactivate() override { m_bActive = false; }
    void Update(float fDt) override;
    const OrvexVector3f& GetDriftDirection() const { return m_vDriftDirection; }
    float GetProgress() const { return m_fProgress; }

private:
    void Step(float fDt);
    OrvexVector3f m_vDriftDirection{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vDrift{0.0f, 0.0f, 0.0f};
    float m_fDriftSpeed = 0.0f;
    float m_afSigns[2] = {1.0f, 1.0f};
    float m_fProgress = 0.0f;
};

class CInvertedTargetKillEffectCamera : public CBaseKillEffectCamera
{
public:
    void Activate() override;
    void Update(float fDt) override;

private:
    CEntity3D m_Pivot;
};

class CFlyByKillEffectCamera : public CBaseKillEffectCamera
{
public:
    void Activate() override;
    void Update(float fDt) override;
    const int32_t* GetSigns() const { return m_aiSigns; }
    float GetProgress() const { return m_fProgress; }
    const OrvexVector3f& GetOffset() const { return m_vOffset; }

private:
    OrvexVector3f m_vStart{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vOffset{0.0f, 0.0f, 0.0f};
    int32_t m_aiSigns[4] = {1, 1, 1, 1};
    float m_fLookBlend = 0.0f;
    float m_fProgress = 0.0f;
};

class CObserverPlaneKillEffectCamera : public CBaseKillEffectCamera
{
public:
    void Activate() override;
    void Update(float fDt) override;
    float GetProgress() const { return m_fProgress; }

private:
    // Orientation from the direction with the up vector from the drifting reference.
    void LookWithReference(const OrvexVector3f& vDirection);
    float m_fElapsed = 0.0f;
    float m_fProgress = 0.0f;
    float m_fSign = 1.0f;
    OrvexVector3f m_vOffset{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vReference{0.0f, 0.0f, 1.0f};
};

class CVNKillEffectCameraManager : public CVNCameraManager
{
public:
    CVNKillEffectCameraManager(IObjectAccess* pObjects, int32_t iPlayerIndex);
    ~CVNKillEffectCameraManager() override;
    CVNKillEffectCameraManager(const CVNKillEffectCameraManager&) = delete;
    CVNKillEffectCameraManager& operator=(const CVNKillEffectCameraManager&) = delete;

    void SetPlayerIndex(int32_t iIndex) override;
    // Starts the camera of the step for the pair (a null step only clears the manager); the
    // same step for the same victim again changes nothing. The step must live while it runs.
    void StartKillEffect(CInteractiveObject* pVictim, CInteractiveObject* pKiller, const SKillCamStep* pStep);
    void AttachAndStart(CBaseKillEffectCamera* pCamera, float fBlendTime);

    CBaseKillEffectCamera* GetKillCamera(int32_t iType) const;
    const SKillCamStep* GetCurrentStep() const { return m_pStep; }
    CInteractiveObject* GetVictim() const { return m_pVictim; }
    CInteractiveObject* GetKiller() const { return m_pKiller; }

private:
    CBaseKillEffectCamera* m_apCameras[EKEC_COUNT] = {};
    CInteractiveObject* m_pVictim = nullptr;
    CInteractiveObject* m_pKiller = nullptr;
    const SKillCamStep* m_pStep = nullptr;
};
