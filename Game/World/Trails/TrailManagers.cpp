#include "Game/World/Trails/TrailManagers.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// Capacity of the all and free lists, above the largest pool.
constexpr size_t TRAIL_MANAGER_LIST_CAPACITY = 364;
constexpr size_t TRAIL_MANAGER_FADING_CAPACITY = 5;

// One 32-bit colour, bytes blue, green, red, alpha (0).
uint32_t TrailManagerColor(int32_t iRed, int32_t iGreen, int32_t iBlue)
{
    return (static_cast<uint32_t>(iRed & 0xFF) << 16) | (static_cast<uint32_t>(iGreen & 0xFF) << 8) |
           static_cast<uint32_t>(iBlue & 0xFF);
}

void TrailManagerSmokeLook(CVaporTrail* pTrail, float fOpacityFactor)
{
    if (const STerrainDesc* pTerrain = WorldTerrainDesc())
    {
        pTrail->m_uColor = TrailManagerColor(pTerrain->m_aiSmokeTrail[0], pTerrain->m_aiSmokeTrail[1],
                                             pTerrain->m_aiSmokeTrail[2]);
        pTrail->m_fOpacity = pTerrain->m_fSmokeTrailAlpha * fOpacityFactor;
        pTrail->m_iHeadFadeIn = pTerrain->m_iSegmentsToFadeIn;
        pTrail->m_iTailFadeOut = pTerrain->m_iSegmentsToFadeOut;
    }
}
} // namespace

template <class T>
TBaseTrailManager<T>* TBaseTrailManager<T>::s_pInstance = nullptr;

template <class T>
TBaseTrailManager<T>::TBaseTrailManager(int iPoolSize, float fTrailLife) : m_fTrailLife(fTrailLife)
{
    if (s_pInstance)
        ORVEX_REPORT("TBaseTrailManager::TBaseTrailManager", "TBaseTrailManager instance already exists !");
    // Kept as the base: the derived manager is not made yet while this constructor runs.
    s_pInstance = this;
    m_All.reserve(TRAIL_MANAGER_LIST_CAPACITY);
    m_Free.reserve(TRAIL_MANAGER_LIST_CAPACITY);
    // Every ribbon may be fading at once: the fading list never grows in play.
    m_Fading.reserve(static_cast<size_t>(iPoolSize > 0 ? iPoolSize : 0) + TRAIL_MANAGER_FADING_CAPACITY);
    for (int i = 0; i < iPoolSize; ++i)
    {
        CVaporTrail* pTrail = new CVaporTrail(nullptr);
        pTrail->m_fOpacity = 0.0f;
        pTrail->m_bActive = false;
        m_All.push_back(pTrail);
        m_Free.push_back(pTrail);
    }
}

template <class T>
TBaseTrailManager<T>::~TBaseTrailManager()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    for (CVaporTrail* pTrail : m_All)
        delete pTrail;
}

template <class T>
CVaporTrail* TBaseTrailManager<T>::GetTrailFromPool()
{
    T* pManager = GetInstance();
    if (!pManager)
    {
        ORVEX_REPORT("TBaseTrailManager::GetTrailFromPool", "TBaseTrailManager instance not exists !");
        return nullptr;
    }
    if (pManager->m_Free.empty())
        return nullptr;
    CVaporTrail* pTrail = pManager->m_Free.front();
    pManager->m_Free.front() = pManager->m_Free.back();
    pManager->m_Free.pop_back();
    pManager->InitTrail(pTrail);
    // Whatever hid it while it was last lent (a hidden plane's wing tips), it is lent visible.
    pTrail->OnLent();
    return pTrail;
}

template <class T>
void TBaseTrailManager<T>::ReturnTrailToPool(CVaporTrail* pTrail)
{
    T* pManager = GetInstance();
    if (!pManager || !pTrail)
        return;
    pTrail->m_pOwner = nullptr;
    pManager->m_Fading.push_back(pTrail);
}

template <class T>
void TBaseTrailManager<T>::Update(float fDt)
{
    for (size_t i = 0; i < m_Fading.size();)
    {
        CVaporTrail* pTrail = m_Fading[i];
        const float fOpacity = pTrail->m_fOpacity - fDt / m_fTrailLife;
        if (fOpacity < 0.0f)
        {
            pTrail->m_fOpacity = 0.0f;
            pTrail->OnFreed();
            m_Free.push_back(pTrail);
            pTrail->Emit(fDt);
            m_Fading[i] = m_Fading.back();
            m_Fading.pop_back();
            continue; // the ribbon moved into this place is visited now
        }
        pTrail->m_fOpacity = fOpacity;
        pTrail->Emit(fDt);
        ++i;
    }
}

void CBulletSmokeManager::InitTrail(CVaporTrail* pTrail)
{
    TrailManagerSmokeLook(pTrail, 1.0f);
    pTrail->m_fWidth = 0.6f;
    pTrail->m_fTextureAdvance = 0.5f;
    pTrail->m_fTextureAdvanceMultiplier = 0.0f;
    pTrail->m_fJitter = 0.3f;
}

void CTurretBulletSmokeManager::InitTrail(CVaporTrail* pTrail)
{
    // Turret tracers are fainter: a quarter of the terrain's smoke opacity.
    TrailManagerSmokeLook(pTrail, 0.25f);
    pTrail->m_fWidth = 0.3f;
    pTrail->m_fTextureAdvance = 0.5f;
    pTrail->m_fTextureAdvanceMultiplier = 0.0f;
    pTrail->m_fJitter = 0.3f;
}

void CWingTipTrailsManager::InitTrail(CVaporTrail* pTrail)
{
    pTrail->m_uColor = TrailManagerColor(200, 200, 200);
    pTrail->m_bWingTip = true;
    pTrail->m_fWidth = 0.21f;
    pTrail->m_fTextureAdvance = 0.15f;
    pTrail->m_fJitter = 0.05f;
}

template class TBaseTrailManager<CBulletSmokeManager>;
template class TBaseTrailManager<CTurretBulletSmokeManager>;
template class TBaseTrailManager<CWingTipTrailsManager>;
