// A group of controls inside a form (InterfaceManager/Form.h): it gives them a draw layer and
// itself as their container and 2D parent, finds the control under a point and keeps, per
// pointer index, the control that pointer pressed last (the only focus the framework knows).
// Its hit rectangle is centred on the origin of the form's coordinates. Controls are not
// owned. Main thread.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Clickable.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CControl;

class CPanel : public CClickable
{
public:
    static constexpr int POINTER_COUNT = 4;
    // The highest draw layer a control gets from its panel.
    static constexpr int MAX_LAYER = 999;

    CPanel(float fWidth, float fHeight);
    // The controls are not deleted.
    ~CPanel() override;

    // Panels take no event of their own.
    void HandleButtonEvent(const SButtonEventInfo&) override {}
    OrvexVector2f GetSize() const override;
    void SetSize(const OrvexVector2f& vSize) override;
    bool QueryEnabled() override { return true; }
    bool QueryMarked() override { return false; }
    // Records the flag and gives it to every control.
    void SetVisible(bool bVisible) override;

    // Gives the control the layer offset and the panel as container, appends it and makes the
    // panel its 2D parent (taking it from a previous parent).
    void AddControl(CControl* pControl);
    // Takes the control out of the list and the panel's children, and out of every pointer's
    // selection. An absent control is reported.
    void RemoveControl(CControl* pControl);
    // The control becomes the one selected for the pointer (the previous one is unselected).
    // An absent control is reported.
    void SelectControl(CControl* pControl, int iPointer);
    // The control pressed last by that pointer, or null.
    CControl* GetSelectedControl(int iPointer) const;
    // The first enabled control in list order whose HitTest holds the point, provided the
    // point lies in the panel's rectangle (edges inside); null otherwise.
    CControl* ControlAt(int iX, int iY);
    bool Contains(const CControl* pControl) const;
    // The offset becomes the value and every control's layer grows by it (at most 999).
    void SetLayer(int iOffset);
    bool IsVisible() const { return m_bVisible; }
    // Gives the alpha to every visible control.
    void SetControlsAlpha(float fAlpha);

    int GetControlCount() const { return m_vControls.GetCount(); }
    CControl* GetControl(int iIndex) const;
    int GetLayerOffset() const { return m_iLayerOffset; }
    // Two event lists kept for the panel's users; the panel fires neither.
    TFunctorArrayOneArg<CPanel*>& GetFirstPanelEvent() { return m_FirstPanelEvent; }
    TFunctorArrayOneArg<CPanel*>& GetSecondPanelEvent() { return m_SecondPanelEvent; }

private:
    int FindControl(const CControl* pControl) const;

    int32_t m_iLayerOffset = 0;
    float m_fWidth;
    float m_fHeight;
    OrvexVector2f m_vCentre;  // of the hit rectangle; nothing moves it
    bool m_bVisible = true;
    CControl* m_apSelected[POINTER_COUNT] = {};
    CVectorSimple<CControl*> m_vControls{5, 1.5f}; // not owned
    TFunctorArrayOneArg<CPanel*> m_FirstPanelEvent;
    TFunctorArrayOneArg<CPanel*> m_SecondPanelEvent;
};
