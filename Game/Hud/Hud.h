// The HUD containers' template: a fixed number of component slots (by kind; null where the kind
// was not made; owned) and the visibility mask that switches whole groups of components on and
// off with a cross-fade.
//
// A mask holds group bits (each component class's GetGroupMask) and, in the low four bits, the
// mode of the change: 4 one phase (wins over the others), else 1 hide everything then show the
// new set, else 8 show the new set then hide the rest, else 2 hide what leaves then show the
// new set; none of them: one phase. A fade time of 0 is always one phase. Bits that belong to
// no component are cleared (AND MASK_USED) before a request is compared or stored, so requests
// that differ only there are the same mask and change nothing, even during a fade.
//
// Update counts the change's time down, gives the components of each phase their Show or Hide
// (repeated every frame of the phase; a component ignores a repeat) and then updates every
// component in kind order. Main thread only.
#pragma once

#include "Game/Hud/HudComponent.h"

#include <cstdint>

namespace HudGroups
{
constexpr uint32_t MASK_USED = 0xFE4BAFDFu;
constexpr uint32_t MODE_HIDE_ALL_FIRST = 0x1u;
constexpr uint32_t MODE_HIDE_FIRST = 0x2u;
constexpr uint32_t MODE_ONE_PHASE = 0x4u;
constexpr uint32_t MODE_SHOW_FIRST = 0x8u;
constexpr uint32_t MODE_BITS = 0xFu;

constexpr uint32_t CROSSHAIR = 0x10u;
constexpr uint32_t FLIGHT = 0x40u; // speedometer, weapon icon, kills, plane health, scores, warning
constexpr uint32_t MARKERS = 0x80u;
constexpr uint32_t DIALOGS = 0x100u; // also the survival-wave counter
constexpr uint32_t OBJECTIVES = 0x200u;
constexpr uint32_t CURTAIN = 0x800u;
constexpr uint32_t TARGETING = 0x2000u;
constexpr uint32_t TIMER = 0x8000u;
constexpr uint32_t PERSISTENT_INFO = 0x10000u;
constexpr uint32_t HEALTH_BAR = 0x20000u;
constexpr uint32_t BLOODSTAINS = 0x80000u;
constexpr uint32_t WINGMAN_ORDERS = 0x400000u;
constexpr uint32_t VARIABLE_LABEL = 0x2000000u;
constexpr uint32_t DATA_PLACE = 0x4000000u;
constexpr uint32_t DETECTION = 0x8000000u;
constexpr uint32_t SIGNAL = 0x10000000u;
constexpr uint32_t RESPAWN_INFO = 0x20000000u;
constexpr uint32_t SCOREBOARD = 0x40000000u; // also the survival respawn label
} // namespace HudGroups

template <int N>
class THud
{
public:
    static constexpr int KINDS = N;

    THud() = default;
    virtual ~THud()
    {
        for (IHudComponent*& pComponent : m_Components)
        {
            delete pComponent;
            pComponent = nullptr;
        }
    }
    THud(const THud&) = delete;
    THud& operator=(const THud&) = delete;

    virtual void Update(float fDt)
    {
        m_fFadeLeft -= fDt;
        if (m_fFadeLeft <= 0.0f)
            m_fFadeLeft = 0.0f;
        if (m_bFading)
        {
            if (!m_bTwoPhase)
            {
                for (IHudComponent* pComponent : m_Components)
                    if (pComponent)
                    {
                        if (IsInMask(pComponent))
                            pComponent->Show(m_fFadeTime);
                        else
                            pComponent->Hide(m_fFadeTime);
                    }
            }
            else
            {
                const float fHalf = m_fFadeTime * 0.5f;
                const bool bFirstHalf = m_fFadeLeft >= fHalf;
                for (IHudComponent* pComponent : m_Components)
                {
                    if (!pComponent)
                        continue;
                    const bool bIn = IsInMask(pComponent);
                    if (m_bHideAllFirst)
                    {
                        if (bFirstHalf)
                            pComponent->Hide(fHalf);
                        else if (bIn)
                            pComponent->Show(fHalf);
                    }
                    else if (m_bShowFirst)
                    {
                        if (bFirstHalf && bIn)
                            pComponent->Show(fHalf);
                        else if (!bFirstHalf && !bIn)
                            pComponent->Hide(fHalf);
                    }
                    else
                    {
                        if (bFirstHalf && !bIn)
                            pComponent->Hide(fHalf);
                        else if (!bFirstHalf && bIn)
                            pComponent->Show(fHalf);
                    }
                }
            }
            if (m_fFadeLeft <= 0.0f)
                m_bFading = false;
        }
        int32_t iSprites = 0;
        int32_t iTexts = 0;
        for (IHudComponent* pComponent : m_Components)
            if (pComponent)
            {
                pComponent->Update(fDt);
                if (const CBaseHudComponent* pBase = dynamic_cast<const CBaseHudComponent*>(pComponent))
                {
                    iSprites += pBase->CountVisibleSprites();
                    iTexts += pBase->CountVisibleLabels();
                }
            }
        HudStats::AddDrawn(iSprites, iTexts);
    }

    virtual void SetVisibility(uint32_t uRequest, float fFadeTime)
    {
        const uint32_t m = uRequest & HudGroups::MASK_USED;
        if (m == m_uMask)
            return;
        m_uMask = m;
        m_fFadeTime = m_fFadeLeft = fFadeTime;
        m_bFading = true;
        if (m & HudGroups::MODE_ONE_PHASE)
        {
            m_bTwoPhase = false;
            m_bHideAllFirst = false;
        }
        else if (m & HudGroups::MODE_HIDE_ALL_FIRST)
        {
            m_bTwoPhase = true;
            m_bHideAllFirst = true;
            m_bShowFirst = false;
        }
        else if (m & HudGroups::MODE_SHOW_FIRST)
        {
            m_bTwoPhase = true;
            m_bShowFirst = true;
            m_bHideAllFirst = false;
        }
        else if (m & HudGroups::MODE_HIDE_FIRST)
        {
            m_bTwoPhase = true;
            m_bShowFirst = false;
            m_bHideAllFirst = false;
        }
        else
        {
            m_bTwoPhase = false;
            m_bHideAllFirst = false;
        }
        if (fFadeTime == 0.0f)
            m_bTwoPhase = false;
    }

    virtual uint32_t GetVisibility() const { return m_uMask; }

    // The component of the kind; null when it was not made or the kind is outside the slots.
    IHudComponent* GetComponent(int iKind) const { return iKind >= 0 && iKind < N ? m_Components[iKind] : nullptr; }
    int GetComponentCount() const
    {
        int iCount = 0;
        for (IHudComponent* pComponent : m_Components)
            iCount += pComponent ? 1 : 0;
        return iCount;
    }
    bool IsFading() const { return m_bFading; }
    bool IsTwoPhase() const { return m_bTwoPhase; }
    bool IsHideAllFirst() const { return m_bHideAllFirst; }
    bool IsShowFirst() const { return m_bShowFirst; }
    float GetFadeLeft() const { return m_fFadeLeft; }

protected:
    bool IsInMask(const IHudComponent* pComponent) const { return (pComponent->GetGroupMask() & m_uMask) != 0; }

    bool m_bFading = false;
    float m_fFadeTime = 0.0f;
    float m_fFadeLeft = 0.0f;
    bool m_bShowFirst = false;
    bool m_bHideAllFirst = false;
    bool m_bTwoPhase = false;
    uint32_t m_uMask = 0;
    IHudComponent* m_Components[N] = {};
};
