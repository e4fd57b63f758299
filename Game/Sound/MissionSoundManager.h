// The mission's sound: voice channels, objective and hit reactions, and the dialogue manager
// that plays the mission's lines. The sounds come with the mission sound; until then they
// play nothing.
#pragma once

#include "Game/Objects/InteractiveObject.h"

#include <cstdint>

class CCommonHud;
class IObjectAccess;

class IMissionSoundManager
{
public:
    virtual ~IMissionSoundManager() = default;
    virtual void SetObjectAccess(IObjectAccess* pObjects) = 0;
    virtual void InitMissionSounds() = 0;
    virtual void UpdateVoiceChannels(float fDt) = 0;
    virtual void PlayObjectiveSound(int32_t iStatus) = 0;
    virtual void PlayRandomVoiceLine(int32_t iLine) = 0;
    virtual void OnPlaneHit(const CInteractiveObject::SIOHitInfo* pHit) = 0;
    virtual void OnObjectHit(const CInteractiveObject::SIOHitInfo* pHit) = 0;
};

class CMissionSoundManager_XPW : public IMissionSoundManager
{
public:
    void SetObjectAccess(IObjectAccess* pObjects) override { m_pObjects = pObjects; }
    void InitMissionSounds() override {}
    void UpdateVoiceChannels(float /*fDt*/) override {}
    void PlayObjectiveSound(int32_t /*iStatus*/) override {}
    void PlayRandomVoiceLine(int32_t /*iLine*/) override {}
    void OnPlaneHit(const CInteractiveObject::SIOHitInfo* /*pHit*/) override {}
    void OnObjectHit(const CInteractiveObject::SIOHitInfo* /*pHit*/) override {}
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }

private:
    IObjectAccess* m_pObjects = nullptr;
};

class CVNDialogManager
{
public:
    CVNDialogManager() = default;
    virtual ~CVNDialogManager() = default;
    void SetHud(CCommonHud* pHud) { m_pHud = pHud; }
    void SetMissionSoundManager(IMissionSoundManager* pSound) { m_pSound = pSound; }
    void Update(float /*fDt*/) {}
    CCommonHud* GetHud() const { return m_pHud; }
    IMissionSoundManager* GetMissionSoundManager() const { return m_pSound; }

private:
    CCommonHud* m_pHud = nullptr;             // not owned
    IMissionSoundManager* m_pSound = nullptr; // not owned
};
