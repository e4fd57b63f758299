#include "Game/Hud/HudComponents.h"

#include "Game/Hud/LabelEffects.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

#include <cstdio>


CCutscenesComponent::CCutscenesComponent()
{
    m_pLabel = HudTextures::MakeLabel(0, 400.0f, 30.0f, 0.0f, -320.0f, 10);
    m_pLabel->SetText(HudEnv::Caption("STR_INF_Enter_To_Skip").c_str());
    m_pFade = new CFadeInLabel(m_pLabel);
}

CCutscenesComponent::~CCutscenesComponent()
{
    delete m_pFade;
    delete m_pLabel;
}

void CCutscenesComponent::ShowHint(bool bShown)
{
    if (bShown)
    {
        m_pLabel->SetVisible(true);
        m_pFade->FadeIn(0.5f);
    }
    else
        m_pFade->FadeOut(0.5f);
}

void CCutscenesComponent::Update(float fDt) { m_pFade->Update(fDt); }
