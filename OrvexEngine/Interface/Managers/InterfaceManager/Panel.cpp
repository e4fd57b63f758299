/*
 * Keeps one list of controls and pushes layer, visibility and alpha into them, so those values
 * live in the controls and the panel holds only its last offset and flag. AddControl and
 * RemoveControl change the list together with the 2D parent link. ControlAt turns a point into a
 * control, while SelectControl records a control per pointer index; RemoveControl empties those
 * slots so that no pointer stays on a control that has left. FindControl is the membership test
 * behind removal, selection and Contains.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const char* const PANEL_SOURCE = "OrvexEngine/Interface/Source/NoArch/Managers/InterfaceManager/Panel";
}

CPanel::CPanel(float fWidth, float fHeight) : m_fWidth(fWidth), m_fHeight(fHeight) {}

CPanel::~CPanel() = default;

OrvexVector2f CPanel::GetSize() const { return OrvexVector2f(m_fWidth, m_fHeight); }

void CPanel::SetSize(const OrvexVector2f& vSize)
{
    m_fWidth = vSize.x;
    m_fHeight = vSize.y;
}

// Overwrites each control's own flag: one hidden individually is shown again by SetVisible(true).
// AddControl does not pass the flag on to controls added later.
void CPanel::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    for (int i = 0; i < m_vControls.GetCount(); ++i)
        m_vControls[i]->SetVisible(bVisible);
}

// Compares addresses only, so pControl is not dereferenced; -1 means absent.
int CPanel::FindControl(const CControl* pControl) const
{
    for (int i = 0; i < m_vControls.GetCount(); ++i)
        if (m_vControls[i] == pControl)
            return i;
    return -1;
}

void CPanel::AddControl(CControl* pControl)
{
    if (!pControl)
        return;
    // Replaces the control's layer, whereas SetLayer below adds to it.
    pControl->SetLayer(m_iLayerOffset);
    pControl->SetContainer(this);
    m_vControls.PushBack(pControl);
    if (CEntity2D* pParent = pControl->GetParent())
        pParent->RemoveChild(pControl);
    AddChild(pControl);
}

void CPanel::RemoveControl(CControl* pControl)
{
    const int iIndex = FindControl(pControl);
    if (iIndex < 0)
    {
        OrvexReport(PANEL_SOURCE, "CPanel::RemoveControl", __LINE__,
                    "CBasicContainer::RemoveControl - Such control does not exists in container!");
        return;
    }
    RemoveChild(pControl);
    m_vControls.RemoveAt(iIndex);
    // A removed control gets no more held or released events of the pointers that pressed it.
    for (CControl*& pSelected : m_apSelected)
        if (pSelected == pControl)
            pSelected = nullptr;
}

void CPanel::SelectControl(CControl* pControl, int iPointer)
{
    if (FindControl(pControl) < 0)
    {
        OrvexReport(PANEL_SOURCE, "CPanel::SelectControl", __LINE__,
                    "CBasicContainer::SelectControl - Such control does not exists in container!");
        return;
    }
    if (iPointer < 0 || iPointer >= POINTER_COUNT)
    {
        ORVEX_REPORT("CPanel::SelectControl", "There is no pointer %d", iPointer);
        return;
    }
    // Unselecting comes first: if the same control is pressed again, the reverse order would leave
    // it recorded here but unselected.
    if (m_apSelected[iPointer])
        m_apSelected[iPointer]->SetSelected(false);
    pControl->SetSelected(true);
    m_apSelected[iPointer] = pControl;
}

CControl* CPanel::GetSelectedControl(int iPointer) const
{
    if (iPointer < 0 || iPointer >= POINTER_COUNT)
        return nullptr;
    return m_apSelected[iPointer];
}

CControl* CPanel::ControlAt(int iX, int iY)
{
    const float fX = static_cast<float>(iX);
    const float fY = static_cast<float>(iY);
    const float fHalfWidth = m_fWidth / 2.0f;
    const float fHalfHeight = m_fHeight / 2.0f;
    // A width of 640 around centre 0 accepts x from -320 to 320. Being a negated inside test, it
    // also gives null for a NaN size.
    if (!(m_vCentre.x - fHalfWidth <= fX && fX <= m_vCentre.x + fHalfWidth && m_vCentre.y - fHalfHeight <= fY &&
          fY <= m_vCentre.y + fHalfHeight))
        return nullptr;
    for (int i = 0; i < m_vControls.GetCount(); ++i)
    {
        CControl* pControl = m_vControls[i];
        if (pControl->IsEnabled() && pControl->HitTest(iX, iY))
            return pControl;
    }
    return nullptr;
}

bool CPanel::Contains(const CControl* pControl) const { return FindControl(pControl) >= 0; }

// Adds the whole offset, not the difference from the previous one, so calls accumulate:
// SetLayer(10) twice takes a control from layer 0 to 20, while the stored offset is 10. Only the
// upper end is capped.
void CPanel::SetLayer(int iOffset)
{
    m_iLayerOffset = iOffset;
    for (int i = 0; i < m_vControls.GetCount(); ++i)
    {
        CControl* pControl = m_vControls[i];
        const int iLayer = pControl->GetLayer() + iOffset;
        pControl->SetLayer(iLayer > MAX_LAYER ? MAX_LAYER : iLayer);
    }
}

// Hidden controls keep their old alpha, even when they are shown later.
void CPanel::SetControlsAlpha(float fAlpha)
{
    for (int i = 0; i < m_vControls.GetCount(); ++i)
        if (m_vControls[i]->IsVisible())
            m_vControls[i]->SetAlpha(fAlpha);
}

CControl* CPanel::GetControl(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vControls.GetCount())
        return nullptr;
    return m_vControls[iIndex];
}
