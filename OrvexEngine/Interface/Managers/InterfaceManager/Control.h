// The base of every widget: a clickable (InterfaceManager/Clickable.h) that is a rectangle
// centred on its position, with visibility, a draw layer, an id for its events,
// selectable/selected/hovered states, an alpha, the screen it draws on, the panel that holds it
// and a hover hook fired when the pointer enters or leaves it.
//
// A plain control starts disabled (the widgets that only show things stay so and never take
// pointer events), visible and unselected. It keeps a copy of its local position; hit tests
// use it, or the global position once the control has a parent. The panel, fonts, cameras and
// hook subscribers are never owned. Main thread; the hover hook has its own lock.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Clickable.h"

class CPanel;

class CControl : public CClickable
{
public:
    // One enter or leave of the pointer.
    struct SHoverInfo
    {
        int32_t m_iId = 0;
        int32_t m_iChange = 0; // HOVER_ENTERED or HOVER_LEFT
        float m_fX = 0.0f;     // the pointer position tested
        float m_fY = 0.0f;
    };
    enum EHoverChange : int32_t
    {
        HOVER_ENTERED = 0,
        HOVER_LEFT = 1,
    };
    typedef TFunctorSingleOneArg<const SHoverInfo&> THoverFunctor;

    // Disabled, visible, layer 0, id 0, selectable, alpha 1, screen 0, no panel.
    CControl(float fWidth, float fHeight);
    // Makes the interface manager forget it as the hovered control, then releases the hover
    // hook. A control is taken out of its panel before it is deleted.
    ~CControl() override;

    using CEntity2D::SetPosition;
    // Keeps the local position copy, then moves the entity.
    void SetPosition(const OrvexVector2f& vPosition) override;
    void IncPosition(const OrvexVector2f& vDelta) override;
    // The local position copy.
    const OrvexVector2f& GetPosition() const override;

    void HandleButtonEvent(const SButtonEventInfo& info) override = 0;
    // (width, height)
    OrvexVector2f GetSize() const override;
    void SetSize(const OrvexVector2f& vSize) override;
    bool IsEnabled() const override;
    bool IsMarked() const override;
    void SetEnabled(bool bEnabled) override;
    void SetMarked(bool bMarked) override;
    void SetAcceptedButtons(int iAccepted) override;
    int GetAcceptedButtons() const override;
    bool QueryEnabled() override { return true; }
    bool QueryMarked() override { return false; }
    // Records the flag; widgets also show or hide their drawables.
    void SetVisible(bool bVisible) override;
    // Nothing here; widgets give it to their drawables.
    void SetPriority(int) override {}
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual bool IsVisible() const;
    virtual void SetLayer(int iLayer);
    virtual int GetLayer() const;
    // Records the panel without changing the 2D hierarchy.
    virtual void SetContainer(CPanel* pPanel);
    virtual CPanel* GetContainer() const;
    virtual bool IsSelectable() const;
    virtual void SetSelectable(bool bSelectable);
    virtual bool IsSelected() const;
    virtual void SetSelected(bool bSelected);
    // Records the flag; no event.
    virtual void SetHovered(bool bHovered);
    virtual bool IsHovered() const;
    virtual void SetAlpha(float fAlpha);
    virtual float GetAlpha() const;
    virtual void SetScreen(int iScreen);
    // Back to screen 0 whatever the index.
    virtual void RemoveScreen(int iScreen);
    // Tests the pointer position; on a change records it and fires the hover hook.
    virtual void UpdateHover(const OrvexVector2f& vPointer);
    // The point lies in the rectangle around the reference position (edges inside).
    virtual bool HitTest(int iX, int iY);

    void SetId(int iId) { m_iId = iId; }
    int GetId() const { return m_iId; }
    int GetScreen() const { return m_iScreen; }
    THoverFunctor& GetHoverFunctor() { return m_HoverFunctor; }

protected:
    float m_fWidth;
    float m_fHeight;
    OrvexVector2f m_vLocalPosition;
    bool m_bVisible = true;
    int32_t m_iLayer = 0;
    int32_t m_iId = 0;
    bool m_bSelectable = true;
    bool m_bSelected = false;
    bool m_bHovered = false;
    CPanel* m_pContainer = nullptr; // not owned
    float m_fAlpha = 1.0f;
    int32_t m_iScreen = 0;
    THoverFunctor m_HoverFunctor;
};
