#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include <algorithm>

COverlayRenderer& COverlayRenderer::Get()
{
    // Never destroyed: overlay objects owned by static objects may unregister at exit.
    static COverlayRenderer* s_pRenderer = new COverlayRenderer;
    return *s_pRenderer;
}

OrvexVector2f COverlayRenderer::GetReferenceSizeFor(int32_t iWindowWidth, int32_t iWindowHeight)
{
    if (CRenderManager::IsWideScreenSize(iWindowWidth, iWindowHeight))
        return OrvexVector2f(REFERENCE_WIDTH_WIDE, REFERENCE_HEIGHT);
    return OrvexVector2f(REFERENCE_WIDTH_NARROW, REFERENCE_HEIGHT);
}

OrvexVector2f COverlayRenderer::GetReferenceSize()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return GetReferenceSizeFor(0, 0);
    return GetReferenceSizeFor(pRenderManager->GetWindowWidth(), pRenderManager->GetWindowHeight());
}

void COverlayRenderer::AddDrawable(COverlayDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (std::find(m_vDrawables.begin(), m_vDrawables.end(), pDrawable) == m_vDrawables.end())
        m_vDrawables.push_back(pDrawable);
}

void COverlayRenderer::RemoveDrawable(COverlayDrawable* pDrawable)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    const auto it = std::find(m_vDrawables.begin(), m_vDrawables.end(), pDrawable);
    if (it != m_vDrawables.end())
        m_vDrawables.erase(it);
}

bool COverlayRenderer::IsRegistered(const COverlayDrawable* pDrawable) const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return std::find(m_vDrawables.begin(), m_vDrawables.end(), pDrawable) != m_vDrawables.end();
}

int32_t COverlayRenderer::GetDrawableCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return static_cast<int32_t>(m_vDrawables.size());
}

std::vector<SOverlayDrawRecord> COverlayRenderer::Render() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    std::vector<SOverlayDrawRecord> vRecords;
    for (const COverlayDrawable* pDrawable : m_vDrawables)
    {
        if (!pDrawable->IsVisible())
            continue;
        SOverlayDrawRecord record;
        record.m_iPriority = pDrawable->GetPriority();
        pDrawable->Describe(record);
        vRecords.push_back(std::move(record));
    }
    std::stable_sort(vRecords.begin(), vRecords.end(),
                     [](const SOverlayDrawRecord& a, const SOverlayDrawRecord& b) { return a.m_iPriority < b.m_iPriority; });
    return vRecords;
}

COverlayDrawable::COverlayDrawable() = default;

COverlayDrawable::~COverlayDrawable() { Unregister(); }

void COverlayDrawable::SetPriority(int32_t iPriority)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    m_iPriority = iPriority;
}

int32_t COverlayDrawable::GetPriority() const
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    return m_iPriority;
}

void COverlayDrawable::SetVisible(bool bVisible)
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    m_bVisible = bVisible;
}

bool COverlayDrawable::IsVisible() const
{
    std::lock_guard<std::recursive_mutex> lock(Lock());
    return m_bVisible;
}
