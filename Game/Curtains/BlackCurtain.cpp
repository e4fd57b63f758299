/*
 * Fades a full-screen sprite by moving the alpha of one colour, m_Color. Show and Hide either jump
 * to the end state at once or note the present colour, the duration and a zeroed clock, and Update
 * then interpolates from that start until the fade ends. ApplyColor copies the colour into the
 * sprite's material, so a change of m_Color shows only after it.
 */
#include "Game/Curtains/BlackCurtain.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"

CBlackCurtain::CBlackCurtain()
{
    // Without an engine, render manager or viewport both sizes stay 0, and the sprite gets no
    // area.
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (CRenderManager* pRender = pEngine->GetRenderManager())
            if (const SScreenViewport* pViewport = pRender->GetScreenViewport(0))
            {
                fWidth = pViewport->m_fReferenceWidth;
                fHeight = pViewport->m_fReferenceHeight;
            }
    m_pTexture = new CTexture(TEXTURE, false);
    m_pSprite = new CSprite2D;
    m_pSprite->GetMaterial()->SetTexture(m_pTexture);
    m_pSprite->SetVisible(false);
    m_pSprite->SetPriority(PRIORITY);
    // Twice the reference size, so that it covers the whole window whatever its shape.
    m_pSprite->SetSize(2.0f * fWidth, 2.0f * fHeight);
    m_pSprite->SetPosition(0.0f, 0.0f);
    m_pSprite->GetMaterial()->SetColor(m_StartColor);
}

CBlackCurtain::~CBlackCurtain()
{
    // The sprite's material refers to the texture, so the sprite goes first.
    delete m_pSprite;
    delete m_pTexture;
}

void CBlackCurtain::ApplyColor() { m_pSprite->GetMaterial()->SetColor(m_Color); }

void CBlackCurtain::Show(float fFadeTime)
{
    if (fFadeTime == 0.0f)
    {
        m_Color.a = 1.0f;
        ApplyColor();
        m_iState = STATE_BLACK;
    }
    else
    {
        // Starting from the present alpha lets a fade reverse midway without a jump.
        m_StartColor = m_Color;
        m_fFadeTime = fFadeTime;
        m_fElapsed = 0.0f;
        m_iState = STATE_FADING_TO_BLACK;
    }
    m_pSprite->SetVisible(true);
}

void CBlackCurtain::Hide(float fFadeTime)
{
    if (fFadeTime == 0.0f)
    {
        m_Color.a = 0.0f;
        ApplyColor();
        m_pSprite->SetVisible(false);
        m_iState = STATE_HIDDEN;
        return;
    }
    m_StartColor = m_Color;
    m_fFadeTime = fFadeTime;
    m_fElapsed = 0.0f;
    m_iState = STATE_FADING_BACK;
}

void CBlackCurtain::Update(float fDeltaTime)
{
    m_fElapsed += fDeltaTime;
    const float fStart = m_StartColor.a;
    if (m_iState == STATE_FADING_TO_BLACK)
    {
        // From alpha 0.4 over 2 s, 1 s in: 0.6 / 2 x 1 + 0.4 = 0.7.
        m_Color.a = (1.0f - fStart) / m_fFadeTime * m_fElapsed + fStart;
        if (m_Color.a > 1.0f || m_fElapsed > m_fFadeTime)
        {
            m_Color.a = 1.0f;
            m_iState = STATE_BLACK;
        }
        ApplyColor();
    }
    else if (m_iState == STATE_FADING_BACK)
    {
        // From alpha 0.8 over 2 s, 0.5 s in: 0.8 - 0.4 x 0.5 = 0.6.
        m_Color.a = fStart - fStart / m_fFadeTime * m_fElapsed;
        if (m_Color.a < 0.0f || m_fElapsed > m_fFadeTime)
        {
            m_Color.a = 0.0f;
            m_pSprite->SetVisible(false);
            m_iState = STATE_HIDDEN;
        }
        ApplyColor();
    }
}
