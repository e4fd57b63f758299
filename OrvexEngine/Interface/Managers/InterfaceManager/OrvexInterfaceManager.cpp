/*
 * Finds what each pointer is over and passes its button events on. For a pointer with an active
 * source, Update moves the cursor, picks the first enabled form containing the point, refreshes
 * that form's hover states, picks a hovered control and then polls the buttons. The hovered
 * control supplies the button filter and id, while the form receives the event and chooses the
 * controls. The current form and hovered control are shared by the pointers and outlast a frame,
 * so RemoveForm and ForgetControl have to drop them before the objects go.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/OrvexInterfaceManager.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Cursor.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Form.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Panel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/PointerSource.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const char* const INTERFACE_MANAGER_SOURCE =
    "OrvexEngine/Interface/Source/NoArch/Managers/InterfaceManager/OrvexInterfaceManager";
}

COrvexInterfaceManager::COrvexInterfaceManager(int32_t iWidth, int32_t iHeight)
    : m_iReferenceWidth(iWidth), m_iReferenceHeight(iHeight)
{
}

COrvexInterfaceManager::~COrvexInterfaceManager() = default;

void COrvexInterfaceManager::AddForm(CForm* pForm)
{
    if (!pForm)
        return;
    m_vForms.PushBack(pForm);
    // The new form becomes current at once; during Update this redirects the buttons still to be
    // polled for the pointer.
    m_pCurrentForm = pForm;
}

void COrvexInterfaceManager::RemoveForm(CForm* pForm)
{
    const int iCount = m_vForms.GetCount();
    // Picks a successor before the entry goes: with A, B, C and C current, removing C gives B;
    // with A current, removing A gives C.
    if (pForm && pForm == m_pCurrentForm)
    {
        CForm* pLast = iCount > 0 ? m_vForms[iCount - 1] : nullptr;
        if (pLast != pForm)
            m_pCurrentForm = pLast;
        else
            m_pCurrentForm = iCount > 1 ? m_vForms[iCount - 2] : nullptr;
    }
    int iIndex = -1;
    for (int i = 0; i < iCount; ++i)
        if (m_vForms[i] == pForm)
            iIndex = i;
    if (iIndex < 0)
    {
        OrvexReport(INTERFACE_MANAGER_SOURCE, "COrvexInterfaceManager::RemoveForm", __LINE__,
                    "CInterfaceManager::RemoveContainer - Such container does not exists!");
        return;
    }
    m_vForms.RemoveAt(iIndex);
    // A pointer that the next Update does not reach, such as one after an inactive source, would
    // otherwise keep the removed form.
    for (CForm*& pUnder : m_apFormUnderPointer)
        if (pUnder == pForm)
            pUnder = nullptr;
}

void COrvexInterfaceManager::ForgetControl(CControl* pControl)
{
    if (pControl && pControl == m_pHoveredControl)
        m_pHoveredControl = nullptr;
}

bool COrvexInterfaceManager::IsInForm(CForm* pForm, const OrvexVector2f& vPosition)
{
    const OrvexVector2f vSize = pForm->GetSize();
    const float fHalfWidth = vSize.x / 2.0f;
    const float fHalfHeight = vSize.y / 2.0f;
    const OrvexVector2f& vCentre = pForm->GetGlobalPosition();
    // A 200 by 100 form at (50, 0) covers x from -50 to 150 and y from -50 to 50, edges included;
    // where two forms share an edge, Update takes the one earlier in its list.
    return vCentre.x - fHalfWidth <= vPosition.x && vPosition.x <= vCentre.x + fHalfWidth &&
           vCentre.y - fHalfHeight <= vPosition.y && vPosition.y <= vCentre.y + fHalfHeight;
}

bool COrvexInterfaceManager::IsButtonAccepted(int iAccepted, int iButton)
{
    switch (iAccepted)
    {
    case CClickable::ACCEPT_FIRST_BUTTON:
        return iButton == 0;
    case CClickable::ACCEPT_SECOND_BUTTON:
        return iButton == 1;
    case CClickable::ACCEPT_FIRST_AND_SECOND_BUTTONS:
        return iButton == 0 || iButton == 1;
    default:
        return false;
    }
}

void COrvexInterfaceManager::Update()
{
    for (int iPointer = 0; iPointer < POINTER_COUNT; ++iPointer)
    {
        IPointerSource* pSource = m_apSources[iPointer];
        if (!pSource)
            continue;
        OrvexVector2f vPosition;
        pSource->GetPointerPosition(iPointer, vPosition);
        // Done before the activity test, so the cursor of an inactive source still moves.
        if (m_apCursors[iPointer])
            m_apCursors[iPointer]->SetPosition(vPosition);
        // An inactive source ends the whole update: the later pointers wait for the next frame.
        if (!pSource->IsActive())
            return;

        m_apFormUnderPointer[iPointer] = nullptr;
        for (int i = 0; i < m_vForms.GetCount(); ++i)
        {
            CForm* pForm = m_vForms[i];
            if (!pForm->IsEnabled() || !IsInForm(pForm, vPosition))
                continue;
            m_apFormUnderPointer[iPointer] = pForm;
            for (int iPanel = 0; iPanel < pForm->GetPanelCount(); ++iPanel)
            {
                CPanel* pPanel = pForm->GetPanel(iPanel);
                for (int iControl = 0; iControl < pPanel->GetControlCount(); ++iControl)
                    pPanel->GetControl(iControl)->UpdateHover(vPosition);
            }
            break;
        }

        // Replaces whatever AddForm made current between frames. With no form under the pointer
        // its buttons are not polled, and a CDevicePointerSource keeps its pending events until
        // they are.
        m_pCurrentForm = m_apFormUnderPointer[iPointer];
        if (!m_pCurrentForm)
            continue;

        const int iX = static_cast<int>(vPosition.x);
        const int iY = static_cast<int>(vPosition.y);
        for (int iPanel = 0; iPanel < m_pCurrentForm->GetPanelCount(); ++iPanel)
        {
            CControl* pControl = m_pCurrentForm->GetPanel(iPanel)->ControlAt(iX, iY);
            if (pControl && pControl->IsEnabled())
            {
                // The first panel with an enabled hit wins. Without a hit the old control stays,
                // so held and release events still get through after the pointer slides off it
                // within a form.
                m_pHoveredControl = pControl;
                pControl->SetHovered(true);
                break;
            }
        }

        for (int iButton = 0; iButton < POINTER_BUTTON_COUNT; ++iButton)
        {
            // A copy, because the source gets a pointer it could write through.
            int iAskedButton = iButton;
            // Asking takes a pending event out of a CDevicePointerSource, so one that fails the
            // checks below is dropped, not delayed.
            const int iKind = pSource->GetButtonEvent(&iAskedButton);
            if (iKind == CClickable::BUTTON_EVENT_NONE)
                continue;
            // Read again for every button: a handler may have registered a new form.
            CForm* pForm = m_pCurrentForm;
            if (!pForm || !m_pHoveredControl)
                continue;
            CClickable::SButtonEventInfo info;
            info.m_iPointer = iPointer;
            info.m_iButton = iButton;
            info.m_iEvent = iKind;
            const OrvexVector2f& vFormPosition = pForm->GetGlobalPosition();
            info.m_fX = vPosition.x - vFormPosition.x;
            info.m_fY = vPosition.y - vFormPosition.y;
            // False when a handler made another form current after the hit test, say a press on
            // button 0 that opens a form before button 1 is polled.
            info.m_bOver = pForm == m_apFormUnderPointer[iPointer];
            info.m_iId = m_pHoveredControl->GetId();
            if (IsButtonAccepted(m_pHoveredControl->GetAcceptedButtons(), iButton))
                pForm->HandleButtonEvent(info);
        }
    }
}

void COrvexInterfaceManager::SetPointerSource(int iPointer, IPointerSource* pSource)
{
    if (iPointer < 0 || iPointer >= POINTER_COUNT)
    {
        ORVEX_REPORT("COrvexInterfaceManager::SetPointerSource", "There is no pointer %d", iPointer);
        return;
    }
    // The bare pointer is used in every later Update, so a source has to be detached with null or
    // replaced before it is deleted.
    m_apSources[iPointer] = pSource;
}

IPointerSource* COrvexInterfaceManager::GetPointerSource(int iPointer) const
{
    return iPointer >= 0 && iPointer < POINTER_COUNT ? m_apSources[iPointer] : nullptr;
}

void COrvexInterfaceManager::SetCursor(int iPointer, CCursor* pCursor)
{
    if (iPointer < 0 || iPointer >= POINTER_COUNT)
    {
        ORVEX_REPORT("COrvexInterfaceManager::SetCursor", "There is no pointer %d", iPointer);
        return;
    }
    m_apCursors[iPointer] = pCursor;
}

CCursor* COrvexInterfaceManager::GetCursor(int iPointer) const
{
    return iPointer >= 0 && iPointer < POINTER_COUNT ? m_apCursors[iPointer] : nullptr;
}

CForm* COrvexInterfaceManager::GetForm(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_vForms.GetCount() ? m_vForms[iIndex] : nullptr;
}

CForm* COrvexInterfaceManager::GetFormUnderPointer(int iPointer) const
{
    return iPointer >= 0 && iPointer < POINTER_COUNT ? m_apFormUnderPointer[iPointer] : nullptr;
}
