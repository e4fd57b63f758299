// A column of one-line text items (labels with an id and an integer value) with a scroll bar
// at one side (a background picture, an up button, a down button and a thumb) that shows a
// window of a fixed number of items, and a highlight picture under the selected item's text.
// A release on a shown item selects it and fires the selection hook with its index; an
// activating release also fires the item-click hook. Owns the items and every part; the font
// is not owned.
//
// The scroll buttons scroll the list through their released hooks, and react only while
// hovered: put them in a panel of their own (GetUpButton, GetDownButton) so that their hover
// follows the pointer.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Control.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <string>

class CFont;
class CSimpleImageBox;
class CSimpleImageButton;
class CSimpleLabel;
class CSprite2D;
class CTexture;

class CSimpleListBox : public CControl
{
public:
    // Ids of the scroll buttons.
    static constexpr int UP_BUTTON_ID = 80;
    static constexpr int DOWN_BUTTON_ID = 90;
    // Gap between two items (reference units).
    static constexpr float DEFAULT_ITEM_SPACING = 5.0f;
    // How far shown items sit right of the list's centre line.
    static constexpr float ITEM_INDENT = 20.0f;
    // Gap between the thumb's rest position and the up button.
    static constexpr float THUMB_MARGIN = 5.0f;
    // What the thumb's travel leaves free of the background between the scroll buttons.
    static constexpr float THUMB_TRAVEL_MARGIN = 10.0f;
    // How far the highlight sits above the bottom of the selected item.
    static constexpr float HIGHLIGHT_RAISE = 5.0f;

    struct SDesc
    {
        std::string m_sThumb;          // normal, also hovered
        std::string m_sThumbPressed;
        float m_fThumbWidth = 0.0f;
        float m_fThumbHeight = 0.0f;
        int m_iThumbId = 0;
        std::string m_sScrollBackground;
        float m_fUpWidth = 0.0f;
        float m_fUpHeight = 0.0f;
        std::string m_sUpNormal, m_sUpHovered, m_sUpPressed, m_sUpDisabled;
        float m_fDownWidth = 0.0f;
        float m_fDownHeight = 0.0f;
        std::string m_sDownNormal, m_sDownHovered, m_sDownPressed, m_sDownDisabled;
        std::string m_sHighlight;
        bool m_bScrollBarOnLeft = false;
        int m_iShownItemCount = 1;
    };

    typedef TFunctorSingleOneArg<int> TSelectionFunctor;

    CSimpleListBox(float fWidth, float fHeight, CFont* pFont, const SDesc& desc);
    ~CSimpleListBox() override;
    CSimpleListBox(const CSimpleListBox&) = delete;
    CSimpleListBox& operator=(const CSimpleListBox&) = delete;

    void HandleButtonEvent(const SButtonEventInfo& info) override;
    // True on a scroll button, on the scroll background, or on a shown item (which becomes the
    // hovered item); the rest of the list's rectangle does not count.
    bool HitTest(int iX, int iY) override;
    // The list's own flag, or either scroll button's.
    bool IsEnabled() const override;
    // To the scroll buttons and every item; the list's own flag is left as it was.
    void SetEnabled(bool bEnabled) override;
    void SetVisible(bool bVisible) override;
    // The background takes it, the buttons and the thumb one less; items keep theirs.
    void SetPriority(int iPriority) override;
    // To every item.
    void SetAlpha(float fAlpha) override;

    virtual int GetPriority() const;
    virtual CSimpleImageButton* GetThumb();

    // Appends an item showing the text.
    void AddItem(const char16_t* szText, int iId, int iValue);
    // Deletes every item; nothing is selected and the list shows from its first item again.
    void Clear();
    CSimpleLabel* GetItem(int iIndex) const;
    int GetItemCount() const { return m_vItems.GetCount(); }
    // -1 outside the items.
    int GetItemValue(int iIndex) const;
    // -1 while nothing is selected.
    int GetSelectedIndex() const { return m_iSelectedIndex; }
    // The selected item's value; -1 while nothing is selected.
    int GetSelectedValue() const;
    CSimpleLabel* FindItemById(int iId) const;
    CSimpleLabel* FindItemByText(const char16_t* szText) const;
    // For every item; heights and places follow for items added later and at the next Refresh.
    void SetItemScale(float fScale);
    void ScrollUp();
    void ScrollDown();
    // Scrolls to the band of the thumb's travel that holds y; nothing without a thumb step.
    void ScrollToPoint(float fX, float fY);
    // Shows the window of items from the first shown one and places the highlight.
    void Refresh();
    CSimpleImageButton* GetUpButton() const { return m_pUpButton; }
    CSimpleImageButton* GetDownButton() const { return m_pDownButton; }
    TSelectionFunctor& GetSelectionFunctor() { return m_SelectionFunctor; }
    TButtonFunctor& GetItemClickFunctor() { return m_ItemClickFunctor; }

    int GetFirstShownItem() const { return m_iFirstShownItem; }
    int GetShownItemCount() const { return m_iShownItemCount; }
    float GetThumbStep() const { return m_fThumbStep; }
    CSimpleImageBox* GetScrollBackground() const { return m_pBackground; }
    CSprite2D* GetHighlight() const { return m_pHighlight; }

private:
    float GetItemHeight() const;
    float GetFontHeight() const;
    OrvexVector2f GetThumbRest() const;
    void OnUpReleased(const SButtonEventInfo&) { ScrollUp(); }
    void OnDownReleased(const SButtonEventInfo&) { ScrollDown(); }
    void OnUpHover(const SHoverInfo& info);
    void OnDownHover(const SHoverInfo& info);

    TSelectionFunctor m_SelectionFunctor;
    TButtonFunctor m_ItemClickFunctor;
    float m_fItemSpacing = DEFAULT_ITEM_SPACING;
    CVectorSimple<CSimpleLabel*> m_vItems{5, 1.5f}; // owned
    CVectorSimple<int> m_vValues{5, 1.5f};
    int32_t m_iHoveredItem = -1;
    int32_t m_iSelectedIndex = -1;
    int32_t m_iFirstShownItem = 0;
    int32_t m_iShownItemCount;
    int32_t m_iPriority = 0;
    CFont* m_pFont; // not owned
    CSimpleImageBox* m_pBackground = nullptr;
    CSimpleImageButton* m_pUpButton = nullptr;
    CSimpleImageButton* m_pDownButton = nullptr;
    CSimpleImageButton* m_pThumb = nullptr;
    CTexture* m_pHighlightTexture = nullptr;
    CSprite2D* m_pHighlight = nullptr;
    float m_fItemScale = 1.0f;
    float m_fThumbStep = 0.0f; // how far the thumb moves per item scrolled
};
