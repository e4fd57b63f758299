/*
 * Turns device reports into the pointer positions and button events that the interface manager
 * polls. Device callbacks go through OnButtonChanged, which sets pending flags; GetButtonEvent
 * later takes them out one per call, press first. Positions come from the mouse cursor scaled by
 * half the window, or from a pad position that Update moves over time and clamps to the same half
 * size. Constructors subscribe to the device and destructors unsubscribe, so the device has to
 * exist through both. Button states and the pad position have separate locks.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/DevicePointerSource.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// Half the whole window's size in reference units; (0, 0) while there is no window.
OrvexVector2f GetHalfWindow()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetScreenViewport(0) : nullptr;
    if (!pViewport)
        return OrvexVector2f();
    return OrvexVector2f(pViewport->m_fReferenceWidth * 0.5f, pViewport->m_fReferenceHeight * 0.5f);
}

CFunctionCaller* GetFunctionCaller()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetFunctionCaller() : nullptr;
}
} // namespace

int CDevicePointerSource::GetButtonEvent(int* piButton)
{
    if (!piButton || *piButton < 0 || *piButton >= BUTTON_COUNT)
        return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    SButton& button = m_aButtons[*piButton];
    // Each call hands out at most one event and clears it, so a button is to be asked once per
    // frame. A tap between two frames gives 1, then the release event, then 0.
    if (button.m_bPressPending)
    {
        button.m_bPressPending = false;
        return 1;
    }
    if (button.m_bReleasePending)
    {
        button.m_bReleasePending = false;
        return button.m_iReleaseEvent;
    }
    return button.m_bDown ? 2 : 0;
}

void CDevicePointerSource::SetReleaseEvent(int iButton, int iEvent)
{
    if (iButton < 0 || iButton >= BUTTON_COUNT)
    {
        ORVEX_REPORT("CDevicePointerSource::SetReleaseEvent", "There is no pointer button %d", iButton);
        return;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The kind is looked up when the release is reported, so a change also affects one still
    // pending. The value is not checked; with 0 the manager skips the release.
    m_aButtons[iButton].m_iReleaseEvent = iEvent;
}

void CDevicePointerSource::OnButtonChanged(int iButton, bool bDown)
{
    if (iButton < 0 || iButton >= BUTTON_COUNT)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    SButton& button = m_aButtons[iButton];
    // Repeated reports of one state are dropped, so a button that is already up raises no second
    // release.
    if (button.m_bDown == bDown)
        return;
    button.m_bDown = bDown;
    if (bDown)
        button.m_bPressPending = true;
    else
        button.m_bReleasePending = true;
}

CMousePointerSource::CMousePointerSource(CMouseWin32* pMouse) : m_pMouse(pMouse)
{
    if (m_pMouse)
        m_pMouse->GetMouseFunctors()->Add(this, &CMousePointerSource::OnMouse);
}

CMousePointerSource::~CMousePointerSource()
{
    if (m_pMouse)
        m_pMouse->GetMouseFunctors()->Remove(this, &CMousePointerSource::OnMouse);
}

void CMousePointerSource::GetPointerPosition(int, OrvexVector2f& vPosition)
{
    if (!m_pMouse)
    {
        vPosition = OrvexVector2f();
        return;
    }
    const OrvexVector2f vCursor = m_pMouse->GetPosition();
    const OrvexVector2f vHalf = GetHalfWindow();
    // A cursor x of 0.5 with a half width of 640 becomes 320.
    vPosition = OrvexVector2f(vCursor.x * vHalf.x, vCursor.y * vHalf.y);
}

void CMousePointerSource::OnMouse(const CMouseWin32::SMouseEventInfo& info)
{
    if (info.m_iState == CMouseWin32::MOUSE_PRESSED)
        OnButtonChanged(info.m_iButton, true);
    else if (info.m_iState == CMouseWin32::MOUSE_RELEASED)
        OnButtonChanged(info.m_iButton, false);
}

CGamePadPointerSource::CGamePadPointerSource(CStandardGamePad* pPad, int iFirstButton, int iSecondButton)
    : m_pPad(pPad), m_iFirstButton(iFirstButton), m_iSecondButton(iSecondButton)
{
    if (m_pPad)
        m_pPad->GetPadButtonFunctors()->Add(this, &CGamePadPointerSource::OnPadButton);
    if (CFunctionCaller* pCaller = GetFunctionCaller())
        pCaller->Add(this, &CGamePadPointerSource::Update, 0);
}

CGamePadPointerSource::~CGamePadPointerSource()
{
    if (CFunctionCaller* pCaller = GetFunctionCaller())
        pCaller->Remove(this);
    if (m_pPad)
        m_pPad->GetPadButtonFunctors()->Remove(this, &CGamePadPointerSource::OnPadButton);
}

void CGamePadPointerSource::GetPointerPosition(int, OrvexVector2f& vPosition)
{
    std::lock_guard<std::mutex> lock(m_PositionMutex);
    vPosition = m_vPosition;
}

void CGamePadPointerSource::SetPosition(const OrvexVector2f& vPosition)
{
    std::lock_guard<std::mutex> lock(m_PositionMutex);
    m_vPosition = vPosition;
}

void CGamePadPointerSource::Update(float fDt)
{
    if (!m_pPad)
        return;
    const OrvexVector2f vStick = m_pPad->GetStick(0);
    const OrvexVector2f vHalf = GetHalfWindow();
    std::lock_guard<std::mutex> lock(m_PositionMutex);
    // Half deflection at speed 600 for 0.02 seconds adds 0.5 * 600 * 0.02 = 6 units.
    float fX = m_vPosition.x + vStick.x * m_fSpeed * fDt;
    float fY = m_vPosition.y + vStick.y * m_fSpeed * fDt;
    // Clamping also pulls in a point that SetPosition put outside; with a half width of 640, 638 +
    // 6 ends at 640. Without a window both limits are 0 and the pointer goes to the centre.
    fX = fX < -vHalf.x ? -vHalf.x : (fX > vHalf.x ? vHalf.x : fX);
    fY = fY < -vHalf.y ? -vHalf.y : (fY > vHalf.y ? vHalf.y : fY);
    m_vPosition = OrvexVector2f(fX, fY);
}

void CGamePadPointerSource::OnPadButton(const CStandardGamePad::SPadButtonEventInfo& info)
{
    // States other than pressed count as up. If both pad buttons are the same, the first test wins
    // and only pointer button 0 changes.
    const bool bDown = info.m_iState == CStandardGamePad::BUTTON_PRESSED;
    if (info.m_iButton == m_iFirstButton)
        OnButtonChanged(0, bDown);
    else if (info.m_iButton == m_iSecondButton)
        OnButtonChanged(1, bDown);
}
