/*
 * Keeps the on/off state and the knob's position in step by routing every change through
 * SetChecked. The constructor and a release both call it, and only the release fires the hook, so
 * setting the state from code is silent.
 */
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleCheckBox.h"

#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleWidgetParts.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

CSimpleCheckBox::CSimpleCheckBox(const char* szFileName, float fWidth, float fHeight)
    : CBaseButton(fWidth, fHeight), m_pTexture(SimpleWidgetParts::LoadTexture(szFileName)),
      m_pKnob(SimpleWidgetParts::MakeSprite(m_pTexture))
{
    AddChild(m_pKnob);
    SetChecked(false);
}

CSimpleCheckBox::~CSimpleCheckBox()
{
    // The sprite goes before the texture it shows.
    delete m_pKnob;
    delete m_pTexture;
}

// IncPosition adds to the position, hence the reset to 0 first. A box 60 wide with a knob 20 wide
// puts it at 30 - 10 = 20 when on, -20 when off.
void CSimpleCheckBox::SetChecked(bool bChecked)
{
    m_bChecked = bChecked;
    const float fKnobWidth = m_pKnob->GetWidth();
    m_pKnob->SetPosition(0.0f, 0.0f);
    if (bChecked)
    {
        m_pKnob->IncPosition(OrvexVector2f(GetWidth() * 0.5f, 0.0f));
        m_pKnob->IncPosition(OrvexVector2f(-fKnobWidth * 0.5f, 0.0f));
    }
    else
    {
        m_pKnob->IncPosition(OrvexVector2f(-GetWidth() * 0.5f, 0.0f));
        m_pKnob->IncPosition(OrvexVector2f(fKnobWidth * 0.5f, 0.0f));
    }
}

void CSimpleCheckBox::HandleButtonEvent(const SButtonEventInfo& info)
{
    if (info.m_iEvent != BUTTON_EVENT_RELEASED)
        return;
    // Toggled before the call, so a listener reads the new state.
    SetChecked(!m_bChecked);
    m_ReleasedFunctor.Call(info);
}

void CSimpleCheckBox::SetVisible(bool bVisible)
{
    CBaseButton::SetVisible(bVisible);
    m_pKnob->SetVisible(bVisible);
}

void CSimpleCheckBox::SetAlpha(float fAlpha)
{
    CBaseButton::SetAlpha(fAlpha);
    SimpleWidgetParts::SetSpriteAlpha(m_pKnob, fAlpha);
}
