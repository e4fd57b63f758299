/*
 * Counts a short delay in OnNextFrame, then gives the curtain and control to the scene manager.
 * The curtain goes first, so that it can already be the one that fades in when ChangeScene covers
 * the screen.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/DummyScene.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OverlayCurtain.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"

CDummyScene::~CDummyScene()
{
    delete m_pSprite;
    delete m_pCurtain;
}

void CDummyScene::Init()
{
    m_fTimeLeft = SHOW_TIME;
    // A repeated Init replaces the old sprite; the first time the pointer is null and delete does
    // nothing.
    delete m_pSprite;
    m_pSprite = new CSprite2D();
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetScreenViewport(0) : nullptr)
        m_pSprite->SetSize(pViewport->m_fReferenceWidth, pViewport->m_fReferenceHeight);
    m_pSprite->SetPriority(1);
    m_pSprite->GetMaterial()->SetColor(OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
}

void CDummyScene::DeInit()
{
    delete m_pSprite;
    m_pSprite = nullptr;
    COrvexScene::DeInit();
}

void CDummyScene::OnNextFrame(float fDt)
{
    if (m_fTimeLeft < 0.0f)
        return;
    // With frames of 0.15 s, 0.2 drops to 0.05 and then below 0, so the second frame hands over.
    m_fTimeLeft -= fDt;
    if (m_fTimeLeft > 0.0f)
        return;
    // Below 0 from now on, so this happens once.
    m_fTimeLeft = -1.0f;
    COrvexEngine* pEngine = GetOrvexEngine();
    COrvexSceneManager* pScenes = pEngine ? pEngine->GetSceneManager() : nullptr;
    if (!pScenes)
        return;
    if (m_pCurtain)
    {
        COverlayCurtain* pCurtain = m_pCurtain;
        // Cleared because the manager owns the curtain from here; the destructor would otherwise
        // delete it too.
        m_pCurtain = nullptr;
        pScenes->SetCurtain(pCurtain);
    }
    pScenes->ChangeToNextEnqueuedScene();
}
