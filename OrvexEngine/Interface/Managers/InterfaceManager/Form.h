// A form: a clickable rectangle that registers itself with the interface manager
// (InterfaceManager/OrvexInterfaceManager.h) from construction to destruction, holds panels
// (InterfaceManager/Panel.h) as its 2D children and hands a pointer button event to their
// controls. CSingleForm is a form with nothing added. Panels are not owned. Main thread.
#pragma once

#include "OrvexEngine/Interface/Managers/InterfaceManager/Clickable.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CPanel;

class CForm : public CClickable
{
public:
    // Of that size, enabled; registered with the interface manager as its current form.
    CForm(float fWidth, float fHeight);
    // Leaves the interface manager; the panels are not deleted.
    ~CForm() override;

    // A press goes to the enabled control under the point in every panel and selects it for
    // the pointer; held, released and activated events go to each panel's control selected for
    // the pointer.
    void HandleButtonEvent(const SButtonEventInfo& info) override;
    bool QueryEnabled() override { return IsEnabled(); }
    bool QueryMarked() override { return IsMarked(); }
    // To every panel.
    void SetVisible(bool bVisible) override;
    void SetPriority(int iPriority) override { m_iPriority = iPriority; }
    // Appends the panel and becomes its 2D parent.
    virtual void AddPanel(CPanel* pPanel);
    // Takes a held panel out (the last one takes its place) and out of the children.
    virtual void RemovePanel(CPanel* pPanel);
    // To the visible controls of every panel.
    virtual void SetAlpha(float fAlpha);

    int GetPanelCount() const { return m_vPanels.GetCount(); }
    CPanel* GetPanel(int iIndex) const;
    int GetPriority() const { return m_iPriority; }

private:
    CVectorSimple<CPanel*> m_vPanels{5, 1.5f}; // not owned
    int32_t m_iPriority = 0;
};

class CSingleForm : public CForm
{
public:
    CSingleForm(float fWidth, float fHeight) : CForm(fWidth, fHeight) {}
};
