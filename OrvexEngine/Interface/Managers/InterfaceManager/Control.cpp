/*
 * Keeps a widget's rectangle and states and turns pointer positions into hover events. UpdateHover
 * asks HitTest whether the point is inside, compares the answer with the stored flag and calls the
 * hook on a difference. Both position setters write the entity and a local copy, because HitTest
 * measures from that copy until the control has a parent. The size lives in m_fWidth and
 * m_fHeight, and the inherited m_vSize is not updated.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"

CControl::CControl(float fWidth, float fHeight) : m_fWidth(fWidth), m_fHeight(fHeight)
{
    // The base starts enabled and its member cannot be set in this initializer list, so the body
    // turns it off; forms pass presses to enabled controls only.
    m_bEnabled = false;
}

CControl::~CControl()
{
    // The manager keeps a plain pointer to the hovered control between frames, which would dangle
    // after this. Engine and manager are both tested because either may be absent by now.
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (COrvexInterfaceManager* pManager = pEngine->GetInterfaceManager())
            pManager->ForgetControl(this);
    m_HoverFunctor.Unbind();
}

void CControl::SetPosition(const OrvexVector2f& vPosition)
{
    m_vLocalPosition = vPosition;
    CEntity2D::SetPosition(vPosition);
}

void CControl::IncPosition(const OrvexVector2f& vDelta)
{
    CEntity2D::IncPosition(vDelta);
    m_vLocalPosition.x += vDelta.x;
    m_vLocalPosition.y += vDelta.y;
}

const OrvexVector2f& CControl::GetPosition() const { return m_vLocalPosition; }

OrvexVector2f CControl::GetSize() const { return OrvexVector2f(m_fWidth, m_fHeight); }

void CControl::SetSize(const OrvexVector2f& vSize)
{
    m_fWidth = vSize.x;
    m_fHeight = vSize.y;
}

bool CControl::IsEnabled() const { return m_bEnabled; }

bool CControl::IsMarked() const { return m_bMarked; }

void CControl::SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }

void CControl::SetMarked(bool bMarked) { m_bMarked = bMarked; }

void CControl::SetAcceptedButtons(int iAccepted) { m_iAcceptedButtons = iAccepted; }

int CControl::GetAcceptedButtons() const { return m_iAcceptedButtons; }

void CControl::SetVisible(bool bVisible) { m_bVisible = bVisible; }

float CControl::GetWidth() const { return m_fWidth; }

float CControl::GetHeight() const { return m_fHeight; }

bool CControl::IsVisible() const { return m_bVisible; }

void CControl::SetLayer(int iLayer) { m_iLayer = iLayer; }

int CControl::GetLayer() const { return m_iLayer; }

void CControl::SetContainer(CPanel* pPanel) { m_pContainer = pPanel; }

CPanel* CControl::GetContainer() const { return m_pContainer; }

bool CControl::IsSelectable() const { return m_bSelectable; }

void CControl::SetSelectable(bool bSelectable) { m_bSelectable = bSelectable; }

bool CControl::IsSelected() const { return m_bSelected; }

void CControl::SetSelected(bool bSelected) { m_bSelected = bSelected; }

void CControl::SetHovered(bool bHovered) { m_bHovered = bHovered; }

bool CControl::IsHovered() const { return m_bHovered; }

void CControl::SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }

float CControl::GetAlpha() const { return m_fAlpha; }

void CControl::SetScreen(int iScreen) { m_iScreen = iScreen; }

void CControl::RemoveScreen(int) { m_iScreen = 0; }

void CControl::UpdateHover(const OrvexVector2f& vPointer)
{
    const bool bWas = IsHovered();
    // The casts cut the fraction toward zero, so 60.9 is tested as 60.
    const bool bNow = HitTest(static_cast<int>(vPointer.x), static_cast<int>(vPointer.y));
    if (bWas == bNow)
        return;
    // Stored before the call, so a handler that asks IsHovered already gets the new state.
    SetHovered(bNow);
    SHoverInfo info;
    info.m_iId = m_iId;
    info.m_iChange = bNow ? HOVER_ENTERED : HOVER_LEFT;
    info.m_fX = vPointer.x;
    info.m_fY = vPointer.y;
    m_HoverFunctor.Call(info);
}

bool CControl::HitTest(int iX, int iY)
{
    const OrvexVector2f& vPosition = GetParent() ? GetGlobalPosition() : m_vLocalPosition;
    const float fX = static_cast<float>(iX);
    const float fY = static_cast<float>(iY);
    const float fHalfWidth = m_fWidth / 2.0f;
    const float fHalfHeight = m_fHeight / 2.0f;
    // A 100 by 40 control at (10, 0) takes x from -40 to 60 and y from -20 to 20, so x = 60 hits
    // and 61 misses.
    return vPosition.x - fHalfWidth <= fX && fX <= vPosition.x + fHalfWidth && vPosition.y - fHalfHeight <= fY &&
           fY <= vPosition.y + fHalfHeight;
}
