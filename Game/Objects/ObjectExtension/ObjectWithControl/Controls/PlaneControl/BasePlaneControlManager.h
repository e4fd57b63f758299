// A plane control that holds N controls (created on demand by the concrete manager, owned,
// deleted with it) and runs one of them, cross-fading to another over a time along a blend
// curve. During a fade both controls run, the outgoing one with (1 - w) of each frame's dt and
// the incoming one with w (w the curve at the fade's progress), and the manager returns the
// blend of their speeds and turn rates; a fade of 0.0001 s or less hands every step to the
// incoming control alone and ends at the next Update (not in a frame of dt 0). An index of N
// stands for no control. A request during a fade replaces the fade's target (the control that
// was its target is not deactivated). Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

#include <cstdint>

// Blend curves of a cross-fade, t in 0 .. 1.
using TPlaneBlendCurve = float (*)(float);
float PlaneBlendLinear(float t);    // t
float PlaneBlendEaseIn(float t);    // t^2
float PlaneBlendEaseInOut(float t); // 2t^2 below 0.5, else 1 - 2(t - 1)^2

template <int32_t N>
class CBasePlaneControlManager : public CBasePlaneControl
{
public:
    static constexpr int32_t CONTROL_COUNT = N;
    static constexpr int32_t NO_CONTROL = N;
    // Fades this short or shorter hand every step to the incoming control.
    static constexpr float MIN_BLEND_DURATION = 0.0001f;

    explicit CBasePlaneControlManager(CBasePlane* pPlane) : CBasePlaneControl(pPlane) {}
    ~CBasePlaneControlManager() override
    {
        for (IObjectControl*& pControl : m_apControls)
        {
            delete pControl;
            pControl = nullptr;
        }
    }

    CBasePlaneControlManager(const CBasePlaneControlManager&) = delete;
    CBasePlaneControlManager& operator=(const CBasePlaneControlManager&) = delete;

    // Nothing when the index is the fade's target, or, with no fade, the running control.
    // Otherwise a new fade over fDuration along pCurve (at once when nothing runs yet) and the
    // control at the index is activated.
    void SetControl(int32_t iIndex, float fDuration, TPlaneBlendCurve pCurve)
    {
        if (iIndex == m_iNext || (m_iNext == N && iIndex == m_iCurrent))
            return;
        m_fBlendDuration = fDuration;
        m_fBlendProgress = 0.0f;
        m_fBlendWeight = 0.0f;
        m_pBlendCurve = pCurve;
        if (m_iCurrent == N)
            m_iCurrent = iIndex;
        else
            m_iNext = iIndex;
        if (IObjectControl* pControl = GetControl(iIndex))
            pControl->Activate();
    }

    // Advances a fade (ending it once its progress reaches 1), then updates the running
    // control with (1 - w) x dt and the incoming one with w x dt.
    void Update(float fDeltaTime) override
    {
        if (m_iNext != N)
        {
            float t;
            if (fDeltaTime == 0.0f && m_fBlendDuration == 0.0f)
                t = 0.0f;
            else if (m_fBlendDuration == 0.0f)
                t = 1.0f;
            else
                t = m_fBlendProgress + fDeltaTime / m_fBlendDuration;
            m_fBlendProgress = t;
            if (t >= 1.0f)
            {
                if (IObjectControl* pOld = GetControl(m_iCurrent))
                    pOld->Deactivate();
                m_fBlendProgress = 0.0f;
                m_fBlendWeight = 0.0f;
                m_iCurrent = m_iNext;
                m_iNext = N;
            }
            else
                m_fBlendWeight = m_pBlendCurve ? m_pBlendCurve(t) : t;
        }
        if (IObjectControl* pCurrent = GetControl(m_iCurrent))
            pCurrent->Update((1.0f - m_fBlendWeight) * fDeltaTime);
        if (IObjectControl* pNext = GetControl(m_iNext))
            pNext->Update(m_fBlendWeight * fDeltaTime);
    }

    void Activate() override
    {
        if (IObjectControl* pCurrent = GetControl(m_iCurrent))
            pCurrent->Activate();
        if (IObjectControl* pNext = GetControl(m_iNext))
            pNext->Activate();
    }
    void Deactivate() override
    {
        if (IObjectControl* pCurrent = GetControl(m_iCurrent))
            pCurrent->Deactivate();
        if (IObjectControl* pNext = GetControl(m_iNext))
            pNext->Deactivate();
    }

