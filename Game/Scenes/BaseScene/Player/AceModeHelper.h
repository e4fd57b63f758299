// A player's ace mode: while the player holds the ace button with a target, the plane's AI
// pilot flies the attack on the target (control owner 2: the AI steers, the player keeps
// throttle and buttons) and the player's stick moves the aim point (CAceModeControllerManager).
// A meter of `duration` seconds drains while ace mode is on and refills over `restore_time`
// while it is off; emptied, it blocks ace mode until it holds more than a tenth again. While the
// target is in view the game slows to `time_slowdown` and the plane's primary weapon deals
// `damage_multiplier` times its damage. Whatever ace mode applied it takes back when it ends.
// Owned by the player (CPlayer). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <memory>

class CAceModeControllerManager;
class CBasePlane;
class CInteractiveCrosshair;
class CInteractiveObject;
class CPlayerTimeScale;
class CPostprocessManager;
class IWeapon;

class CAceModeHelper
{
public:
    // The share of `duration` the meter must hold again after it ran empty.
    static constexpr float REFILL_SHARE = 0.1f;

    // pCrosshair: the HUD's interactive crosshair, may be null; not owned. pTimeScale: the
    // player's share of the game's time scale (not owned); null: ace mode keeps one of its own.
    // pPostprocess: the player's screen look (not owned), which takes the "AceMode" look while
    // the target is in view; null: none.
    explicit CAceModeHelper(int32_t iPlayer, CInteractiveCrosshair* pCrosshair = nullptr,
                            CPlayerTimeScale* pTimeScale = nullptr, CPostprocessManager* pPostprocess = nullptr);
    ~CAceModeHelper();
    CAceModeHelper(const CAceModeHelper&) = delete;
    CAceModeHelper& operator=(const CAceModeHelper&) = delete;

    // The plane (and its weapon of slot 0); ClearPlane leaves ace mode first.
    void SetPlane(CBasePlane* pPlane);
    void ClearPlane();
    // The player's target; none ends ace mode.
    void SetTarget(CInteractiveObject* pTarget);
    // On: needs a meter not exhausted, a target alive, enabled and targetable, a plane whose
    // controller manager has control owner 1 or 2. Off: the plane back to manual control (to
    // the AI alone while its pilot turns it back into its mission area), ace mode's slow motion
    // let go, the weapon's damage multiplier at 1 and its focus distance the tuning's.
    void SetAceMode(bool bOn);
    bool IsActive() const { return m_bActive; }
    // dt in s, only while enabled: the controller, the AI pilot's aim, the meter and the view
    // test while on; the meter's refill while off.
    void Update(float fDt);
    void SetCrosshairActive(bool bActive);
    bool IsEnabled() const { return m_bEnabled; }

    // The in-view state of the target: coming into view asks for the slow motion, raises the
    // weapon's damage and gives the screen the "AceMode" look focused on the target; going out
    // of view (or ace mode ending) lets the slow motion go (the death's, when it runs, stays),
    // puts the multiplier back at 1 and takes the look away.
    void SetTargetInView(bool bInView);
    bool IsTargetInView() const { return m_bTargetInView; }
    bool IsSlowMotionApplied() const;

    float GetMeter() const { return m_fMeter; } // s of ace mode left
    void SetMeter(float fMeter) { m_fMeter = fMeter; }
    bool IsExhausted() const { return m_bExhausted; }
    CBasePlane* GetPlane() const { return m_pPlane; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    CAceModeControllerManager* GetControllerManager() const { return m_pControllers.get(); }
    // The point the AI pilot's attack aims at, and the player's offset of it (the part of the
    // aim the ace-mode controller moves and keeps from frame to frame).
    OrvexVector3f& GetKillOrderOffset() { return m_vKillOrderOffset; }
    OrvexVector3f& GetAimOffset() { return m_vAimOffset; }

private:
    // Whether the target's sphere of 1 m is in the player's view: the view's camera and field
    // of view times the scene's ace-mode `fov_multiplier`, out to its `frustum_distance`. A
    // target plane flying towards the camera, or a view without a camera, leaves it as it was;
    // settings that make no view (a field or distance of 0) see nothing.
    bool TestTargetInView() const;
    void RestoreEffects();

    int32_t m_iPlayer;
    CBasePlane* m_pPlane = nullptr;               // not owned
    CInteractiveObject* m_pTarget = nullptr;      // not owned
    CInteractiveCrosshair* m_pCrosshair;          // not owned
    CPostprocessManager* m_pPostprocess;          // not owned; may be null
    std::unique_ptr<CPlayerTimeScale> m_pOwnTimeScale; // when the player gives none
    CPlayerTimeScale* m_pTimeScale;               // not owned (or m_pOwnTimeScale)
    std::unique_ptr<CAceModeControllerManager> m_pControllers;
    IWeapon* m_pPrimaryWeapon = nullptr;          // not owned: the plane's
    bool m_bActive = false;
    bool m_bEnabled = true;
    bool m_bExhausted = false;
    float m_fMeter;                               // s
    OrvexVector3f m_vKillOrderOffset;
    OrvexVector3f m_vAimOffset;
    bool m_bTargetInView = false;
};
