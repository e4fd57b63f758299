/*
 * Keeps a list of pages and passes input and updates to the selected one. Opening, closing and
 * switching tell the affected page through SetActive, and the heading is rewritten from the
 * selected page's name. The selection is an index into the list, so removal has to correct it, and
 * GetSelectedScreen gives null when there is no page.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/SceneConfigurationMenu.h"

#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenSupport.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

namespace
{
// In front of the scene's own 2D: the texts over the band.
constexpr int kTextPriority = -10000;
constexpr int kBackgroundPriority = -1;
} // namespace

CSceneConfigurationMenu::CSceneConfigurationMenu() : m_pFont(SceneDebugScreens::LoadFont())
{
    const OrvexVector2f vSize = SceneDebugScreens::GetReferenceSize();
    m_pTitle.reset(new CText2D);
    m_pTitle->SetFont(m_pFont.get());
    m_pTitle->SetText(u"SCENE CONFIG MENU");
    m_pTitle->SetScale(0.7f);
    m_pTitle->SetAlignment(ITextInterface::ALIGN_CENTER);
    m_pTitle->SetColor(OrvexColorRGBAf(1.0f, 1.0f, 0.0f, 1.0f));
    m_pTitle->SetPosition(OrvexVector2f(0.0f, vSize.y / 2.0f - 20.0f));
    m_pTitle->SetPriority(kTextPriority);
    m_pTitle->SetVisible(false);

    m_pPageName.reset(new CText2D);
    m_pPageName->SetFont(m_pFont.get());
    m_pPageName->SetScale(0.6f);
    m_pPageName->SetAlignment(ITextInterface::ALIGN_CENTER);
    m_pPageName->SetColor(OrvexColorRGBAf(0.0f, 0.7f, 0.0f, 1.0f));
    m_pPageName->SetPosition(OrvexVector2f(0.0f, vSize.y / 2.0f - 40.0f));
    m_pPageName->SetPriority(kTextPriority);
    m_pPageName->SetVisible(false);

    m_pBackground.reset(new CSprite2D);
    m_pBackground->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    m_pBackground->SetSize(vSize.x / 2.0f, 50.0f);
    m_pBackground->SetPosition(OrvexVector2f(0.0f, vSize.y / 2.0f - 25.0f));
    m_pBackground->SetPriority(kBackgroundPriority);
    m_pBackground->SetVisible(false);
}

CSceneConfigurationMenu::~CSceneConfigurationMenu()
{
    // The texts let go of the font before it goes.
    m_pTitle.reset();
    m_pPageName.reset();
}

void CSceneConfigurationMenu::AddScreen(CScreen* pScreen)
{
    if (pScreen)
        m_vScreens.PushBack(pScreen);
}

void CSceneConfigurationMenu::RemoveScreen(CScreen* pScreen)
{
    const int32_t iIndex = m_vScreens.Find(pScreen);
    if (iIndex >= m_vScreens.GetCount())
        return; // not a page of the menu
    // With pages A, B, C, D and D selected (3), removing B puts D in place 1 and leaves 3 pages;
    // index 3 is past the end, so the selection becomes 1 and still means D. Removing D itself
    // gives 2, the new last page.
    m_vScreens.RemoveAt(iIndex);
    // Past the end: the removed page's place, or the last page when the last one went.
    if (m_iSelected >= m_vScreens.GetCount())
        m_iSelected = iIndex < m_vScreens.GetCount() ? iIndex : m_vScreens.GetCount() - 1;
    // Removing the only page gives -1 above; 0 makes the next page added the selected one.
    if (m_iSelected < 0)
        m_iSelected = 0;
}

CSceneConfigurationMenu::CScreen* CSceneConfigurationMenu::GetSelectedScreen() const
{
    return m_iSelected >= 0 && m_iSelected < m_vScreens.GetCount() ? m_vScreens[m_iSelected] : nullptr;
}

void CSceneConfigurationMenu::ShowPageName()
{
    if (CScreen* pScreen = GetSelectedScreen())
        m_pPageName->SetText(OrvexWideString::FromUtf8(pScreen->GetName().AsChar()).GetBuffer());
    else
        m_pPageName->SetText(u"");
}

void CSceneConfigurationMenu::SetOpen(bool bOpen)
{
    // A repeated call stops here, so the selected page gets SetActive only when the menu really
    // opens or closes.
    if (bOpen == m_bOpen)
        return;
    m_bOpen = bOpen;
    m_pTitle->SetVisible(bOpen);
    m_pPageName->SetVisible(bOpen);
    m_pBackground->SetVisible(bOpen);
    ShowPageName();
    if (CScreen* pScreen = GetSelectedScreen())
        pScreen->SetActive(bOpen);
}

void CSceneConfigurationMenu::SwitchPage(int32_t iStep)
{
    const int32_t iCount = m_vScreens.GetCount();
    // One page has nowhere to go, and with none the modulo below would divide by 0.
    if (iCount < 2)
        return;
    // This must come before the index changes, since GetSelectedScreen reads m_iSelected.
    if (CScreen* pScreen = GetSelectedScreen())
        pScreen->SetActive(false);
    // The remainder of a negative number is negative or 0 in C++, so iCount is added and the
    // remainder taken again: with 3 pages, 0 - 1 gives -1, then 2.
    m_iSelected = ((m_iSelected + iStep) % iCount + iCount) % iCount;
    if (CScreen* pScreen = GetSelectedScreen())
        pScreen->SetActive(true);
    ShowPageName();
}

void CSceneConfigurationMenu::OnInput(const SMenuInput& input)
{
    if (!m_bOpen)
        return;
    // Pages switch on the press; the release of a page input falls through to the page selected by
    // then.
    if (input.m_iCode == SMenuInput::PREVIOUS_PAGE && input.m_iState == 1)
        SwitchPage(-1);
    else if (input.m_iCode == SMenuInput::NEXT_PAGE && input.m_iState == 1)
        SwitchPage(1);
    else if (CScreen* pScreen = GetSelectedScreen())
        pScreen->OnInput(input);
}

void CSceneConfigurationMenu::Update(float fDt)
{
    // This does not look at m_bOpen, so the selected page is updated even while the menu is
    // closed.
    if (CScreen* pScreen = GetSelectedScreen())
        pScreen->Update(fDt);
}
