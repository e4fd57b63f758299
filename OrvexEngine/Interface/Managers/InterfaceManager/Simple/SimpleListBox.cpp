/*
 * Lays out a scrolling window over a list of labels and keeps three things in step with it: the
 * thumb, the highlight and the selected index. Pointer events are routed by hit test to a scroll
 * button, the track or an item, and scrolling or selecting ends in Refresh, which rebuilds what is
 * visible from the first shown item and the selection. Items and values are parallel arrays, so
 * one index serves both. The scroll bar parts are children of the background and use its
 * coordinates, while the highlight stands alone and is placed in global ones.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleListBox.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageBox.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleImageButton.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

CSimpleListBox::CSimpleListBox(float fWidth, float fHeight, CFont* pFont, const SDesc& desc)
    : CControl(fWidth, fHeight), m_iShownItemCount(desc.m_iShownItemCount), m_pFont(pFont)
{
    m_pBackground = new CSimpleImageBox(desc.m_sScrollBackground.c_str());
    AddChild(m_pBackground);
    // The bar keeps its picture's width and is stretched to the list's height.
    m_pBackground->SetSize(m_pBackground->GetWidth(), fHeight);
    // Half the up button's width inward from the chosen edge: a list 200 wide with a 20 wide
    // button puts the bar at x 90, or at -90 on the left.
    const float fBackgroundX =
        desc.m_bScrollBarOnLeft ? -fWidth / 2.0f + desc.m_fUpWidth / 2.0f : fWidth / 2.0f - desc.m_fUpWidth / 2.0f;
    m_pBackground->SetPosition(OrvexVector2f(fBackgroundX, 0.0f));

    m_pUpButton = new CSimpleImageButton(desc.m_fUpWidth, desc.m_fUpHeight, desc.m_sUpNormal.c_str(),
                                         desc.m_sUpHovered.c_str(), desc.m_sUpPressed.c_str(), desc.m_sUpDisabled.c_str());
    m_pUpButton->SetId(UP_BUTTON_ID);
    m_pBackground->AddChild(m_pUpButton);
    m_pDownButton = new CSimpleImageButton(desc.m_fDownWidth, desc.m_fDownHeight, desc.m_sDownNormal.c_str(),
                                           desc.m_sDownHovered.c_str(), desc.m_sDownPressed.c_str(),
                                           desc.m_sDownDisabled.c_str());
    m_pDownButton->SetId(DOWN_BUTTON_ID);
    m_pBackground->AddChild(m_pDownButton);
    // The up button closes the top of the scroll bar, the down button its bottom.
    const float fBackgroundHeight = m_pBackground->GetHeight();
    // GetHeight is the height of the button's picture, not the one in desc, because the button
    // takes its picture's size. With a 300 high background and 20 high buttons they sit at y 140
    // and -140.
    m_pUpButton->SetPosition(OrvexVector2f(0.0f, fBackgroundHeight / 2.0f - m_pUpButton->GetHeight() / 2.0f));
    m_pDownButton->SetPosition(OrvexVector2f(0.0f, -fBackgroundHeight / 2.0f + m_pDownButton->GetHeight() / 2.0f));

    // The null name makes the thumb use its normal picture when disabled.
    m_pThumb = new CSimpleImageButton(desc.m_fThumbWidth, desc.m_fThumbHeight, desc.m_sThumb.c_str(),
                                      desc.m_sThumb.c_str(), desc.m_sThumbPressed.c_str(), nullptr);
    m_pThumb->SetId(desc.m_iThumbId);
    m_pBackground->AddChild(m_pThumb);
    // The rest position is computed from the background and the up button, so both must exist and
    // have their final size by now.
    m_pThumb->SetPosition(GetThumbRest());

    m_pHighlightTexture = SimpleWidgetParts::LoadTexture(desc.m_sHighlight.c_str());
    // Not added as a child, which is why Refresh has to place it from the selected item's global
    // position.
    m_pHighlight = new CSprite2D();
    SimpleWidgetParts::ShowTexture(m_pHighlight, m_pHighlightTexture);
    m_pHighlight->SetSize(fWidth, static_cast<float>(m_pHighlightTexture->GetHeight()));
    m_pHighlight->SetVisible(false);

    // The hooks call back into this list, so the destructor unbinds them before it deletes the
    // buttons.
    m_pUpButton->GetReleasedFunctor().Bind(this, &CSimpleListBox::OnUpReleased);
    m_pDownButton->GetReleasedFunctor().Bind(this, &CSimpleListBox::OnDownReleased);
    m_pUpButton->GetHoverFunctor().Bind(this, &CSimpleListBox::OnUpHover);
    m_pDownButton->GetHoverFunctor().Bind(this, &CSimpleListBox::OnDownHover);
}

CSimpleListBox::~CSimpleListBox()
{
    m_pUpButton->GetReleasedFunctor().Unbind();
    m_pDownButton->GetReleasedFunctor().Unbind();
    m_pUpButton->GetHoverFunctor().Unbind();
    m_pDownButton->GetHoverFunctor().Unbind();
    m_HoverFunctor.Unbind();
    // The thumb and the buttons go before the background that is their parent. Each pointer is set
    // to null because Clear, called below, tests the thumb, the background, the up button and the
    // highlight before it uses them.
    delete m_pThumb;
    m_pThumb = nullptr;
    delete m_pDownButton;
    m_pDownButton = nullptr;
    delete m_pUpButton;
    m_pUpButton = nullptr;
    delete m_pBackground;
    m_pBackground = nullptr;
    delete m_pHighlight;
    m_pHighlight = nullptr;
    delete m_pHighlightTexture;
    m_pHighlightTexture = nullptr;
    Clear();
    m_SelectionFunctor.Unbind();
    m_ItemClickFunctor.Unbind();
}

// Without a font the height is 0, and Refresh then separates the rows by the item spacing alone.
float CSimpleListBox::GetFontHeight() const { return m_pFont ? static_cast<float>(m_pFont->GetHeight()) : 0.0f; }

// A font 20 high at scale 1.5 gives rows 30 high.
float CSimpleListBox::GetItemHeight() const { return GetFontHeight() * m_fItemScale; }

// In the background's coordinates, like the thumb itself: a 300 high background and a 20 high up
// button give y 150 - 20 - 5 = 125.
OrvexVector2f CSimpleListBox::GetThumbRest() const
{
    return OrvexVector2f(0.0f, m_pBackground->GetHeight() / 2.0f - m_pUpButton->GetHeight() - THUMB_MARGIN);
}

void CSimpleListBox::AddItem(const char16_t* szText, int iId, int iValue)
{
    // Four bar widths are left free: a list 300 wide with a 20 wide bar gets items 220 wide.
    CSimpleLabel* pItem = new CSimpleLabel(GetWidth() - 4.0f * m_pBackground->GetWidth(), GetItemHeight(), m_pFont);
    pItem->SetTextScale(m_fItemScale);
    pItem->SetText(szText);
    pItem->SetId(iId);
    // The priority is read once, here, so a later SetPriority does not reach this item.
    pItem->SetPriority(m_iPriority - 1);
    AddChild(pItem);
    m_vItems.PushBack(pItem);
    m_vValues.PushBack(iValue);
    // The step spreads the thumb's free travel over the items that do not fit. A 300 high
    // background, two 20 high buttons and 15 items with 10 shown give (300 - 40 - 10) / 5 = 50 per
    // item. While everything fits the step stays 0, which also avoids a division by zero.
    const int iExcess = m_vItems.GetCount() - m_iShownItemCount;
    if (iExcess > 0)
        m_fThumbStep = (m_pBackground->GetHeight() - (m_pDownButton->GetHeight() + m_pUpButton->GetHeight()) -
                        THUMB_TRAVEL_MARGIN) /
                       static_cast<float>(iExcess);
    Refresh();
}

// Must run after a change to the items, the first shown index or the selection.
// CSimpleLabel::SetVisible also sets the enabled flag, so items in the window come out enabled and
// the others disabled.
void CSimpleListBox::Refresh()
{
    const float fItemHeight = GetItemHeight();
    const int iCount = m_vItems.GetCount();
    for (int i = 0; i < iCount; ++i)
        m_vItems[i]->SetVisible(false);
    // Centre of the first row: a list 200 high with rows 20 high starts at y 90, and with a
    // spacing of 5 the next rows sit at 65 and 40.
    const float fTop = GetHeight() / 2.0f - fItemHeight / 2.0f;
    int iLast = iCount < m_iShownItemCount ? iCount : m_iFirstShownItem + m_iShownItemCount;
    // Keeps the loop inside the array: with 12 items, 5 shown and a first index of 9, the sum 14
    // becomes 12 and three rows appear.
    if (iLast > iCount)
        iLast = iCount;
    const int iFirst = m_iFirstShownItem < 0 ? 0 : m_iFirstShownItem;
    // j walks the items while k counts rows from the top of the window, so the first shown item is
    // in row 0 whatever its index.
    for (int j = iFirst, k = 0; j < iLast; ++j, ++k)
    {
        CSimpleLabel* pItem = m_vItems[j];
        pItem->SetVisible(true);
        pItem->SetPosition(OrvexVector2f(0.0f, fTop));
        pItem->IncPosition(OrvexVector2f(ITEM_INDENT, -static_cast<float>(k) * (fItemHeight + m_fItemSpacing)));
    }

    if (m_iSelectedIndex < 0 || m_iSelectedIndex >= iCount)
    {
        m_pHighlight->SetVisible(false);
        return;
    }
    // The selection survives being scrolled out of the window; only its highlight is hidden until
    // it comes back.
    if (m_iSelectedIndex < iFirst || m_iSelectedIndex >= iLast)
    {
        m_pHighlight->SetVisible(false);
        return;
    }
    CSimpleLabel* pItem = m_vItems[m_iSelectedIndex];
    const float fTextWidth = pItem->GetTextWidth(pItem->GetText2D()->GetText());
    const OrvexVector2f& vItem = pItem->GetGlobalPosition();
    // Centres the highlight on the text, which starts at the label's left edge. For an item at x
    // 100, 220 wide, with 60 wide text, that is 100 - 110 + 30 = 20. The item must already be in
    // its row, or the position read here would be the old one.
    m_pHighlight->SetPosition(vItem.x - pItem->GetWidth() / 2.0f + fTextWidth / 2.0f,
                              vItem.y - pItem->GetHeight() / 2.0f + HIGHLIGHT_RAISE);
    m_pHighlight->SetVisible(true);
    // One more than the item, the same relation the background has to its buttons, so the
    // highlight lies under the text.
    m_pHighlight->SetPriority(pItem->GetPriority() + 1);
    // Only the width follows the text; the height is handed back unchanged.
    m_pHighlight->SetSize(fTextWidth, m_pHighlight->GetHeight());
}

void CSimpleListBox::ScrollUp()
{
    // The thumb and the first index change together or not at all, so the thumb does not creep on
    // when the list is already at the top.
    if (m_iFirstShownItem > 0)
    {
        m_pThumb->IncPosition(OrvexVector2f(0.0f, m_fThumbStep));
        --m_iFirstShownItem;
    }
    Refresh();
}

void CSimpleListBox::ScrollDown()
{
    // With 15 items and 10 shown the last first index is 5. With fewer items than rows the
    // difference is negative and nothing moves.
    if (m_iFirstShownItem < m_vItems.GetCount() - m_iShownItemCount)
    {
        m_pThumb->IncPosition(OrvexVector2f(0.0f, -m_fThumbStep));
        ++m_iFirstShownItem;
    }
    Refresh();
}

void CSimpleListBox::ScrollToPoint(float fX, float fY)
{
    const float fStep = m_fThumbStep;
    // Without a thumb step (no more items than are shown) there are no bands to scroll to.
    if (!(fStep > 0.0f))
        return;
    const float fHalf = GetHeight() / 2.0f;
    // The list's height is cut into bands one thumb step high, counted from the top; a remainder
    // at the bottom belongs to none, and a point there changes nothing.
    const int iBands = static_cast<int>(GetHeight() / fStep);
    for (int i = 1; i <= iBands; ++i)
    {
        // The upper bound belongs to the band and the lower one does not, so a point matches one
        // band at most. With a height of 200 and a step of 50, y 30 falls in band 2 (50 down to
        // 0): the thumb goes to y 0 and item 2 becomes the first shown.
        if (fHalf - static_cast<float>(i - 1) * fStep >= fY && fY > fHalf - static_cast<float>(i) * fStep)
        {
            m_pThumb->SetPosition(OrvexVector2f(fX, fHalf - static_cast<float>(i) * fStep));
            m_iFirstShownItem = i;
            Refresh();
            return;
        }
    }
}

// The order of the tests matters: the thumb and the buttons lie on the background, so they are
// tried before it, or the track would take their events. An event on the thumb is dropped.
void CSimpleListBox::HandleButtonEvent(const SButtonEventInfo& info)
{
    const int iX = static_cast<int>(info.m_fX);
    const int iY = static_cast<int>(info.m_fY);
    if (m_pThumb->HitTest(iX, iY))
        return;
    if (m_pUpButton->HitTest(iX, iY))
    {
        // The button applies its own enabled and hovered test; a release that passes it comes back
        // through the released hook as a one-item scroll.
        m_pUpButton->HandleButtonEvent(info);
        return;
    }
    if (m_pDownButton->HitTest(iX, iY))
    {
        m_pDownButton->HandleButtonEvent(info);
        return;
    }
    if (m_pBackground->HitTest(iX, iY))
    {
        // The track: a release inside the background scrolls towards the event's point.
        if (info.m_iEvent != BUTTON_EVENT_RELEASED)
            return;
        const OrvexVector2f& vBackground = m_pBackground->GetGlobalPosition();
        const float fHalfWidth = m_pBackground->GetWidth() / 2.0f;
        const float fHalfHeight = m_pBackground->GetHeight() / 2.0f;
        // Strict limits on the untruncated point, after a hit test made with whole numbers.
        if (!(vBackground.x - fHalfWidth < info.m_fX && info.m_fX < vBackground.x + fHalfWidth &&
              vBackground.y - fHalfHeight < info.m_fY && info.m_fY < vBackground.y + fHalfHeight))
            return;
        // Moves one item per release, whatever the distance; a point level with the thumb's centre
        // scrolls down.
        if (info.m_fY > m_pThumb->GetGlobalPosition().y)
            ScrollUp();
        else
            ScrollDown();
        return;
    }
    // The scroll parts have returned above, so true here means an item was hit, and HitTest has
    // just stored its index in m_iHoveredItem for the next line.
    if (!HitTest(iX, iY))
        return;
    // Any event on an item moves the selection, a press included; the hooks below wait for a
    // release or an activation.
    m_iSelectedIndex = m_iHoveredItem;
    if (info.m_iEvent == BUTTON_EVENT_RELEASED)
    {
        m_SelectionFunctor.Call(m_iSelectedIndex);
    }
    else if (info.m_iEvent == BUTTON_EVENT_ACTIVATED)
    {
        // The selection hook runs before the click hook, so a click handler finds the selection
        // already reported.
        m_SelectionFunctor.Call(m_iSelectedIndex);
        m_ItemClickFunctor.Call(info);
    }
    m_pHighlight->SetVisible(true);
    // Has the last word on the highlight: if a hook called Clear, the index is -1 by now and the
    // highlight is hidden again.
    Refresh();
}

bool CSimpleListBox::HitTest(int iX, int iY)
{
    if (m_pUpButton->HitTest(iX, iY) || m_pDownButton->HitTest(iX, iY) || m_pBackground->HitTest(iX, iY))
        return true;
    // Hidden items are skipped because they keep the position of their last time in the window. A
    // miss, or a hit on a scroll part, leaves m_iHoveredItem at its previous value.
    for (int i = 0; i < m_vItems.GetCount(); ++i)
    {
        CSimpleLabel* pItem = m_vItems[i];
        if (pItem->IsVisible() && pItem->HitTest(iX, iY))
        {
            m_iHoveredItem = i;
            return true;
        }
    }
    return false;
}

bool CSimpleListBox::IsEnabled() const
{
    // SetEnabled does not touch the base flag, so the buttons' flags are what make its effect
    // visible here.
    return CControl::IsEnabled() || m_pUpButton->IsEnabled() || m_pDownButton->IsEnabled();
}

void CSimpleListBox::SetEnabled(bool bEnabled)
{
    m_pUpButton->SetEnabled(bEnabled);
    m_pDownButton->SetEnabled(bEnabled);
    // An item's flag lasts until the next Refresh, which sets it again along with its visibility.
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        m_vItems[i]->SetEnabled(bEnabled);
}

void CSimpleListBox::SetVisible(bool bVisible)
{
    CControl::SetVisible(bVisible);
    m_pBackground->SetVisible(bVisible);
    m_pThumb->SetVisible(bVisible);
    m_pUpButton->SetVisible(bVisible);
    m_pDownButton->SetVisible(bVisible);
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        m_vItems[i]->SetVisible(bVisible);
    // The loop above showed every item, so Refresh has to follow it to cut them back to the
    // window.
    if (bVisible)
        Refresh();
    m_pHighlight->SetVisible(bVisible && m_iSelectedIndex >= 0 && m_iSelectedIndex < m_vItems.GetCount());
}

void CSimpleListBox::SetPriority(int iPriority)
{
    m_iPriority = iPriority;
    m_pBackground->SetPriority(iPriority);
    m_pUpButton->SetPriority(iPriority - 1);
    m_pDownButton->SetPriority(iPriority - 1);
    m_pThumb->SetPriority(iPriority - 1);
}

void CSimpleListBox::SetAlpha(float fAlpha)
{
    // Items added later do not pick this value up, and the scroll bar keeps its own alpha.
    CControl::SetAlpha(fAlpha);
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        m_vItems[i]->SetAlpha(fAlpha);
}

int CSimpleListBox::GetPriority() const { return m_iPriority; }

CSimpleImageButton* CSimpleListBox::GetThumb() { return m_pThumb; }

void CSimpleListBox::Clear()
{
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        delete m_vItems[i];
    // Both arrays are emptied together, as an index must mean the same item in each.
    m_vItems.Clear();
    m_vValues.Clear();
    // Nothing may refer to a deleted item: no selection, the window and the thumb at the top.
    m_iSelectedIndex = -1;
    m_iHoveredItem = -1;
    m_iFirstShownItem = 0;
    m_fThumbStep = 0.0f;
    // Null while the destructor runs, where the parts are already deleted.
    if (m_pThumb && m_pBackground && m_pUpButton)
        m_pThumb->SetPosition(GetThumbRest());
    if (m_pHighlight)
        m_pHighlight->SetVisible(false);
}

CSimpleLabel* CSimpleListBox::GetItem(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_vItems.GetCount() ? m_vItems[iIndex] : nullptr;
}

int CSimpleListBox::GetItemValue(int iIndex) const
{
    // -1 is also returned for an item whose stored value is -1; check the index where that
    // matters.
    return iIndex >= 0 && iIndex < m_vValues.GetCount() ? m_vValues[iIndex] : -1;
}

int CSimpleListBox::GetSelectedValue() const { return GetItemValue(m_iSelectedIndex); }

CSimpleLabel* CSimpleListBox::FindItemById(int iId) const
{
    // Ids need not be unique: the earliest added item with this id wins.
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        if (m_vItems[i]->GetId() == iId)
            return m_vItems[i];
    return nullptr;
}

CSimpleLabel* CSimpleListBox::FindItemByText(const char16_t* szText) const
{
    // Wrapping the argument keeps the test below from comparing two raw pointers.
    const OrvexWideString sText(szText);
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        if (sText == m_vItems[i]->GetText2D()->GetText())
            return m_vItems[i];
    return nullptr;
}

void CSimpleListBox::SetItemScale(float fScale)
{
    m_fItemScale = fScale;
    // Only the text changes here; existing labels keep the height they were created with, while
    // the next Refresh spaces the rows by the new scale.
    for (int i = 0; i < m_vItems.GetCount(); ++i)
        m_vItems[i]->SetTextScale(fScale);
}

// Every change other than HOVER_ENTERED counts as leaving. The flag matters beyond the picture,
// since the button ignores events while it is not hovered.
void CSimpleListBox::OnUpHover(const SHoverInfo& info) { m_pUpButton->SetHovered(info.m_iChange == HOVER_ENTERED); }

void CSimpleListBox::OnDownHover(const SHoverInfo& info)
{
    m_pDownButton->SetHovered(info.m_iChange == HOVER_ENTERED);
}
