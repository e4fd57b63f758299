/*
 * Builds a column of text lines from the parameters it is given and turns menu inputs into changes
 * of the selected one. OnInput moves the selection, makes single steps and records which direction
 * is held; Update then applies the held steps on each call. The changed line is rewritten at once,
 * while the timer in Update rewrites all lines so that values changed elsewhere show up too.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/ParametersScreen.h"

#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenSupport.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

const OrvexColorRGBAf CParametersScreen::SELECTED_COLOR(0.7f, 0.0f, 0.0f, 1.0f);
const OrvexColorRGBAf CParametersScreen::NORMAL_COLOR(0.7f, 0.7f, 0.0f, 1.0f);

// Defined here because deleting the text through its unique_ptr needs the complete CText2D, which
// the header only declares.
CParametersScreen::CParameter::~CParameter() = default;

void CParametersScreen::CParameter::CreateText(CFont* pFont, float fY, int /*iUnused*/)
{
    const OrvexVector2f vSize = SceneDebugScreens::GetReferenceSize();
    m_pText.reset(new CText2D);
    m_pText->SetFont(pFont);
    m_pText->SetScale(0.6f);
    m_pText->SetPosition(OrvexVector2f(15.0f - vSize.x / 2.0f, fY));
    m_pText->SetColor(NORMAL_COLOR);
    m_pText->SetVisible(false);
}

void CParametersScreen::CParameter::RefreshText()
{
    if (!m_pText)
        return;
    const std::string sLine = m_sName + ": " + GetValueText();
    m_pText->SetText(OrvexWideString::FromUtf8(sLine).GetBuffer());
}

CParametersScreen::CParametersScreen(const char* szName)
    : CScreen(szName), m_pFont(SceneDebugScreens::LoadFont()),
      m_fNextLine(SceneDebugScreens::GetReferenceSize().y / 2.0f - 70.0f)
{
}

// The parameters are deleted in the body, before the font member goes, because their texts were
// given that font.
CParametersScreen::~CParametersScreen()
{
    for (int32_t i = 0; i < m_vParameters.GetCount(); ++i)
        delete m_vParameters[i];
}

CParametersScreen::CParameter* CParametersScreen::GetParameter(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_vParameters.GetCount() ? m_vParameters[iIndex] : nullptr;
}

void CParametersScreen::AddParameter(CParameter* pParameter)
{
    if (!pParameter)
        return;
    // The text is made hidden, so a parameter added to a page already on show appears at the next
    // SetActive(true).
    pParameter->CreateText(m_pFont.get(), m_fNextLine, 0);
    m_vParameters.PushBack(pParameter);
    m_fNextLine -= LINE_STEP;
}

void CParametersScreen::SetActive(bool bActive)
{
    for (int32_t i = 0; i < m_vParameters.GetCount(); ++i)
    {
        CParameter* pParameter = m_vParameters[i];
        if (CText2D* pText = pParameter->GetText())
        {
            pText->SetVisible(bActive);
            if (bActive)
            {
                pParameter->RefreshText();
                pText->SetColor(i == m_iSelected ? SELECTED_COLOR : NORMAL_COLOR);
            }
        }
    }
}

void CParametersScreen::Select(int32_t iIndex)
{
    if (CParameter* pOld = GetParameter(m_iSelected))
        if (pOld->GetText())
            pOld->GetText()->SetColor(NORMAL_COLOR);
    m_iSelected = iIndex;
    if (CParameter* pNew = GetParameter(m_iSelected))
        if (pNew->GetText())
            pNew->GetText()->SetColor(SELECTED_COLOR);
}

void CParametersScreen::OnInput(const SMenuInput& input)
{
    const int32_t iCount = m_vParameters.GetCount();
    CParameter* pSelected = GetParameter(m_iSelected);
    // Adding iCount - 1 steps back without going negative: with 5 parameters, index 0 gives 4 % 5
    // = 4. The test for iCount > 0 keeps the modulo from dividing by 0.
    if (input.m_iCode == SMenuInput::NEXT_ITEM && input.m_iState == 0 && iCount > 0)
        Select((m_iSelected + 1) % iCount);
    else if (input.m_iCode == SMenuInput::PREVIOUS_ITEM && input.m_iState == 0 && iCount > 0)
        Select((m_iSelected + iCount - 1) % iCount);
    else if (input.m_iCode == SMenuInput::INCREASE && input.m_iState == 1)
        m_bIncreaseHeld = true;
    else if (input.m_iCode == SMenuInput::DECREASE && input.m_iState == 1)
        m_bDecreaseHeld = true;
    else if (input.m_iCode == SMenuInput::INCREASE && input.m_iState == 0)
    {
        // The single step comes on release, after any held steps that Update made since the press.
        if (pSelected)
        {
            pSelected->Increase();
            pSelected->RefreshText();
        }
        m_bIncreaseHeld = false;
    }
    else if (input.m_iCode == SMenuInput::DECREASE && input.m_iState == 0)
    {
        if (pSelected)
        {
            pSelected->Decrease();
            pSelected->RefreshText();
        }
        m_bDecreaseHeld = false;
    }
}

void CParametersScreen::Update(float fDt)
{
    if (CParameter* pSelected = GetParameter(m_iSelected))
    {
        if (m_bIncreaseHeld)
        {
            pSelected->IncreaseHeld();
            pSelected->RefreshText();
        }
        if (m_bDecreaseHeld)
        {
            pSelected->DecreaseHeld();
            pSelected->RefreshText();
        }
    }
    m_fRefreshTimer += fDt;
    // A long step is caught up in whole intervals: from 0, an fDt of 2.5 refreshes twice and
    // leaves 0.5. A timer at exactly 1.0 waits for the next update.
    while (m_fRefreshTimer > REFRESH_INTERVAL)
    {
        for (int32_t i = 0; i < m_vParameters.GetCount(); ++i)
            m_vParameters[i]->RefreshText();
        m_fRefreshTimer -= REFRESH_INTERVAL;
    }
}
