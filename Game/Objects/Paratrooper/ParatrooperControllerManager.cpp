#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"

#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>

namespace
{
// The keyboard's controller: four values driven by their key pairs.
class CParatrooperPCController : public CParatrooperManualController
{
public:
    using CParatrooperManualController::CParatrooperManualController;

    void SetKeys(int iIndex, bool bLower, bool bRaise) override
    {
        if (iIndex < 0 || iIndex >= CParatrooperControllerManager::STEERING_VALUES)
            return;
        m_abLower[iIndex] = bLower;
        m_abRaise[iIndex] = bRaise;
    }

    void Update(float fDt) override
    {
        for (int i = 0; i < CParatrooperControllerManager::STEERING_VALUES; ++i)
        {
            float fValue = m_afValues[i];
            if (m_abLower[i] != m_abRaise[i])
                fValue += (m_abRaise[i] ? CParatrooperControllerManager::KEY_RATE : -CParatrooperControllerManager::KEY_RATE) * fDt;
            else
                fValue *= 1.0f - CParatrooperControllerManager::DECAY_RATE * fDt;
            m_afValues[i] = std::clamp(fValue, -1.0f, 1.0f);
            m_pParatrooper->SetSteering(i, m_afValues[i]);
        }
    }

private:
    float m_afValues[CParatrooperControllerManager::STEERING_VALUES] = {};
    bool m_abLower[CParatrooperControllerManager::STEERING_VALUES] = {};
    bool m_abRaise[CParatrooperControllerManager::STEERING_VALUES] = {};
};

// A pad's controller: the sticks (a, b) and (c, d) steer the pairs (-c, d) and (a, -b).
class CParatrooperPadController : public CParatrooperManualController
{
public:
    using CParatrooperManualController::CParatrooperManualController;

    void SetSticks(float fA, float fB, float fC, float fD) override
    {
        m_afValues[0] = -fC;
        m_afValues[1] = fD;
        m_afValues[2] = fA;
        m_afValues[3] = -fB;
    }

    void Update(float /*fDt*/) override
    {
        for (int i = 0; i < CParatrooperControllerManager::STEERING_VALUES; ++i)
            m_pParatrooper->SetSteering(i, std::clamp(m_afValues[i], -1.0f, 1.0f));
    }

private:
    float m_afValues[CParatrooperControllerManager::STEERING_VALUES] = {};
};
} // namespace

CParatrooperControllerManager::CParatrooperControllerManager(CParatrooper* pOwner) : m_pOwner(pOwner)
{
    m_pManual.reset(new CParatrooperPCController(pOwner, 0));
}

CParatrooperControllerManager::~CParatrooperControllerManager() = default;

void CParatrooperControllerManager::Update(float fDt)
{
    if (m_pActive)
        m_pActive->Update(fDt);
}

void CParatrooperControllerManager::SetControlOwner(int32_t iOwner)
{
    m_iControlOwner = iOwner;
    if (iOwner == 0 || iOwner == 3)
        m_pActive = nullptr;
    else if (iOwner == 1)
        m_pActive = m_pManual.get();
}

void CParatrooperControllerManager::SetManualControllerType(int32_t iType)
{
    if (iType == m_iControllerType)
        return;
    m_iControllerType = iType;
    m_pActive = nullptr;
    m_pManual.reset();
    switch (iType)
    {
    case EMCT_PAD:
    case EMCT_JOYSTICK:
        m_pManual.reset(new CParatrooperPadController(m_pOwner, m_iPlayer));
        break;
    case EMCT_KEYBOARD:
    case EMCT_KEYBOARD_MOUSE:
        // The fixed keys serve a keyboard-and-mouse player as well as a keyboard one.
        m_pManual.reset(new CParatrooperPCController(m_pOwner, m_iPlayer));
        break;
    default:
        ORVEX_REPORT("CParatrooperControllerManager::SetManualControllerType", "Unknown controller type !");
        break;
    }
    SetControlOwner(m_iControlOwner);
    SetPlayer(m_iPlayer);
}

void CParatrooperControllerManager::SetPlayer(int32_t iPlayer)
{
    m_iPlayer = iPlayer;
    if (m_pManual)
        m_pManual->SetPlayer(iPlayer);
}

void CParatrooperControllerManager::SetKeys(int iIndex, bool bLower, bool bRaise)
{
    if (m_pManual)
        m_pManual->SetKeys(iIndex, bLower, bRaise);
}

void CParatrooperControllerManager::SetSticks(float fA, float fB, float fC, float fD)
{
    if (m_pManual)
        m_pManual->SetSticks(fA, fB, fC, fD);
}
