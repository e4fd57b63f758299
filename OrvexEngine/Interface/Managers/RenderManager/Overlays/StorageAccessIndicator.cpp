#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Win32/Clock.h"
#include "Platform/Win32/Threads.h"

namespace
{
bool EngineIsQuitting()
{
    const COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine && pEngine->GetQuitCode() != ORVEX_QUIT_NONE;
}

// The width of the video mode: the render manager's window.
int32_t VideoWidth()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    return pRenderManager ? pRenderManager->GetWindowWidth() : 0;
}
} // namespace

CStorageAccessIndicator::CStorageAccessIndicator(const char* szTexturePath, float fRotationSpeed, CClock pClock)
    : m_pClock(pClock ? pClock : &GetTickCount64), m_fRotationSpeed(fRotationSpeed)
{
    InitializeCriticalSection(&m_LockA);
    InitializeCriticalSection(&m_LockB);
    m_Icon.SetPriority(ICON_PRIORITY);
    m_pTexture = new CTexture(szTexturePath ? szTexturePath : "", false);
    CMaterial material;
    material.SetColor(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    material.SetTexture(m_pTexture);
    m_Icon.SetMaterial(material);

    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    const bool bStretched = VideoWidth() == 640 && vReference.x == COverlayRenderer::REFERENCE_WIDTH_WIDE;
    const float fWidth = static_cast<float>(m_pTexture->GetWidth()) * (bStretched ? NARROW_MODE_STRETCH : 1.0f);
    const float fHeight = static_cast<float>(m_pTexture->GetHeight());
    m_Icon.SetSize(fWidth, fHeight);
    m_Icon.SetVisible(false);
    m_Icon.SetPosition(vReference.x * 0.5f - fWidth * 1.2f, fHeight * 0.8f - vReference.y * 0.5f);
}

CStorageAccessIndicator::~CStorageAccessIndicator()
{
    m_bClosing.store(true);
    m_bActive.store(false);
    Join();
    // The icon lets go of its texture first. The texture is a counted reference of the 3D
    // engine, released safely during a quit as well.
    CMaterial material;
    m_Icon.SetMaterial(material);
    delete m_pTexture;
    m_pTexture = nullptr;
    DeleteCriticalSection(&m_LockB);
    DeleteCriticalSection(&m_LockA);
}

void CStorageAccessIndicator::Start()
{
    if (m_bClosing.load())
        return;
    CCriticalSectionLock startLock(m_LockA);
    bool bStartThread = false;
    {
        CCriticalSectionLock lock(m_LockB);
        m_bActive.store(true);
        if (!m_bRunning.load())
        {
            m_bRunning.store(true);
            bStartThread = true;
        }
    }
    if (bStartThread)
    {
        // A display thread that has just decided to end is still finishing.
        Join();
        CThread::Start();
    }
}

void CStorageAccessIndicator::Run()
{
    m_Icon.SetVisible(true);
    const uint64_t uStart = m_pClock();
    uint64_t uMinimum = SHORT_DISPLAY_MS;
    uint64_t uElapsed = 0;
    for (;;)
    {
        {
            CCriticalSectionLock lock(m_LockB);
            if (m_bClosing.load() || (!m_bActive.load() && uElapsed >= uMinimum))
            {
                // Decided under the lock Start takes, so a new save either keeps this thread
                // going or finds it ended and starts another.
                m_Icon.SetVisible(false);
                m_bRunning.store(false);
                return;
            }
        }
        // A quit ends the display at once and leaves the icon as it is.
        if (EngineIsQuitting())
        {
            CCriticalSectionLock lock(m_LockB);
            m_bRunning.store(false);
            return;
        }
        const float fSeconds = static_cast<float>(uElapsed) * 0.001f;
        m_Icon.Rotate(m_fRotationSpeed * fSeconds);
        {
            CCriticalSectionLock lock(m_LockB);
            if (uElapsed >= SHORT_DISPLAY_MS && uMinimum == SHORT_DISPLAY_MS && m_bActive.load())
                uMinimum = LONG_DISPLAY_MS;
        }
        Sleep(STEP_MS);
        uElapsed = m_pClock() - uStart;
    }
}
