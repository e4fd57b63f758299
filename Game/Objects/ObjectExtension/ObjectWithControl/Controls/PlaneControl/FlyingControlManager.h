// The flying state's manager of flight models. An AI plane flies the AI model (slot 0); a
// player's plane flies the simulation scheme's model (slot 0) in that scheme and any scheme
// without a steered target, or the virtual plane's model (slot 1, made together with the stall
// control of slot 2) in the arcade and pointer schemes. A ground contact reported on the
// plane's collision event starts the bounce (slot 3) for half a second, after which the
// scheme's model takes over again with no fade; a contact with another plane bumps the
// player's model up or down instead. A new contact counts only 0.125 s or more after the last
// one that counted. The stall control's event is relayed on the manager's own stall event
// (one handler: the plane control manager's) once the stall is over. The scheme is read from
// the plane's controller manager when the manager is made and when SelectControlByMode asks;
// a change stored elsewhere does not switch the model. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerStallPlaneControl.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

struct SPlaneCollisionInfo;

// Control slots of the flying manager.
enum EFlyingControlSlot : int32_t
{
    FCS_MODEL = 0,   // the AI model, or the player's simulation-scheme model
    FCS_VIRTUAL = 1, // the player's virtual-plane model
    FCS_STALL = 2,
    FCS_BOUNCE = 3,
    FCS_COUNT = 4,
};

class CFlyingControlManager : public CBasePlaneControlManager<FCS_COUNT>
{
public:
    // How long a ground bounce lasts (s), and how much of it must be left for a new contact to
    // be ignored (s): contacts closer than 0.125 s count once.
    static constexpr float BOUNCE_TIME = 0.5f;
    static constexpr float BOUNCE_IGNORE_TIME = 0.375f;
    // The fade back to the scheme's model once a stall is over (s).
    static constexpr float STALL_EXIT_TIME = 1.0f;

    // Runs the model of the plane's steering scheme at once and listens to its collision event.
    explicit CFlyingControlManager(CBasePlane* pPlane);
    // Leaves the collision event; the controls go with the manager.
    ~CFlyingControlManager() override;

    // Makes the control of an empty slot (slot 1 with the stall control; an AI plane, which
    // has no virtual model, gets slot 0 for it), then SetControl.
    void ChangeControl(int32_t iIndex, float fDuration, TPlaneBlendCurve pCurve);
    // The controls' step; a finished bounce hands back to the scheme's model.
    void Update(float fDeltaTime) override;
    // The plane's collision event.
    void OnPlaneCollision(const SPlaneCollisionInfo& info);
    // The stall control's event: once the stall is over, back to the scheme's model over a
    // second, then the event is passed on.
    void OnStallState(EStallState eState);
    // After a teleport: a player's model starts without turn rates (the virtual model also
    // puts the virtual plane back on the plane).
    void ResetPlayerControl();
    // After the steering settings change: the model of the scheme runs, at once.
    void SelectControlByMode();

    // One handler: the plane control manager's relay.
    TFunctorSingleOneArg<EStallState>& GetStallEvent() { return m_StallEvent; }
    float GetBounceTimer() const { return m_fBounceTimer; }

private:
    // Whether the plane's steering scheme has a steered target (arcade, pointer).
    bool IsVirtualMode() const;
    bool IsPlayerPlane() const;
    // The scheme's model: slot 1 in a virtual scheme, else slot 0.
    int32_t GetModelSlot() const { return IsVirtualMode() ? FCS_VIRTUAL : FCS_MODEL; }
    // Makes the control of an empty slot (slot 1 also makes slot 2).
    void CreateControl(int32_t iIndex);
    // The model of the scheme, at once, with the curve.
    void RunSchemeModel(TPlaneBlendCurve pCurve);

    float m_fBounceTimer = 0.0f; // s of the bounce left; keeps falling below 0
    TFunctorSingleOneArg<EStallState> m_StallEvent;
};
