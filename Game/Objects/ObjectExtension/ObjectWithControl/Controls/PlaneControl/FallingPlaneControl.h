// The plane control of the falling state: a disabled or destroyed plane goes down. Its speed
// follows gravity along the nose (1 to 100, at most 7 units a frame), it tumbles with random
// rates chosen by the wings it has lost (part 2 the left wing, part 3 the right; a plane of one
// part loses both with part 0), which fade in over 5 to 10 s, and its nose is pulled towards
// the ground ever harder. It falls until a contact crashes it; an AI plane below z -15 is
// switched off. Losing a further wing while falling chooses new rates at once. Main thread
// only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CFallingPlaneControl : public CBasePlaneControl
{
public:
    // The wings lost when the rates were chosen.
    enum EKind : int32_t
    {
        NO_WING_LOST = 0,
        RIGHT_WING_LOST = 1,
        LEFT_WING_LOST = 2,
        BOTH_WINGS_LOST = 3,
    };
    // Fastest and slowest fall, units per second; the longest step of a frame.
    static constexpr float MIN_SPEED = 1.0f;
    static constexpr float MAX_SPEED = 100.0f;
    static constexpr float MAX_STEP = 7.0f;
    // An AI plane below this world height is switched off.
    static constexpr float LOWEST_AI_HEIGHT = -15.0f;

    using CBasePlaneControl::CBasePlaneControl;
    // Leaves the plane's physical-state event.
    ~CFallingPlaneControl() override;

    // The rates from the wings, the fade-in times, the speed of the plane; joins the plane's
    // physical-state event.
    void Activate() override;
    void Deactivate() override;
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    // A wing lost since the rates were chosen activates the control again.
    void OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state);

    int32_t GetKind() const { return m_iKind; }
    float GetFallSpeed() const { return m_fSpeed; }
    const OrvexVector3f& GetBaseRates() const { return m_vBaseRates; }

private:
    bool IsWingLost(const CInteractiveObject::SPhysicalState& state, int iWing) const;

    int32_t m_iKind = NO_WING_LOST;
    float m_fStartSpeed = 0.0f;
    float m_fSpeed = MIN_SPEED;
    OrvexVector3f m_vEntryRates;
    OrvexVector3f m_vRates;
    OrvexVector3f m_vBaseRates;
    OrvexVector3f m_vOscillation;
    float m_afRampTimes[3] = {5.0f, 5.0f, 5.0f}; // s, x y z
    float m_fElapsed = 0.0f;                     // s
    float m_fNoseDropRate = 0.0f;
    bool m_bSubscribed = false;
};