    // The blended speed, kept as the last speed; without a control the last speed.
    float SetPosition(float fDeltaTime) override;
    // The blended turn rates, kept; without a control the kept ones.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    void SetSpeed(float fSpeed) override
    {
        if (IObjectControl* pCurrent = GetControl(m_iCurrent))
            pCurrent->SetSpeed(fSpeed);
        if (IObjectControl* pNext = GetControl(m_iNext))
            pNext->SetSpeed(fSpeed);
    }
    // Handed to every existing control; the manager keeps none itself.
    void SetAngularVelocityParams(const SAngularVelocityParams& params) override
    {
        for (IObjectControl* pControl : m_apControls)
            if (pControl)
                pControl->SetAngularVelocityParams(params);
    }
    // The running control's; the manager's own without one.
    void GetAngularVelocityParams(SAngularVelocityParams& params) override
    {
        if (IObjectControl* pCurrent = GetControl(m_iCurrent))
            pCurrent->GetAngularVelocityParams(params);
        else
            CBasePlaneControl::GetAngularVelocityParams(params);
    }

    // The control at an index; null for an empty slot or an index outside 0 .. N - 1.
    IObjectControl* GetControl(int32_t iIndex) const { return iIndex >= 0 && iIndex < N ? m_apControls[iIndex] : nullptr; }
    int32_t GetCurrentIndex() const { return m_iCurrent; }
    int32_t GetNextIndex() const { return m_iNext; }
    float GetBlendDuration() const { return m_fBlendDuration; }
    float GetBlendProgress() const { return m_fBlendProgress; }
    float GetBlendWeight() const { return m_fBlendWeight; }
    float GetLastSpeed() const { return m_fLastSpeed; }
    const OrvexVector3f& GetLastAngularVelocity() const { return m_vAngularVelocity; }

protected:
    IObjectControl* m_apControls[N] = {};
    float m_fLastSpeed = 0.0f;
    OrvexVector3f m_vAngularVelocity; // (0, 0, 0, 1)
    float m_fBlendDuration = 0.0f;
    float m_fBlendProgress = 0.0f;
    float m_fBlendWeight = 0.0f;
    int32_t m_iCurrent = N;
    int32_t m_iNext = N;
    TPlaneBlendCurve m_pBlendCurve = nullptr;
};

template <int32_t N>
float CBasePlaneControlManager<N>::SetPosition(float fDeltaTime)
{
    IObjectControl* pCurrent = GetControl(m_iCurrent);
    IObjectControl* pNext = GetControl(m_iNext);
    const float w = m_fBlendWeight;
    if (!pNext)
    {
        // No fade runs, so the weight is 0: the running control's own step.
        if (pCurrent)
            m_fLastSpeed = pCurrent->SetPosition(fDeltaTime);
    }
    else if (m_fBlendDuration > MIN_BLEND_DURATION)
    {
        const float fIncoming = pNext->SetPosition(w * fDeltaTime) * w;
        const float fOutgoing = pCurrent ? pCurrent->SetPosition((1.0f - w) * fDeltaTime) * (1.0f - w) : 0.0f;
        m_fLastSpeed = fIncoming + fOutgoing;
    }
    else
        m_fLastSpeed = pNext->SetPosition(fDeltaTime);
    return m_fLastSpeed;
}

template <int32_t N>
const OrvexVector3f* CBasePlaneControlManager<N>::SetOrientation(float fDeltaTime)
{
    IObjectControl* pCurrent = GetControl(m_iCurrent);
    IObjectControl* pNext = GetControl(m_iNext);
    const float w = m_fBlendWeight;
    const OrvexVector3f vNone;
    if (!pNext)
    {
        if (pCurrent)
        {
            const OrvexVector3f* pRates = pCurrent->SetOrientation(fDeltaTime);
            m_vAngularVelocity = pRates ? *pRates : vNone;
        }
    }
    else if (m_fBlendDuration > MIN_BLEND_DURATION)
    {
        const OrvexVector3f* pIn = pNext->SetOrientation(w * fDeltaTime);
        const OrvexVector3f vIn = (pIn ? *pIn : vNone) * w;
        const OrvexVector3f* pOut = pCurrent ? pCurrent->SetOrientation((1.0f - w) * fDeltaTime) : nullptr;
        const OrvexVector3f vOut = (pOut ? *pOut : vNone) * (1.0f - w);
        m_vAngularVelocity = vIn + vOut;
    }
    else
    {
        const OrvexVector3f* pRates = pNext->SetOrientation(fDeltaTime);
        m_vAngularVelocity = pRates ? *pRates : vNone;
        m_vAngularVelocity.w = 1.0f;
    }
    return &m_vAngularVelocity;
}
