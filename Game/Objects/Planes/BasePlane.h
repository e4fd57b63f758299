// A plane of the mission: for now the shell the scene's plane object makes. It knows its plane
// type, its pilot's skill, the weapons queued for its mounts and the camouflage its player's
// profile gives it; flight, engines, weapons and sound come with the planes' own work.
// Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"

#include <cstdint>
#include <vector>

class CBasePlane : public CInteractiveObject
{
public:
    // A weapon queued for a mount: its mount index and its weapon kind (0 machine gun, 1 bomb,
    // 2 torpedo, 3 rocket).
    struct SQueuedMount
    {
        int32_t m_iMount;
        int32_t m_iWeaponKind;
    };

    explicit CBasePlane(int32_t iPlaneType);
    ~CBasePlane() override;

    int32_t GetPlaneType() const { return m_iPlaneType; }
    void SetPilotSkill(int32_t iSkill) { m_iPilotSkill = iSkill; }
    int32_t GetPilotSkill() const { return m_iPilotSkill; }

    // The weapon of that kind is mounted at that mount when the plane is built.
    void QueueMountWeapon(int32_t iMount, int32_t iWeaponKind);
    const std::vector<SQueuedMount>& GetQueuedMounts() const { return m_vQueuedMounts; }

    // The three camouflage values of the player's profile.
    void ApplyProfileCamouflage(int32_t iFirst, int32_t iSecond, int32_t iThird);
    bool HasProfileCamouflage() const { return m_bHasCamouflage; }
    const int32_t* GetCamouflage() const { return m_aiCamouflage; }

    // The second player's set-up of the flight and the engine.
    void InitFlightForPlayer() { m_bPlayerFlight = true; }
    void InitEngineForPlayer() { m_bPlayerEngine = true; }
    bool IsSetUpForPlayer() const { return m_bPlayerFlight && m_bPlayerEngine; }

    SPhysicalState& GetPhysicalState() override { return m_PhysicalState; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_PhysicalState; }

private:
    int32_t m_iPlaneType;
    int32_t m_iPilotSkill = 0;
    std::vector<SQueuedMount> m_vQueuedMounts;
    int32_t m_aiCamouflage[3] = {0, 0, 0};
    bool m_bHasCamouflage = false;
    bool m_bPlayerFlight = false;
    bool m_bPlayerEngine = false;
    SPhysicalState m_PhysicalState;
};
