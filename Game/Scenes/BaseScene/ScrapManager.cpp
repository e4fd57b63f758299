/*
 * Steps wreckage until it settles, then keeps it until it may be deleted. A piece is in one of two
 * lists, and that list owns it: AddScrap puts it in m_Falling, Update moves it to m_Settled, and
 * the destructor deletes what is left in both. The runway test is asked once for each piece, at
 * the moment it settles.
 */
#include "Game/Scenes/BaseScene/ScrapManager.h"

#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <new>
#include <utility>

IScrapManager_ImplInterface* CreateScrapManagerImpl() { return new (std::nothrow) CScrapManager_XPW(); }

CScrapManager_XPW::CScrapManager_XPW() : m_RunwayTest(&CScrapManager_XPW::IsOnMissionRunway) {}

CScrapManager_XPW::CScrapManager_XPW(TRunwayTest runwayTest) : m_RunwayTest(std::move(runwayTest)) {}

CScrapManager_XPW::~CScrapManager_XPW()
{
    for (SSettled& entry : m_Settled)
        delete entry.m_pPiece;
    for (IScrap* pPiece : m_Falling)
        delete pPiece;
}

bool CScrapManager_XPW::IsOnMissionRunway(const OrvexVector3f& vPosition)
{
    IGlobalAccess* pAccess = GetGlobalAccess();
    IObjectAccess* pObjects = pAccess ? pAccess->GetObjectAccess() : nullptr;
    CObjectColection<IAirport>* pAirports = pObjects ? pObjects->GetAirports() : nullptr;
    if (!pAirports)
        return false;
    for (int i = 0; i < pAirports->GetCount(); ++i)
        if (IAirport* pAirport = pAirports->GetAt(i); pAirport && pAirport->IsOnRunway(vPosition))
            return true;
    return false;
}

void CScrapManager_XPW::AddScrap(IScrap* pScrap)
{
    if (!pScrap)
        return;
    m_Falling.push_back(pScrap);
    ++m_iAdded;
}

void CScrapManager_XPW::Update(float fDt)
{
    for (size_t i = 0; i < m_Settled.size();)
    {
        SSettled& entry = m_Settled[i];
        entry.m_pPiece->Update(fDt);
        if (entry.m_bRemovable && !entry.m_pPiece->IsVisible() && !entry.m_pPiece->IsAttached())
        {
            // Counted before the delete, because GetSankCount can ask only the pieces that still
            // exist and adds this number for the others.
            m_iRemovedSank += entry.m_pPiece->IsInWater() ? 1 : 0;
            delete entry.m_pPiece;
            // Erasing in place keeps the settling order, which the limit below relies on to find
            // the oldest. The index stays, since the next entry has moved into it.
            m_Settled.erase(m_Settled.begin() + static_cast<std::ptrdiff_t>(i));
            ++m_iRemoved;
            continue;
        }
        ++i;
    }
    const size_t uKept = static_cast<size_t>(MAX_SETTLED);
    // With 53 settled pieces, entries 0 to 2 are marked. Adding to i instead of subtracting from
    // the size keeps the unsigned result from wrapping when fewer than 50 are there.
    for (size_t i = 0; i + uKept < m_Settled.size(); ++i)
        m_Settled[i].m_bRemovable = true;
    for (size_t i = 0; i < m_Falling.size();)
    {
        IScrap* pPiece = m_Falling[i];
        pPiece->Update(fDt);
        if (!pPiece->IsSettled())
        {
            ++i;
            continue;
        }
        // The order of falling pieces does not matter, so the last one fills the gap; i stays so
        // that it is updated in this pass too.
        m_Falling[i] = m_Falling.back();
        m_Falling.pop_back();
        SSettled entry;
        entry.m_pPiece = pPiece;
        entry.m_bRemovable = m_RunwayTest && m_RunwayTest(pPiece->GetPosition());
        m_Settled.push_back(entry);
        ++m_iSettledTotal;
    }
}

int32_t CScrapManager_XPW::GetSankCount() const
{
    int32_t iSank = m_iRemovedSank;
    for (const SSettled& entry : m_Settled)
        iSank += entry.m_pPiece->IsInWater() ? 1 : 0;
    for (const IScrap* pPiece : m_Falling)
        iSank += pPiece->IsInWater() ? 1 : 0;
    return iSank;
}

void CScrapManager_XPW::LogSummary() const
{
    OrvexRunLog("scrap: %d pieces, %d settled, %d removed", m_iAdded, m_iSettledTotal, m_iRemoved);
}
