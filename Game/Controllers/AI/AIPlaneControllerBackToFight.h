// The back-to-fight layer of a plane's AI pilot: when the plane leaves its mission-area box the
// layer takes the controls from the pilot's orders, flies a fly-back manoeuvre towards the box
// and hands the plane back once it is inside again and the manoeuvre is over. Listeners learn it
// through the turn-back event (true when the plane starts turning back, false when it is free to
// fight again); the plane's controller manager gives the AI all channels in between.
//
// The manoeuvre is an aerobatic order given to the layer (IFlyBackManoeuvre); a layer without
// one counts the manoeuvre as over at once, so the plane is free again as soon as it is inside.
// Main thread only.
#pragma once

#include "Game/Controllers/AI/AIPlaneControllerTurnBack.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <memory>

class CActionSet;

// The manoeuvre that flies a plane back into its mission area.
class IFlyBackManoeuvre
{
public:
    // Modes of Start: descend to the altitude, climb to it, fly to the point.
    static constexpr int32_t MODE_DESCEND = 0;
    static constexpr int32_t MODE_CLIMB = 1;
    static constexpr int32_t MODE_POINT = 2;

    virtual ~IFlyBackManoeuvre() = default;
    // The fly-back vector (the plane's direction, or the point in mode 2), the mode and the
    // altitude to reach.
    virtual void Start(const OrvexVector3f& vTarget, int32_t iMode, float fAltitude) = 0;
    // 1 once the manoeuvre is over, else 0.
    virtual int32_t GetState() = 0;
    // One step on the channels of the mask.
    virtual void Update(float fDeltaTime, int32_t iChannelMask) = 0;
    // The channels the manoeuvre may drive.
    virtual void SetControlBits(int32_t /*iBits*/) {}
};

class CAIPlaneControllerBackToFight_PP : public CAIPlaneControllerTurnBack
{
public:
    // The fly-back point in mode 2: this far from the plane towards the box's centre.
    static constexpr float FLY_BACK_POINT_DISTANCE = 360.0f;
    // The altitude a fly-back aims at lies this far inside the box's top or bottom.
    static constexpr float FLY_BACK_ALTITUDE_MARGIN = 50.0f;

    ~CAIPlaneControllerBackToFight_PP() override;

    // Stores the bits and passes them to the manoeuvre.
    void SetControlBits(int32_t iBits) override;
    // Inside, and not flying back or the manoeuvre over.
    bool IsFreeToFight() const override;
    // Enabling takes effect at once; disabling too, unless the plane is being turned back: then
    // it waits until the plane is free again and the event has said so.
    void SetTurnBackEnabled(bool bEnabled) override;
    bool IsTurnBackEnabled() const { return m_bTurnBackEnabled; }
    TFunctorArrayOneArg<bool>& GetTurnBackEvent() override { return m_TurnBackEvent; }

    // The layer's step, first in the pilot's frame: nothing without a box or while disabled;
    // otherwise the turn-back step, then the event when the plane's freedom changed.
    void UpdateTurnBack(float fDeltaTime);

    // The manoeuvre (owned), or none.
    void SetFlyBackManoeuvre(std::unique_ptr<IFlyBackManoeuvre> spManoeuvre);
    IFlyBackManoeuvre* GetFlyBackManoeuvre() const { return m_spFlyBack.get(); }

    bool IsFlyingBack() const { return m_bFlyingBack; }
    bool IsOutsideSignalled() const { return m_bOutsideSignalled; }
    float GetTimeOutside() const { return m_fTimeOutside; }
    float GetTargetAltitude() const { return m_fTargetAltitude; }
    const OrvexVector3f& GetFlyBackVector() const { return m_vFlyBack; }
    // How many times the plane started turning back (the event fired true).
    int32_t GetTurnBacks() const { return m_iTurnBacks; }

protected:
    // The action set is the plane's (the pilot's; not owned).
    explicit CAIPlaneControllerBackToFight_PP(CActionSet* pActionSet);

    CActionSet* GetLayerActionSet() const { return m_pActionSet; }
    // The pilot's action set once it has one for its plane.
    void SetLayerActionSet(CActionSet* pActionSet) { m_pActionSet = pActionSet; }

private:
    void TurnBackStep(float fDeltaTime);
    void BeginFlyBack();
    bool IsManoeuvreOver() const;

    CActionSet* m_pActionSet; // not owned
    std::unique_ptr<IFlyBackManoeuvre> m_spFlyBack;
    float m_fTimeOutside = 0.0f;
    bool m_bInside = false;
    bool m_bFlyingBack = false;
    float m_fTargetAltitude = 0.0f;
    OrvexVector3f m_vFlyBack{0.0f, 0.0f, 0.0f};
    bool m_bTurnBackEnabled = true;
    bool m_bOutsideSignalled = false;
    bool m_bDisablePending = false;
    bool m_bFlyBackStarted = false;
    int32_t m_iTurnBacks = 0;
    TFunctorArrayOneArg<bool> m_TurnBackEvent{5};
};
