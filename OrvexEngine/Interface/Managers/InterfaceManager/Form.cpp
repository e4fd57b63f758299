/*
 * Spreads pointer events and display settings over the panels of one form. A press looks up the
 * control at the event's point in each panel and selects it; later held and release events follow
 * that selection, not the point. Construction adds the form to the manager and destruction takes
 * it out, so pointers can reach it for just that time.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Form.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"

namespace
{
COrvexInterfaceManager* GetInterfaceManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetInterfaceManager() : nullptr;
}
} // namespace

CForm::CForm(float fWidth, float fHeight)
{
    m_vSize = OrvexVector2f(fWidth, fHeight);
    if (COrvexInterfaceManager* pManager = GetInterfaceManager())
        pManager->AddForm(this);
}

CForm::~CForm()
{
    if (COrvexInterfaceManager* pManager = GetInterfaceManager())
        pManager->RemoveForm(this);
}

void CForm::HandleButtonEvent(const SButtonEventInfo& info)
{
    switch (info.m_iEvent)
    {
    case BUTTON_EVENT_PRESSED:
        for (int i = 0; i < m_vPanels.GetCount(); ++i)
        {
            CPanel* pPanel = m_vPanels[i];
            CControl* pControl = pPanel->ControlAt(static_cast<int>(info.m_fX), static_cast<int>(info.m_fY));
            if (pControl && pControl->IsEnabled())
            {
                // The selection is made first, so it is in place when the press handler runs. The
                // loop then goes on, so overlapping controls in several panels each get the press.
                pPanel->SelectControl(pControl, info.m_iPointer);
                pControl->HandleButtonEvent(info);
            }
        }
        break;
    case BUTTON_EVENT_HELD:
    case BUTTON_EVENT_RELEASED:
    case BUTTON_EVENT_ACTIVATED:
        // Neither the point nor the enabled flag is tested here, so a control keeps its held and
        // release events after the pointer slides off it.
        for (int i = 0; i < m_vPanels.GetCount(); ++i)
            if (CControl* pControl = m_vPanels[i]->GetSelectedControl(info.m_iPointer))
                pControl->HandleButtonEvent(info);
        break;
    default:
        break;
    }
}

void CForm::SetVisible(bool bVisible)
{
    for (int i = 0; i < m_vPanels.GetCount(); ++i)
        m_vPanels[i]->SetVisible(bVisible);
}

void CForm::AddPanel(CPanel* pPanel)
{
    if (!pPanel)
        return;
    m_vPanels.PushBack(pPanel);
    AddChild(pPanel);
}

void CForm::RemovePanel(CPanel* pPanel)
{
    for (int i = 0; i < m_vPanels.GetCount(); ++i)
    {
        if (m_vPanels[i] == pPanel)
        {
            // The last panel moves into the gap: A, B, C without A becomes C, B, and the manager's
            // hover search then meets C first.
            m_vPanels.RemoveAt(i);
            RemoveChild(pPanel);
            return;
        }
    }
}

void CForm::SetAlpha(float fAlpha)
{
    for (int i = 0; i < m_vPanels.GetCount(); ++i)
        m_vPanels[i]->SetControlsAlpha(fAlpha);
}

CPanel* CForm::GetPanel(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vPanels.GetCount())
        return nullptr;
    return m_vPanels[iIndex];
}
